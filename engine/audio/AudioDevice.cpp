/*
 * Two devices that make no sound. The null device keeps a list of voices that play adds to, update
 * counts down and stop removes from; the queries look voices up in it by id. The recording device
 * sits on top and notes plays, and the stops and volume changes of voices still playing, as events
 * stamped with the clock's time. A voice that simply runs out in update leaves no event.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

// The pointer holds only until voices_ next changes.
const NullAudioDevice::Voice* NullAudioDevice::find(VoiceId voice) const {
  for (const auto& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

VoiceId NullAudioDevice::play(const AudioClip& clip, float volume, bool loop) {
  const VoiceId id = next_++;
  if (next_ == 0) next_ = 1;  // skip 0 when the counter wraps
  voices_.push_back({id, clip.duration(), loop, volume, clip.name});
  return id;
}

void NullAudioDevice::stop(VoiceId voice) {
  voices_.erase(
      std::remove_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; }),
      voices_.end());
}

void NullAudioDevice::setVolume(VoiceId voice, float volume) {
  for (auto& v : voices_)
    if (v.id == voice) v.volume = volume;
}

bool NullAudioDevice::isPlaying(VoiceId voice) const { return find(voice) != nullptr; }

float NullAudioDevice::volumeOf(VoiceId voice) const {
  const Voice* v = find(voice);
  return v ? v->volume : -1.f;
}

bool NullAudioDevice::loops(VoiceId voice) const {
  const Voice* v = find(voice);
  return v && v->loop;
}

// Looping voices never count down. A 0.05 s clip with steps of 0.02 goes to 0.03, 0.01 and then
// below zero, so the third update drops it.
void NullAudioDevice::update(float dt) {
  for (auto& v : voices_)
    if (!v.loop) v.remaining -= dt;
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) { return !v.loop && v.remaining <= 0.0; }),
                voices_.end());
}

std::string NullAudioDevice::clipOf(VoiceId voice) const {
  const Voice* v = find(voice);
  return v ? v->clip : std::string();
}

VoiceId RecordingAudioDevice::play(const AudioClip& clip, float volume, bool loop) {
  const VoiceId id = NullAudioDevice::play(clip, volume, loop);
  events_.push_back({Kind::Play, id, clip.name, volume, loop, clock_.time});
  return id;
}

void RecordingAudioDevice::stop(VoiceId voice) {
  if (!isPlaying(voice)) return;
  // Written before the base call, since clipOf, volumeOf and loops can no longer answer once the
  // voice is gone.
  events_.push_back({Kind::Stop, voice, clipOf(voice), volumeOf(voice), loops(voice), clock_.time});
  NullAudioDevice::stop(voice);
}

void RecordingAudioDevice::setVolume(VoiceId voice, float volume) {
  if (!isPlaying(voice)) return;
  events_.push_back({Kind::Volume, voice, clipOf(voice), volume, loops(voice), clock_.time});
  NullAudioDevice::setVolume(voice, volume);
}

}  // namespace engine
