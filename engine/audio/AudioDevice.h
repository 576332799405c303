#pragma once
// Where sounds go. A platform implements AudioDevice over its sound API; the engine ships a
// silent device (the headless default, and the fallback when no sound device opens) and a
// recording one for tests and the automation driver.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

struct Time;

// A playing sound on one device; 0 is never a voice.
using VoiceId = std::uint32_t;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts the clip at once; volume is 0..1. A voice plays to the clip's end, or until stopped
  // when it loops.
  virtual VoiceId play(const AudioClip& clip, float volume, bool loop) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual void setVolume(VoiceId voice, float volume) = 0;
  virtual bool isPlaying(VoiceId voice) const = 0;
  // Once a frame with the game's step: finished voices are let go.
  virtual void update(float dt) = 0;
  // For the log: "silent", "recording", the platform's device name.
  virtual std::string name() const = 0;
};

// Plays nothing, but keeps each voice for its clip's length in game time so that isPlaying
// answers as it would with sound.
class NullAudioDevice : public AudioDevice {
 public:
  VoiceId play(const AudioClip& clip, float volume, bool loop) override;
  void stop(VoiceId voice) override;
  void setVolume(VoiceId voice, float volume) override;
  bool isPlaying(VoiceId voice) const override;
  void update(float dt) override;
  std::string name() const override { return "silent"; }

  std::size_t voiceCount() const { return voices_.size(); }
  // The volume a voice plays at, or -1 when it does not play.
  float volumeOf(VoiceId voice) const;
  bool loops(VoiceId voice) const;
  // The clip a voice plays, or "" when it does not play.
  std::string clipOf(VoiceId voice) const;

 private:
  struct Voice {
    VoiceId id;
    double remaining;  // seconds of the clip still to play
    bool loop;
    float volume;
    std::string clip;
  };
  const Voice* find(VoiceId voice) const;
  std::vector<Voice> voices_;
  VoiceId next_ = 1;
};

// A silent device that writes down every play, stop and volume change with the game time.
class RecordingAudioDevice : public NullAudioDevice {
 public:
  enum class Kind { Play, Stop, Volume };
  struct Event {
    Kind kind;
    VoiceId voice;
    std::string clip;
    float volume;
    bool loop;
    double time;  // game time of the frame it happened in
  };

  explicit RecordingAudioDevice(const Time& clock) : clock_(clock) {}

  VoiceId play(const AudioClip& clip, float volume, bool loop) override;
  // Only stops of a voice that still plays are written down.
  void stop(VoiceId voice) override;
  void setVolume(VoiceId voice, float volume) override;
  std::string name() const override { return "recording"; }

  const std::vector<Event>& events() const { return events_; }
  void clear() { events_.clear(); }

 private:
  const Time& clock_;
  std::vector<Event> events_;
};

}  // namespace engine
