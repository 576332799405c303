/*
 * Plays clips through OpenAL by joining a buffer, cached under the clip's address, to a source
 * from a pool of at most kMaxSources. play() obtains both and records a voice; the source returns
 * to idle_ when the voice is stopped, when update() finds it finished, or when a newer sound needs
 * it. Callers hold voice ids, not sources, so an id whose voice has gone matches nothing even
 * after its source is reused. A loopback device shares all of this, but its mix is pulled through
 * renderLoopback().
 */
#include "platform/desktop/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace platform {
namespace {
// NaN would pass through std::clamp unchanged, so it is caught first. Infinity becomes 0 as well,
// not 1.
float gain(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::open(std::string& why) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    why = "no sound device could be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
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
  // These are extension functions, so their addresses are looked up at run time, after the
  // extension is known to be present.
  auto openDevice =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  ALCdevice* device = openDevice ? openDevice(nullptr) : nullptr;
  if (!device || !render) {
    why = "no loopback device";
    return nullptr;
  }
  // Pairs of name and value, ended by 0. They fix the output as stereo 16-bit, which
  // renderLoopback() relies on when it sizes its buffer.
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
  // Two samples for each frame: 441 frames need 882 values. The mixer is still given the count in
  // frames.
  out.resize(static_cast<std::size_t>(frames) * 2);
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(render_)(device_, out.data(), frames);
  return out;
}

OpenAlDevice::OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
  const ALCchar* n = alcGetString(device_, ALC_DEVICE_SPECIFIER);
  name_ = std::string("OpenAL: ") + (n && *n ? n : "default device");
}

OpenAlDevice::~OpenAlDevice() {
  // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached to
  // a source.
  for (const Voice& v : voices_) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  for (unsigned s : idle_) alDeleteSources(1, &s);
  for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
  // The deletions above need the context current; it is unbound only now, before it is destroyed,
  // and the device closes last.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

unsigned OpenAlDevice::bufferFor(const engine::AudioClip& clip) {
  auto it = buffers_.find(&clip);
  if (it != buffers_.end()) {
    const Buffer& b = it->second;
    // The key is only an address, which a new clip can occupy after an old one is gone, so the
    // buffer is reused only when these details still match.
    if (b.name == clip.name && b.frames == clip.frames() && b.rate == clip.sampleRate &&
        b.channels == clip.channels)
      return b.id;
    // Another clip now lives at that address: the old buffer goes once no voice plays it.
    for (std::size_t i = voices_.size(); i-- > 0;) {
      // Walking from the back keeps the indexes still to visit valid when release() erases an
      // entry.
      ALint buf = 0;
      alGetSourcei(voices_[i].source, AL_BUFFER, &buf);
      if (static_cast<unsigned>(buf) == b.id) release(i);
    }
    alDeleteBuffers(1, &it->second.id);
    buffers_.erase(it);
  }
  // Zero tells play() that there is no buffer; OpenAL does not use it as the name of a real one.
  if (clip.sampleRate <= 0 || (clip.channels != 1 && clip.channels != 2) || clip.frames() == 0) return 0;
  const std::vector<std::int16_t> samples = clip.toInt16();
  ALuint id = 0;
  // Clears an older error, so that the check below speaks only for this buffer.
  alGetError();
  alGenBuffers(1, &id);
  alBufferData(id, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    engine::Log::warning("sound: the device refused clip '" + clip.name + "'");
    return 0;
  }
  buffers_[&clip] = {id, clip.name, clip.frames(), clip.sampleRate, clip.channels};
  return id;
}

void OpenAlDevice::release(std::size_t index) {
  const unsigned s = voices_[index].source;
  alSourceStop(s);
  // The source must be stopped before its buffer can be changed. Detaching it here lets the buffer
  // be deleted while the source waits in idle_.
  alSourcei(s, AL_BUFFER, 0);
  idle_.push_back(s);
  // Erasing keeps the others in order, which takeSource() needs to find the oldest voice.
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

unsigned OpenAlDevice::takeSource() {
  // sources_ counts the sources made, idle or playing. If OpenAL refuses one below the limit, the
  // code falls through to taking a source from a playing voice.
  if (idle_.empty() && sources_ < kMaxSources) {
    ALuint s = 0;
    alGetError();
    alGenSources(1, &s);
    if (alGetError() == AL_NO_ERROR) {
      ++sources_;
      return s;
    }
  }
  if (idle_.empty()) {
    // Every source busy: the oldest sound that ends by itself makes room.
    auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
    // Only looping voices are left, and these are not cut off: the new sound is dropped and play()
    // returns 0.
    if (it == voices_.end()) return 0;
    release(static_cast<std::size_t>(it - voices_.begin()));
  }
  const unsigned s = idle_.back();
  idle_.pop_back();
  return s;
}

engine::VoiceId OpenAlDevice::play(const engine::AudioClip& clip, float volume, bool loop) {
  // The buffer comes first, so a clip that cannot be played does not cost another sound its
  // source.
  const unsigned buffer = bufferFor(clip);
  if (!buffer) return 0;
  const unsigned source = takeSource();
  if (!source) return 0;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(source, AL_GAIN, gain(volume));
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);  // no position: heard as it is
  alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
  alSourcePlay(source);
  const engine::VoiceId id = next_++;
  // Zero means no voice, so the counter skips it on wrapping round.
  if (next_ == 0) next_ = 1;
  voices_.push_back({id, source, loop});
  return id;
}

const OpenAlDevice::Voice* OpenAlDevice::find(engine::VoiceId voice) const {
  for (const Voice& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

void OpenAlDevice::stop(engine::VoiceId voice) {
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].id == voice) return release(i);
}

void OpenAlDevice::setVolume(engine::VoiceId voice, float volume) {
  if (const Voice* v = find(voice)) alSourcef(v->source, AL_GAIN, gain(volume));
}

bool OpenAlDevice::isPlaying(engine::VoiceId voice) const {
  const Voice* v = find(voice);
  // A finished voice stays in the list until it is released, so being found is not enough and the
  // source is asked for its state.
  if (!v) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_INITIAL;
}

void OpenAlDevice::update(float) {
  for (std::size_t i = voices_.size(); i-- > 0;) {
    ALint state = AL_STOPPED;
    alGetSourcei(voices_[i].source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) release(i);
  }
}

}  // namespace platform
