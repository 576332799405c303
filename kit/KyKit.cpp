/*
 * Keeps the kit's process-wide start-up state and moves it stage by stage from None to Done.
 * launch records the host, starts collecting runtime information, loads the local configuration
 * and starts a routine on the host; each run of initRoutineStep then advances at most one stage.
 * The configuration and runtime records live in function statics that the public getters hand out
 * as const references. Once the state is Done, the recorded instance counts a frame per update for
 * the frame-rate report. resetKit takes everything back to the point where launch is accepted
 * again.
 */
#include "kit/KyKit.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "kit/BuildSettings.h"
#include "kit/KyMoUI.h"
#include "kit/PlatformManager.h"
#include "kit/RemoteConfigManager.h"
#include "kit/Storage.h"
#include "kit/Utils.h"

UlmaroInternal::RuntimeInfo& KyKit::_runtimeInfo() {
  static UlmaroInternal::RuntimeInfo info;
  return info;
}

UlmaroInternal::RemoteConfig& KyKit::_remoteConfig() {
  // Built on first use, so settings read during another file's static start-up still see
  // the defaults.
  static UlmaroInternal::RemoteConfig config;
  return config;
}

const UlmaroInternal::RemoteConfig& KyKit::remoteConfig() { return _remoteConfig(); }

const KyMoGameKit& KyKit::gameConfig() { return _remoteConfig().game_settings; }

const UlmaroInternal::RuntimeInfo& KyKit::runtimeInfo() { return _runtimeInfo(); }

// Assigns into the same object, so references from remoteConfig() and gameConfig() stay valid and
// show the new values. The message index moves in with the record and is not built here: without
// an earlier init(), localized lookups return their keys.
void KyKit::setRemoteConfig(UlmaroInternal::RemoteConfig config) { _remoteConfig() = std::move(config); }

void KyKit::resetRemoteConfig() { _remoteConfig() = UlmaroInternal::RemoteConfig{}; }

// A quarter per stage reached: RemoteConfig is stage 2 of 4 and gives 0.5. None and numbers
// outside the enum give 0.
float KyKit::initializedProgress() {
  switch (initState) {
    case InitState::Platform:
      return 0.25f;
    case InitState::RemoteConfig:
      return 0.5f;
    case InitState::Gdpr:
      return 0.75f;
    case InitState::Done:
      return 1.f;
    default:
      return 0.f;
  }
}

const char* initStateName(KyKit::InitState state) {
  switch (state) {
    case KyKit::InitState::None:
      return "None";
    case KyKit::InitState::Platform:
      return "Platform";
    case KyKit::InitState::RemoteConfig:
      return "RemoteConfig";
    case KyKit::InitState::Gdpr:
      return "Gdpr";
    case KyKit::InitState::Done:
      return "Done";
  }
  return "Unknown";
}

bool KyKit::showRateAppPopup() { return UlmaroInternal::PlatformManager::showRateAppPopup(); }

bool KyKit::showCustomRateAppPopup() { return UlmaroInternal::PlatformManager::showCustomRateAppPopup(); }

std::string KyKit::getLocalizedString(const std::string& key, const std::optional<std::string>& val1,
                                      const std::optional<std::string>& val2,
                                      const std::optional<std::string>& val3,
                                      const std::optional<std::string>& val4,
                                      const std::optional<std::string>& val5) {
  return remoteConfig().getLocalizedMessage(key, val1, val2, val3, val4, val5);
}

bool KyKit::hasLocalizedMessage(const std::string& key) { return remoteConfig().hasLocalizedMessage(key); }

// With both managers ready, the calls go Platform to RemoteConfig, to Gdpr, to Done, and the
// fourth call returns -1 to end the routine. A stage that is not ready keeps its state and is
// tried again after 0.1 seconds.
float KyKit::initRoutineStep() {
  using namespace UlmaroInternal;
  switch (initState) {
    case InitState::None:
      break;
    case InitState::Platform:
      if (RuntimeInfoManager::initialized()) {
        _runtimeInfo() = RuntimeInfoManager::runtimeInfo();
        initState = InitState::RemoteConfig;
      } else {
        engine::Log::info("Waiting for RuntimeInfoManager");
      }
      break;
    case InitState::RemoteConfig:
      if (RemoteConfigManager::initialized)
        initState = InitState::Gdpr;
      else
        engine::Log::info("Waiting for RemoteConfigManager");
      break;
    case InitState::Gdpr:
      // The stage completes even when the host is gone; only the frame-rate routine, which needs
      // an owner, is then left out.
      initState = InitState::Done;
      if (KyKit* host = instance.get()) Ky_Fps::reportFpsRoutine(*host);
      PlatformManager::initAfterGdpr();
      break;
    case InitState::Done:
      return -1.f;
  }
  return 0.1f;
}

int KyKit::startInitRoutine() {
  KyKit* host = instance.get();
  if (!host) return 0;
  return UlmaroInternal::startRoutine(*host, [] { return initRoutineStep(); });
}

void KyKit::launch(KyKit& host) {
  using namespace UlmaroInternal;
  // The state is checked besides instance, so an empty instance alone does not allow a second
  // launch.
  if (instance || initState != InitState::None) return;
  instance = &host;
  host.gameObject().world().dontDestroyOnLoad(host.gameObject());
  RuntimeInfoManager::initRoutine(host);
  const BuildSettings& settings = BuildSettings::current();
  RemoteConfigManager::initLocal(settings.appKey, settings.version);
  // Must come before the routine starts, since a step taken at None advances nothing. instance
  // must be set by then too, or startInitRoutine returns 0 without starting.
  initState = InitState::Platform;
  startInitRoutine();
}

void KyKit::resetKit() {
  using namespace UlmaroInternal;
  _runtimeInfo() = RuntimeInfo{};
  resetRemoteConfig();
  // Both this and the state have to be cleared, as launch refuses while either is set.
  instance = nullptr;
  initState = InitState::None;
  RuntimeInfoManager::reset();
  RemoteConfigManager::reset();
  Ky_Fps::reset();
  Storage::unload();
  KyMoUI::instance = nullptr;
}

void KyKit::awake() {
  if (!instance && initState == InitState::None) launch(*this);
}

// With two KyKit objects alive, counting in both would double the reported rate, 60 becoming 120.
void KyKit::update() {
  // Counted once a frame, by the facade's own object.
  if (isInitialized() && instance.get() == this) UlmaroInternal::Ky_Fps::update();
}

void KyKit::registerType(engine::ComponentRegistry& r) { r.add<KyKit>("KyKit"); }
