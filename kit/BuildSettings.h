#pragma once
// Values that differ per build of the game, not per player: where the ad network knows the
// game, which native class the kit talks to, the store page, and the key and version under
// which the kit's configuration is cached. They live in one content file,
// Config/build_settings.json, read once per engine; nothing else in the code spells them.
#include <string>

namespace engine {
class Engine;
}

struct BuildSettings {
  static constexpr const char* kFile = "Config/build_settings.json";

  std::string adsGameId;     // the game's identifier at the ad network
  bool adsTestMode = false;  // what the ad wrapper asks the network for
  std::string bridgeClass;   // fully qualified name of the native plug-in's bridge class
  std::string rateUrl;       // the app's page in the store
  std::string appKey;        // with version, names the kit's configuration text
  std::string version;
  // The local ad network: how long after initialisation a placement is ready, and how long a
  // video plays before it counts as watched. Game seconds.
  float localAdsReadySeconds = 2.f;
  float localAdsVideoSeconds = 5.f;

  template <class V>
  void fields(V& v) {
    v("adsGameId", adsGameId);
    v("adsTestMode", adsTestMode);
    v("bridgeClass", bridgeClass);
    v("rateUrl", rateUrl);
    v("appKey", appKey);
    v("version", version);
    v("localAdsReadySeconds", localAdsReadySeconds);
    v("localAdsVideoSeconds", localAdsVideoSeconds);
  }

  // The settings of the current engine (read from its content on first use). With no engine,
  // a record of empty values.
  static BuildSettings& current();
  static BuildSettings& of(engine::Engine& engine);
  // Parses the settings text; a missing or malformed file gives empty values and one warning.
  static BuildSettings read(engine::Engine& engine);
};
