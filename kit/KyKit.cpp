#include "kit/KyKit.h"

#include <utility>

UlmaroInternal::RemoteConfig& KyKit::_remoteConfig() {
  // Built on first use, so settings read during another file's static start-up still see
  // the defaults.
  static UlmaroInternal::RemoteConfig config;
  return config;
}

const UlmaroInternal::RemoteConfig& KyKit::remoteConfig() { return _remoteConfig(); }

const KyMoGameKit& KyKit::gameConfig() { return _remoteConfig().game_settings; }

void KyKit::setRemoteConfig(UlmaroInternal::RemoteConfig config) { _remoteConfig() = std::move(config); }

void KyKit::resetRemoteConfig() { _remoteConfig() = UlmaroInternal::RemoteConfig{}; }
