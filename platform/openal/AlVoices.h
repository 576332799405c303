#pragma once
// A sound device's voices and buffers over an OpenAL context: one buffer per clip, made on its
// first play, one source per voice, a fixed pool of sources. The desktop device and the
// browser's (emscripten's OpenAL over Web Audio) are this, with their own way of opening the
// context. The context must be current while voices play; a device that owns it calls
// releaseAll() before it closes the context.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace platform {

class AlVoices : public engine::AudioDevice {
 public:
  // How a voice that does not loop is known to be over.
  enum class Ending {
    SourceState,  // when its source has stopped: the mixer's own clock
    ClipLength,   // after its clip's length in game time, whatever the mixer does
  };

  // `refuser` names what refused a clip in the warning line ("device", "page").
  AlVoices(std::size_t maxSources, Ending ending, std::string refuser, std::string name);
  ~AlVoices() override;
  AlVoices(const AlVoices&) = delete;
  AlVoices& operator=(const AlVoices&) = delete;

  engine::VoiceId play(const engine::AudioClip& clip, float volume, bool loop) override;
  void stop(engine::VoiceId voice) override;
  void setVolume(engine::VoiceId voice, float volume) override;
  bool isPlaying(engine::VoiceId voice) const override;
  void update(float dt) override;
  std::string name() const override { return name_; }

  std::size_t voiceCount() const { return voices_.size(); }
  std::size_t bufferCount() const { return buffers_.size(); }

 protected:
  // Stops every voice and deletes every source and buffer, while the context still stands.
  void releaseAll();

 private:
  struct Buffer {
    unsigned id = 0;
    std::string name;
    std::size_t frames = 0;
    int rate = 0, channels = 0;
  };
  struct Voice {
    engine::VoiceId id;
    unsigned source;
    bool loop;
    double remaining;  // game seconds of the clip still to play (Ending::ClipLength)
  };
  unsigned bufferFor(const engine::AudioClip& clip);
  unsigned takeSource();
  const Voice* find(engine::VoiceId voice) const;
  bool sourceStopped(unsigned source) const;
  void release(std::size_t index);

  std::size_t maxSources_;
  Ending ending_;
  std::string refuser_;
  std::string name_;
  std::unordered_map<const engine::AudioClip*, Buffer> buffers_;
  std::vector<Voice> voices_;  // oldest first
  std::vector<unsigned> idle_;
  std::size_t sources_ = 0;
  engine::VoiceId next_ = 1;
};

}  // namespace platform
