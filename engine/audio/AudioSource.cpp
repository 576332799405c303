/*
 * Plays a component's sounds through the engine's Audio service and remembers the voices it
 * started: voice_ for its main clip, 0 when there is none, and oneShots_ for the overlapping ones.
 * play and playOneShot fetch the service through audio(); the other methods only look for one that
 * already exists and manage without it. Disabling and destroying both go through stop. The
 * registered fields are written through the setters, so their checks apply there too.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/scene/Registry.h"

namespace engine {

Audio* AudioSource::audio() const {
  Engine* engine = Engine::currentOrNull();
  return engine ? &engine->service<Audio>() : nullptr;
}

// Only playOneShot calls this, so ids of finished one-shots may linger in the list until the next
// one starts.
void AudioSource::prune() {
  Engine* engine = Engine::currentOrNull();
  Audio* a = engine ? engine->findService<Audio>() : nullptr;
  if (!a) return;
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                 [a](const OneShot& s) { return !a->isPlaying(s.voice); }),
                  oneShots_.end());
}

void AudioSource::play() {
  if (!isActiveAndEnabled()) return;
  Audio* a = audio();
  if (!a) return;
  if (voice_) a->stop(voice_);
  // Cleared before the clip is looked up, so that an empty or unknown name leaves no stale id
  // behind.
  voice_ = 0;
  if (clip_.empty()) return;
  if (auto c = a->clip(clip_)) voice_ = a->play(*c, volume_, loop_);
}

void AudioSource::playOneShot(const std::string& clip, float volumeScale) {
  if (!isActiveAndEnabled()) return;
  Audio* a = audio();
  if (!a) return;
  prune();
  // NaN and infinities count as 0, as do negative scales; there is no upper limit here.
  const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.f) : 0.f;
  if (auto c = a->clip(clip))
    if (const Voice v = a->play(*c, volume_ * scale, false)) oneShots_.push_back({v, scale});
}

void AudioSource::stopAll(Audio& a) {
  if (voice_) a.stop(voice_);
  voice_ = 0;
  for (const auto& s : oneShots_) a.stop(s.voice);
  oneShots_.clear();
}

void AudioSource::stop() {
  // Teardown must not bring the module to life just to stop nothing.
  Engine* engine = Engine::currentOrNull();
  if (Audio* a = engine ? engine->findService<Audio>() : nullptr) stopAll(*a);
  // The ids are forgotten even when no Audio was found to stop them.
  voice_ = 0;
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  Engine* engine = Engine::currentOrNull();
  const Audio* a = engine ? engine->findService<Audio>() : nullptr;
  if (!a) return false;
  if (voice_ && a->isPlaying(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [a](const OneShot& s) { return a->isPlaying(s.voice); });
}

void AudioSource::setClip(const std::string& clip) {
  // Setting the same name again leaves the sound running. A new name stops it but does not start
  // the new clip.
  if (clip == clip_) return;
  clip_ = clip;
  Engine* engine = Engine::currentOrNull();
  if (Audio* a = engine ? engine->findService<Audio>() : nullptr; a && voice_) a->stop(voice_);
  voice_ = 0;
}

void AudioSource::setVolume(float volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
  Engine* engine = Engine::currentOrNull();
  Audio* a = engine ? engine->findService<Audio>() : nullptr;
  if (!a) return;
  if (voice_) a->setVolume(voice_, volume_);
  // Each one-shot keeps its own scale: a new volume of 0.5 with a scale of 0.4 gives 0.2.
  for (const auto& s : oneShots_) a->setVolume(s.voice, volume_ * s.scale);
}

void AudioSource::onEnable() {
  if (playOnAwake_ && !clip_.empty()) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

namespace {
// A field written through the component's setter, so the value is checked where it is set.
template <class T, class V, class Arg>
FieldSetter through(void (T::*setter)(Arg)) {
  // V is the plain value read from JSON and Arg what the setter takes, so a std::string can feed a
  // setter that wants a const reference.
  return [setter](Component& c, const nlohmann::json& value, FieldContext& ctx) {
    V v{};
    readField(value, v, ctx);
    (static_cast<T&>(c).*setter)(v);
  };
}
}  // namespace

void AudioSource::registerType(ComponentRegistry& r) {
  r.add<AudioSource>("AudioSource")
      .custom("clip", through<AudioSource, std::string>(&AudioSource::setClip))
      .custom("volume", through<AudioSource, float>(&AudioSource::setVolume))
      .custom("loop", through<AudioSource, bool>(&AudioSource::setLoop))
      .custom("playOnAwake", through<AudioSource, bool>(&AudioSource::setPlayOnAwake))
      .method("play", &AudioSource::play)
      .method("stop", &AudioSource::stop);
}

void registerAudioComponents() { AudioSource::registerType(ComponentRegistry::instance()); }

}  // namespace engine
