/*
 * Creates the local ad network and social SDK for one engine, with the ad timings from the build
 * settings. Both write to the same call recorder, so their calls land in one record.
 */
#include "ads/AdsServices.h"

#include "engine/runtime/Engine.h"
#include "kit/BuildSettings.h"
#include "kit/Services.h"

namespace ads {

AdsServices::AdsServices(engine::Engine& engine) {
  const BuildSettings& settings = BuildSettings::of(engine);
  ServiceCalls* recorder = &KitServices::of(engine).calls();
  network_ = std::make_unique<LocalAdNetwork>(engine, settings.localAdsReadySeconds,
                                              settings.localAdsVideoSeconds, recorder);
  social_ = std::make_unique<LocalSocialSdk>(engine, recorder);
}

AdsServices::~AdsServices() = default;

AdsServices& AdsServices::of(engine::Engine& engine) { return engine.service<AdsServices>(); }

// For components and callbacks that have no engine at hand.
AdsServices& AdsServices::current() { return of(engine::Engine::current()); }

}  // namespace ads
