/*
 * Plays clips on a limited pool of OpenAL sources and keeps the record of which source serves
 * which voice. play() gets a buffer from bufferFor() and a source from takeSource(), starts it and
 * appends a voice; release() ends the voice and puts its source into idle_ for the next one. A
 * voice that ends by itself keeps its source until update() notices, so update() has to be called
 * regularly. Buffers stay cached by clip address until the clip there changes or releaseAll()
 * runs.
 */
#include "platform/openal/AlVoices.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/Log.h"

namespace platform {
namespace {
// NaN would pass through std::clamp unchanged, so anything not finite becomes silence; 1.5 becomes
// 1.
float gain(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
}  // namespace

AlVoices::AlVoices(std::size_t maxSources, Ending ending, std::string refuser, std::string name)
    : maxSources_(maxSources), ending_(ending), refuser_(std::move(refuser)), name_(std::move(name)) {}

AlVoices::~AlVoices() { releaseAll(); }

// Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a source.
// Emptying the lists makes a second call harmless: the destructor's own call then touches no
// OpenAL object.
void AlVoices::releaseAll() {
  for (const Voice& v : voices_) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  for (unsigned s : idle_) alDeleteSources(1, &s);
  for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
  voices_.clear();
  idle_.clear();
  buffers_.clear();
  sources_ = 0;
}

// Returns 0 when the clip cannot be played. An address alone does not identify a clip, so a cached
// buffer is reused only if name, length, rate and channels also match.
unsigned AlVoices::bufferFor(const engine::AudioClip& clip) {
  auto it = buffers_.find(&clip);
  if (it != buffers_.end()) {
    const Buffer& b = it->second;
    if (b.name == clip.name && b.frames == clip.frames() && b.rate == clip.sampleRate &&
        b.channels == clip.channels)
      return b.id;
    // Another clip now lives at that address: the old buffer goes once no voice plays it.
    for (std::size_t i = voices_.size(); i-- > 0;) {
      // The walk runs from the back because release() erases entry i, which shifts only entries
      // already visited.
      ALint buf = 0;
      alGetSourcei(voices_[i].source, AL_BUFFER, &buf);
      if (static_cast<unsigned>(buf) == b.id) release(i);
    }
    alDeleteBuffers(1, &it->second.id);
    buffers_.erase(it);
  }
  if (clip.sampleRate <= 0 || (clip.channels != 1 && clip.channels != 2) || clip.frames() == 0) return 0;
  const std::vector<std::int16_t> samples = clip.toInt16();
  ALuint id = 0;
  // Clears any earlier error, so the check below speaks for the buffer calls alone.
  alGetError();
  alGenBuffers(1, &id);
  alBufferData(id, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    engine::Log::warning("sound: the " + refuser_ + " refused clip '" + clip.name + "'");
    return 0;
  }
  buffers_[&clip] = {id, clip.name, clip.frames(), clip.sampleRate, clip.channels};
  return id;
}

// Detaching the buffer lets it be deleted later while the source waits in idle_. The erase keeps
// the oldest-first order that takeSource() relies on, and invalidates references into voices_ from
// this index on.
void AlVoices::release(std::size_t index) {
  const unsigned s = voices_[index].source;
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, 0);
  idle_.push_back(s);
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

// Hands out a source that is in neither idle_ nor voices_, so the caller must record it. Returns 0
// when nothing is idle, no source can be added and every voice loops.
unsigned AlVoices::takeSource() {
  if (idle_.empty() && sources_ < maxSources_) {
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
    if (it == voices_.end()) return 0;
    release(static_cast<std::size_t>(it - voices_.begin()));
  }
  const unsigned s = idle_.back();
  idle_.pop_back();
  return s;
}

engine::VoiceId AlVoices::play(const engine::AudioClip& clip, float volume, bool loop) {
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
  // 0 means "no voice", so the counter steps over it after wrapping.
  if (next_ == 0) next_ = 1;
  voices_.push_back({id, source, loop, clip.duration()});
  return id;
}

const AlVoices::Voice* AlVoices::find(engine::VoiceId voice) const {
  for (const Voice& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

bool AlVoices::sourceStopped(unsigned source) const {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state != AL_PLAYING && state != AL_INITIAL;
}

void AlVoices::stop(engine::VoiceId voice) {
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].id == voice) return release(i);
}

void AlVoices::setVolume(engine::VoiceId voice, float volume) {
  if (const Voice* v = find(voice)) alSourcef(v->source, AL_GAIN, gain(volume));
}

// Under SourceState this can turn false before update() has released the voice; under ClipLength a
// voice plays for as long as it is listed.
bool AlVoices::isPlaying(engine::VoiceId voice) const {
  const Voice* v = find(voice);
  if (!v) return false;
  return ending_ == Ending::ClipLength || !sourceStopped(v->source);
}

void AlVoices::update(float dt) {
  for (std::size_t i = voices_.size(); i-- > 0;) {
    Voice& v = voices_[i];
    if (ending_ == Ending::SourceState) {
      if (sourceStopped(v.source)) release(i);
    } else if (!v.loop) {
      // A 0.5 second clip with dt 0.2 goes to 0.3, 0.1 and then -0.1, and is released on the third
      // update.
      v.remaining -= dt;
      if (v.remaining <= 0.0) release(i);
    }
  }
}

}  // namespace platform
