/*
 * Opens an OpenAL device with its context, either for the machine's sound output or for mixing
 * into memory, and leaves the voices to AlVoices. Both openers make the context current before
 * they construct the object, since playing needs it. Only openLoopback() sets render_, and
 * renderLoopback() uses that to tell the two kinds apart. The destructor takes everything down in
 * the reverse order.
 */
#include "platform/openal/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace platform {
namespace {
std::string deviceName(ALCdevice* device) {
  const ALCchar* n = alcGetString(device, ALC_DEVICE_SPECIFIER);
  return std::string("OpenAL: ") + (n && *n ? n : "default device");
}
}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::open(std::string& why) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    why = "no sound device could be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    // Reached with a context that could not be made current as well as with none; a context must
    // go before its device closes.
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    why = "the sound device gave no context";
    return nullptr;
  }
  return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(device, context));
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::openLoopback(int sampleRate, std::string& why) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    why = "this OpenAL cannot mix into memory";
    return nullptr;
  }
  // Extension functions are looked up at run time, so either pointer may be null and is tested
  // before use.
  auto openDevice =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  ALCdevice* device = openDevice ? openDevice(nullptr) : nullptr;
  if (!device || !render) {
    why = "no loopback device";
    return nullptr;
  }
  // Pairs of key and value, ended by 0. renderLoopback() counts on this format: two 16-bit samples
  // a frame, so 100 frames fill 200 values.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_SHORT_SOFT,
                          ALC_FREQUENCY,
                          sampleRate,
                          0};
  ALCcontext* context = alcCreateContext(device, attrs);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    why = "the loopback device gave no context";
    return nullptr;
  }
  std::unique_ptr<OpenAlDevice> d(new OpenAlDevice(device, context));
  d->render_ = reinterpret_cast<void*>(render);
  return d;
}

std::vector<std::int16_t> OpenAlDevice::renderLoopback(int frames) {
  std::vector<std::int16_t> out;
  if (!render_ || frames <= 0) return out;
  out.resize(static_cast<std::size_t>(frames) * 2);
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(render_)(device_, out.data(), frames);
  return out;
}

OpenAlDevice::OpenAlDevice(ALCdevice* device, ALCcontext* context)
    : AlVoices(kMaxSources, Ending::SourceState, "device", deviceName(device)),
      device_(device),
      context_(context) {}

OpenAlDevice::~OpenAlDevice() {
  // Must come first: the base destructor runs only after the context is gone, and by then must
  // find nothing left to delete.
  releaseAll();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

}  // namespace platform
