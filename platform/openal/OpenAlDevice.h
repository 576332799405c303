#pragma once
// The engine's sound device over OpenAL: each voice is a source, each clip a buffer made on
// its first play; a voice is over when its source stops. open() gives null when the machine has
// no sound device.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "platform/openal/AlVoices.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace platform {

class OpenAlDevice : public AlVoices {
 public:
  static constexpr std::size_t kMaxSources = 32;

  // Null, with the reason, when no device or context can be had.
  static std::unique_ptr<OpenAlDevice> open(std::string& why);
  // A device that plays into memory on demand (renderLoopback), for tests that listen.
  static std::unique_ptr<OpenAlDevice> openLoopback(int sampleRate, std::string& why);
  // The next frames of the mix, stereo 16-bit; empty unless the device is a loopback one.
  std::vector<std::int16_t> renderLoopback(int frames);
  ~OpenAlDevice() override;
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

 private:
  OpenAlDevice(ALCdevice_struct* device, ALCcontext_struct* context);

  ALCdevice_struct* device_;
  ALCcontext_struct* context_;
  void* render_ = nullptr;  // the loopback mixer's entry point, on a loopback device
};

}  // namespace platform
