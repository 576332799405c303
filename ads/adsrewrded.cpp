/*
 * Connects scene buttons and scripts to the ad network. A caller's reward type is stored first,
 * then the rewarded video is shown, and its result comes back through HandleShowResult, which pays
 * out through Reward after a finished video.
 */
#include "ads/adsrewrded.h"

#include "ads/AdRewards.h"
#include "ads/AdsServices.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "kit/BuildSettings.h"

adsrewrded::adsrewrded() : adsId(BuildSettings::current().adsGameId) {}

// Runs for each new instance; the local network keeps its loaded videos when initialised again.
void adsrewrded::awake() {
  ads::AdsServices::current().network().initialize(adsId, BuildSettings::current().adsTestMode);
}

void adsrewrded::ShowRewardedAd() {
  auto& network = ads::AdsServices::current().network();
  if (!network.isReady(ads::AdNetwork::kRewardedPlacement)) return;
  // The result may come after this scene has gone; then there is nobody left to reward.
  engine::Ref<adsrewrded> self(this);
  ads::ShowOptions options;
  options.resultCallback = [self](ads::ShowResult result) {
    if (self) self->HandleShowResult(result);
  };
  network.show(ads::AdNetwork::kRewardedPlacement, std::move(options));
}

// No callback is passed, so an interstitial pays nothing however it ends.
void adsrewrded::ShowInterstial() {
  auto& network = ads::AdsServices::current().network();
  if (!network.isReady(ads::AdNetwork::kInterstitialPlacement)) return;
  network.show(ads::AdNetwork::kInterstitialPlacement);
}

void adsrewrded::HandleShowResult(ads::ShowResult result) {
  switch (result) {
    case ads::ShowResult::Failed:
      engine::Log::error("The ad failed to be shown.");
      break;
    case ads::ShowResult::Skipped:
      engine::Log::info("The ad was skipped before reaching the end.");
      break;
    case ads::ShowResult::Finished:
      engine::Log::info("The ad was successfully shown.");
      Reward();
      break;
  }
}

void adsrewrded::Reward() {
  // Other reward types, or none set, raise no event.
  if (!RewardType || *RewardType != kSkipLevel) return;
  // The skip-wall reward itself; the skip button's handler would ask for another video on a
  // phone.
  engine::Engine::current().service<ads::AdRewards>().skipWallVideoFinished.raise();
}

void adsrewrded::ShowVideoAds(const std::string& rt) {
  // Stored even when no video is ready, and kept after the video ends, so a later plain
  // ShowRewardedAd pays the same reward.
  RewardType = rt;
  ShowRewardedAd();
}

void adsrewrded::SkipLevel() {
  RewardType = kSkipLevel;
  ShowRewardedAd();
}

void adsrewrded::registerType(engine::ComponentRegistry& r) {
  r.add<adsrewrded>("adsrewrded")
      .field("adsId", &adsrewrded::adsId)
      .method("ShowRewardedAd", &adsrewrded::ShowRewardedAd)
      .method("ShowInterstial", &adsrewrded::ShowInterstial)
      .method("Reward", &adsrewrded::Reward)
      .method("SkipLevel", &adsrewrded::SkipLevel)
      .method("ShowVideoAds", [](engine::Component& c, const nlohmann::json& argument) {
        // An argument that is not a string becomes an empty reward type instead of a JSON type
        // error.
        static_cast<adsrewrded&>(c).ShowVideoAds(argument.is_string() ? argument.get<std::string>() : "");
      });
}
