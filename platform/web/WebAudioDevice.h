#pragma once
// The engine's sound device in the browser, over emscripten's OpenAL (Web Audio underneath):
// one buffer per clip, one source per voice. A voice lasts its clip's length in game time, as
// the silent device's do, so the game's waits do not hang while the page still holds its sound
// back (before the player's first touch the browser's clock stands still).
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace platform {

class WebAudioDevice : public engine::AudioDevice {
 public:
  static constexpr std::size_t kMaxSources = 24;

  // Null, with the reason, when the page gives no sound.
  static std::unique_ptr<WebAudioDevice> open(std::string& why);
  ~WebAudioDevice() override;
  WebAudioDevice(const WebAudioDevice&) = delete;
  WebAudioDevice& operator=(const WebAudioDevice&) = delete;

  engine::VoiceId play(const engine::AudioClip& clip, float volume, bool loop) override;
  void stop(engine::VoiceId voice) override;
  void setVolume(engine::VoiceId voice, float volume) override;
  bool isPlaying(engine::VoiceId voice) const override;
  void update(float dt) override;
  std::string name() const override { return "Web Audio (OpenAL)"; }

 private:
  WebAudioDevice(void* device, void* context) : device_(device), context_(context) {}
  struct Buffer {
    unsigned id;
    std::string name;
    std::size_t frames;
  };
  struct Voice {
    engine::VoiceId id;
    unsigned source;
    bool loop;
    double remaining;  // game seconds of the clip still to play
  };
  unsigned bufferFor(const engine::AudioClip& clip);
  unsigned takeSource();
  void release(std::size_t index);

  void* device_;
  void* context_;
  std::unordered_map<const engine::AudioClip*, Buffer> buffers_;
  std::vector<Voice> voices_;  // oldest first
  std::vector<unsigned> idle_;
  std::size_t sources_ = 0;
  engine::VoiceId next_ = 1;
};

}  // namespace platform
