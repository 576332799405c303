#pragma once
// The services kit's facade. For now it only holds the configuration in force; the start-up
// routine and the forwarders join later.
#include "engine/scene/Component.h"
#include "kit/KyMoGameKit.h"
#include "kit/RemoteConfig.h"

class KyKit : public engine::Component {
 public:
  static constexpr int version = 2019032801;

  // The record in force: built-in defaults until a loaded one is put in place.
  static const UlmaroInternal::RemoteConfig& remoteConfig();
  static const KyMoGameKit& gameConfig();

  // The configuration loader's entry: puts a loaded record in force. Tests use it too.
  static void setRemoteConfig(UlmaroInternal::RemoteConfig config);
  // Back to the built-in defaults, as at launch.
  static void resetRemoteConfig();

 private:
  static UlmaroInternal::RemoteConfig& _remoteConfig();
};
