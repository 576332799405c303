/*
 * Opens the OpenAL device and context that the AlVoices base plays through, and closes them in
 * reverse order.
 */
#include "platform/web/WebAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace platform {

std::unique_ptr<WebAudioDevice> WebAudioDevice::open(std::string& why) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    why = "the page has no Web Audio";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  // A failure here gives back what was already opened, the context before its device, as no object
  // exists yet to do it.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    why = "the page's Web Audio gave no context";
    return nullptr;
  }
  return std::unique_ptr<WebAudioDevice>(new WebAudioDevice(device, context));
}

WebAudioDevice::WebAudioDevice(void* device, void* context)
    : AlVoices(kMaxSources, Ending::ClipLength, "page", "Web Audio (OpenAL)"),
      device_(device),
      context_(context) {}

WebAudioDevice::~WebAudioDevice() {
  // This comes first because OpenAL calls act on the current context, which the next line takes
  // away.
  releaseAll();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

}  // namespace platform
