#pragma once
// The engine's sound device in the browser, over emscripten's OpenAL (Web Audio underneath):
// one buffer per clip, one source per voice. A voice lasts its clip's length in game time, as
// the silent device's do, so the game's waits do not hang while the page still holds its sound
// back (before the player's first touch the browser's clock stands still).
#include <cstddef>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "platform/openal/AlVoices.h"

namespace platform {

class WebAudioDevice : public AlVoices {
 public:
  static constexpr std::size_t kMaxSources = 24;

  // Null, with the reason, when the page gives no sound.
  static std::unique_ptr<WebAudioDevice> open(std::string& why);
  ~WebAudioDevice() override;
  WebAudioDevice(const WebAudioDevice&) = delete;
  WebAudioDevice& operator=(const WebAudioDevice&) = delete;

 private:
  WebAudioDevice(void* device, void* context);

  void* device_;
  void* context_;
};

}  // namespace platform
