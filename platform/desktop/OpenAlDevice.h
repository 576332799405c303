#pragma once
// The engine's sound device over OpenAL: each voice is a source, each clip a buffer made on
// its first play. open() gives null when the machine has no sound device.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace platform {

class OpenAlDevice : public engine::AudioDevice {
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

  engine::VoiceId play(const engine::AudioClip& clip, float volume, bool loop) override;
  void stop(engine::VoiceId voice) override;
  void setVolume(engine::VoiceId voice, float volume) override;
  bool isPlaying(engine::VoiceId voice) const override;
  void update(float dt) override;
  std::string name() const override { return name_; }

  std::size_t voiceCount() const { return voices_.size(); }
  std::size_t bufferCount() const { return buffers_.size(); }

 private:
  OpenAlDevice(ALCdevice_struct* device, ALCcontext_struct* context);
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
  };
  unsigned bufferFor(const engine::AudioClip& clip);
  unsigned takeSource();
  const Voice* find(engine::VoiceId voice) const;
  void release(std::size_t index);

  ALCdevice_struct* device_;
  ALCcontext_struct* context_;
  void* render_ = nullptr;  // the loopback mixer's entry point, on a loopback device
  std::string name_;
  std::unordered_map<const engine::AudioClip*, Buffer> buffers_;
  std::vector<Voice> voices_;  // oldest first
  std::vector<unsigned> idle_;
  std::size_t sources_ = 0;
  engine::VoiceId next_ = 1;
};

}  // namespace platform
