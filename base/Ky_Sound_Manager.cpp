#include "base/Ky_Sound_Manager.h"

#include "base/Var.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

engine::Ref<Ky_Sound_Manager>& Ky_Sound_Manager::instance() {
  // Empty again once its object is gone (a new engine, a test), never dangling.
  static engine::Ref<Ky_Sound_Manager> shared;
  return shared;
}

Ky_Sound_Manager* Ky_Sound_Manager::Instance() { return instance().get(); }

void Ky_Sound_Manager::awake() {
  Ky_Sound_Manager* shared = Instance();
  if (shared && shared != this) {
    if (audio && shared->audio && shared->audio->clip() != audio->clip()) {
      shared->audio->setClip(audio->clip());
      shared->audio->setVolume(audio->volume());
    }
    // Silent until it goes at the end of the frame: its source must not start its own clip.
    gameObject().setActive(false);
    gameObject().world().destroy(gameObject());
    return;
  }
  instance() = this;
  gameObject().world().dontDestroyOnLoad(gameObject());
  // A player who switched sound off finds it off after a relaunch.
  if (!is_soundEnabled()) gameObject().setActive(false);
}

void Ky_Sound_Manager::onDestroy() {
  if (Instance() == this) instance() = nullptr;
}

void Ky_Sound_Manager::playSound(const std::string& filename) {
  if (!audio) return;
  for (const auto& name : audioSources)
    if (name == filename) {
      audio->playOneShot(name);
      return;
    }
}

engine::AudioClipPtr Ky_Sound_Manager::getAudioClipByName(const std::string& filename) {
  for (const auto& name : audioSources)
    if (name == filename) return engine::Engine::current().service<engine::Audio>().clip(name);
  return nullptr;
}

bool Ky_Sound_Manager::is_soundEnabled() {
  return engine::Engine::current().prefs().getInt(Var::Pref::sound_enabled, 1) == 1;
}

void Ky_Sound_Manager::setSoundEnabled(bool state) {
  engine::Engine::current().prefs().setInt(Var::Pref::sound_enabled, state ? 1 : 0);
  gameObject().setActive(state);
}

void Ky_Sound_Manager::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_Sound_Manager>("Ky_Sound_Manager")
      .field("audio", &Ky_Sound_Manager::audio)
      .field("audioSources", &Ky_Sound_Manager::audioSources);
}
