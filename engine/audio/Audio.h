#pragma once
// The engine's sound module: the device sounds go to, clips cached by name, a master volume,
// and the list of sounds played since it was last read (for the automation state).
// Reached as engine.service<engine::Audio>().
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

class Engine;

// A voice handed out by the module: it stays tied to the device that played it, so a voice of a
// device that has been replaced simply reads as stopped. 0 is never a voice.
using Voice = std::uint64_t;

struct PlayedSound {
  std::string clip;
  double time;  // game time
};

class Audio {
 public:
  static constexpr std::size_t kMaxPlayed = 1000;  // older entries go when nobody reads them

  explicit Audio(Engine& engine);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // A platform's device. Null means no device could be opened: the module runs silent and
  // says so once. Voices of the previous device are stopped.
  void setDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice& device() { return *device_; }

  // Sounds/<name>.wav from the content folder, decoded once. Null, with one warning per name,
  // when it is missing or malformed, or when with it the clips would pass kMaxSoundBytes.
  AudioClipPtr clip(const std::string& name);
  // A clip made in memory (tools, tests) under its own name; replaces a cached one.
  void addClip(AudioClipPtr clip);
  // Makes clips from code where shipping their files costs too much (the browser download).
  // A name the maker returns null for is read from its file as before. Clips already
  // cached stay.
  using ClipMaker = std::function<AudioClipPtr(const std::string& name)>;
  void setClipMaker(ClipMaker maker);
  void clearClips() {
    clips_.clear();
    soundBytes_ = 0;
  }

  // Volume 0..1 before the master volume. Every play is listed in played().
  Voice play(const AudioClip& clip, float volume = 1.f, bool loop = false);
  // 0 when the clip cannot be had.
  Voice play(const std::string& clipName, float volume = 1.f, bool loop = false);
  void stop(Voice voice);
  void setVolume(Voice voice, float volume);
  bool isPlaying(Voice voice) const;

  void setMasterVolume(float volume);
  float masterVolume() const { return master_; }
  // Muted voices keep playing at volume 0, so unmuting picks a loop up where it is.
  void setMuted(bool muted);
  bool muted() const { return muted_; }

  const std::deque<PlayedSound>& played() const { return played_; }
  std::vector<PlayedSound> drainPlayed();

 private:
  struct Live {
    Voice voice;
    float volume;  // before the master volume
  };
  float deviceVolume(float volume) const;
  VoiceId onDevice(Voice voice) const;
  void applyMaster();

  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  std::uint32_t generation_ = 1;
  std::map<std::string, AudioClipPtr> clips_;  // a null entry remembers a name that failed
  std::size_t soundBytes_ = 0;                 // the samples of every clip held, at most kMaxSoundBytes
  ClipMaker maker_;
  std::vector<Live> live_;
  std::deque<PlayedSound> played_;
  float master_ = 1.f;
  bool muted_ = false;
  int hook_ = 0;
};

// Adds the state section "sounds": the names of the clips played since the last state.
void installAudioAutomation(Engine& engine);

}  // namespace engine
