#pragma once
// The game's wrapper around the video ad network: a rewarded video ("rewardedVideo") whose
// watched end grants the reward the caller named, and an interstitial ("video") shown when
// the player leaves a completed level. A request for a placement that is not ready is dropped.
#include <optional>
#include <string>

#include "ads/AdNetwork.h"
#include "engine/scene/Component.h"

class adsrewrded : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  static constexpr const char* kSkipLevel = "SkipLevel";

  adsrewrded();

  std::string adsId;  // the game's identifier at the ad network; from the build settings

  void awake() override;

  void ShowRewardedAd();
  void ShowInterstial();
  void Reward();
  void ShowVideoAds(const std::string& rt);
  void SkipLevel();

  const std::optional<std::string>& rewardType() const { return RewardType; }

 private:
  void HandleShowResult(ads::ShowResult result);
  std::optional<std::string> RewardType;
};
