/*
 * Sits between game code and the sound device: a name becomes a cached clip, and playing it yields
 * a voice packed from the device's id and a device generation. Live voices are kept with their
 * unscaled volumes, so a master or mute change can be pushed to sounds already playing. Each
 * successful play also joins a capped list that the automation state drains. An end-of-frame hook
 * advances the device and then forgets finished voices.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/automation/Automation.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Resources.h"

namespace engine {
namespace {
// NaN and both infinities give 0, so a broken volume is silent rather than loud; std::clamp alone
// would let NaN through.
float clampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
}  // namespace

Audio::Audio(Engine& engine) : engine_(engine), device_(std::make_unique<NullAudioDevice>()) {
  // After every update and late update of the frame, so sounds started this frame count it.
  hook_ = engine_.addFrameHook(FramePhase::EndOfFrame, [this](float dt) {
    device_->update(dt);
    live_.erase(
        std::remove_if(live_.begin(), live_.end(), [this](const Live& l) { return !isPlaying(l.voice); }),
        live_.end());
  });
}

Audio::~Audio() { engine_.removeFrameHook(hook_); }

void Audio::setDevice(std::unique_ptr<AudioDevice> device) {
  // Must run before the generation changes, since onDevice would then give 0 for these voices.
  for (const auto& l : live_) device_->stop(onDevice(l.voice));
  live_.clear();
  if (!device) {
    Log::info("no sound device: running silent");
    device = std::make_unique<NullAudioDevice>();
  }
  device_ = std::move(device);
  ++generation_;
}

AudioClipPtr Audio::clip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  AudioClipPtr loaded;
  if (name.empty() || !Resources::isSafePath(name))
    Log::warning("audio: no clip '" + name + "'");
  else {
    if (maker_) loaded = maker_(name);
    if (!loaded) loaded = loadWavFile(engine_.resources().root() / "Sounds" / (name + ".wav"), name);
  }
  // The total is bounded, however many large files the content holds.
  if (loaded && soundBytes_ + loaded->bytes() > kMaxSoundBytes) {
    Log::warning("audio: clip '" + name + "' is left out: with it the sounds would take more than " +
                 std::to_string(kMaxSoundBytes / (1024 * 1024)) + " MB");
    loaded = nullptr;
  }
  if (loaded) soundBytes_ += loaded->bytes();
  // Failures are stored as null too, including a clip refused for size, so later calls return at
  // the lookup without loading or warning again.
  clips_[name] = loaded;
  return loaded;
}

void Audio::addClip(AudioClipPtr clip) {
  if (!clip) return;
  AudioClipPtr& held = clips_[clip->name];
  if (held) soundBytes_ -= held->bytes();
  soundBytes_ += clip->bytes();
  held = std::move(clip);
}

void Audio::setClipMaker(ClipMaker maker) {
  maker_ = std::move(maker);
  // Names that failed before may be made now.
  std::erase_if(clips_, [](const auto& entry) { return entry.second == nullptr; });
}

float Audio::deviceVolume(float volume) const { return muted_ ? 0.f : clampVolume(volume) * master_; }

// The high 32 bits hold the generation, the low 32 the device's id. Generation 2 with id 5 is
// 0x200000005; once the generation is 3 that voice maps to 0, even if the new device also uses id
// 5.
VoiceId Audio::onDevice(Voice voice) const {
  if (static_cast<std::uint32_t>(voice >> 32) != generation_) return 0;
  return static_cast<VoiceId>(voice & 0xFFFFFFFFu);
}

Voice Audio::play(const AudioClip& clip, float volume, bool loop) {
  const VoiceId id = device_->play(clip, deviceVolume(volume), loop);
  // A play the device turns down leaves no trace in live_ or played_.
  if (id == 0) return 0;
  const Voice voice = (static_cast<Voice>(generation_) << 32) | id;
  // Kept before master and mute: 0.5 under a master of 0.5 reaches the device as 0.25, and raising
  // the master to 1 restores 0.5.
  live_.push_back({voice, clampVolume(volume)});
  played_.push_back({clip.name, engine_.time().time});
  while (played_.size() > kMaxPlayed) played_.pop_front();
  return voice;
}

Voice Audio::play(const std::string& clipName, float volume, bool loop) {
  const AudioClipPtr c = clip(clipName);
  return c ? play(*c, volume, loop) : 0;
}

void Audio::stop(Voice voice) {
  const VoiceId id = onDevice(voice);
  if (id == 0) return;
  device_->stop(id);
  live_.erase(std::remove_if(live_.begin(), live_.end(), [voice](const Live& l) { return l.voice == voice; }),
              live_.end());
}

void Audio::setVolume(Voice voice, float volume) {
  const VoiceId id = onDevice(voice);
  if (id == 0 || !device_->isPlaying(id)) return;
  for (auto& l : live_)
    if (l.voice == voice) l.volume = clampVolume(volume);
  device_->setVolume(id, deviceVolume(volume));
}

bool Audio::isPlaying(Voice voice) const {
  const VoiceId id = onDevice(voice);
  return id != 0 && device_->isPlaying(id);
}

void Audio::applyMaster() {
  for (const auto& l : live_)
    if (const VoiceId id = onDevice(l.voice); id != 0 && device_->isPlaying(id))
      device_->setVolume(id, deviceVolume(l.volume));
}

void Audio::setMasterVolume(float volume) {
  master_ = clampVolume(volume);
  applyMaster();
}

void Audio::setMuted(bool muted) {
  if (muted_ == muted) return;
  muted_ = muted;
  applyMaster();
}

std::vector<PlayedSound> Audio::drainPlayed() {
  std::vector<PlayedSound> out(std::make_move_iterator(played_.begin()),
                               std::make_move_iterator(played_.end()));
  // The moved-from entries are still in the deque until this.
  played_.clear();
  return out;
}

void installAudioAutomation(Engine& engine) {
  // Reading this section empties the list, so a sound is reported once. The engine is captured by
  // reference and must outlive the section.
  engine.automation().addStateSection("sounds", [&engine] {
    Automation::Json names = Automation::Json::array();
    for (auto& s : engine.service<Audio>().drainPlayed()) names.push_back(std::move(s.clip));
    return names;
  });
}

}  // namespace engine
