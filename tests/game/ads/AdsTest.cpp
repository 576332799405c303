// The ad wrapper in the real gameplay scene, against the local ad network: readiness, the
// rewarded skip-wall video and its results, rewards by type, and the interstitial on "next".
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdsServices.h"
#include "ads/adsrewrded.h"
#include "engine/scene/World.h"
#include "kit/BuildSettings.h"
#include "kit/KyKit.h"
#include "kit/Services.h"
#include "support/GameplayFixture.h"

namespace {
using ads::ShowResult;
using engine::RuntimePlatform;

// The helpers look up the network and the wrapper afresh on each call and keep no pointer, because
// play() may launch again within one test and a scene load replaces the wrapper. A launch has to
// come before either is used.
class AdsTest : public testsupport::KitGameplayTest {
 protected:
  // Level 1 on a phone, the first wall in play.
  KyGameManager& play(RuntimePlatform platform = RuntimePlatform::Android, int level = 1) {
    KyGameManager& gm = launch(level, platform);
    gm.onLevelStarted();
    frames(2);
    // Clearing the log last drops what the launch and the level start wrote, so a test can expect
    // an empty log or exactly one line from its own actions.
    engine::Log::clear();
    return gm;
  }
  ads::LocalAdNetwork& network() { return *ads::AdsServices::of(eng()).localNetwork(); }
  adsrewrded& wrapper() { return *eng().world().findObjectOfType<adsrewrded>(); }
  // The && chain reads args.at(0) just for ads show calls, and each match adds 1. Reading
  // pending() leaves the calls in place, so the count is cumulative: three interstitials give 3,
  // and a dropped fourth still gives 3.
  int shows(const std::string& placement) {
    int n = 0;
    for (const auto& c : KitServices::of(eng()).calls().pending())
      n += c.service == "ads" && c.call == "show" && c.args.at(0) == placement;
    return n;
  }
  std::vector<engine::LogLine> lines() { return engine::Log::peek(); }
  bool painted(KyGameManager& gm, int slot) {
    return gm.house->walls[static_cast<std::size_t>(slot)]->isFullyPainted;
  }
};

TEST_F(AdsTest, TheWrapperInitialisesTheNetworkWithTheBuildsGameId) {
  launch(1, RuntimePlatform::Android);
  EXPECT_TRUE(network().isInitialized());
  EXPECT_FALSE(BuildSettings::of(eng()).adsGameId.empty());
  EXPECT_EQ(network().gameId(), BuildSettings::of(eng()).adsGameId);
  EXPECT_EQ(wrapper().adsId, BuildSettings::of(eng()).adsGameId);
  EXPECT_FALSE(network().testMode());
}

TEST_F(AdsTest, PlacementsBecomeReadyAfterTheConfiguredTime) {
  launch(1, RuntimePlatform::Android);
  const float wait = network().readySeconds();
  ASSERT_GT(wait, 0.5f);
  // With a wait of 2 seconds this stops at 1.5, where nothing is ready, and the next step reaches
  // 2.1, past the limit. The assertion above keeps this first step positive.
  seconds(wait - 0.5);
  EXPECT_FALSE(network().isReady("rewardedVideo"));
  EXPECT_FALSE(network().isReady("video"));
  seconds(0.6);
  EXPECT_TRUE(network().isReady("rewardedVideo"));
  EXPECT_TRUE(network().isReady("video"));
  EXPECT_FALSE(network().isReady("banner")) << "unknown placements are never ready";
  network().forceReady("video", false);
  EXPECT_FALSE(network().isReady("video"));
}

TEST_F(AdsTest, SkipLevelWhileNotReadyShowsNothingButRemembersTheReward) {
  auto& gm = play();
  // Forced off so that the six seconds below cannot make the placement ready; they show that a
  // refused request is not kept and played later.
  network().forceReady("rewardedVideo", false);
  wrapper().SkipLevel();
  seconds(6);
  EXPECT_EQ(wrapper().rewardType(), "SkipLevel");
  EXPECT_FALSE(network().overlay().showing);
  EXPECT_EQ(shows("rewardedVideo"), 0);
  EXPECT_FALSE(painted(gm, 0));
  EXPECT_TRUE(lines().empty());
}

TEST_F(AdsTest, ARewardedVideoGrantsTheSkipOnlyWhenWatchedToTheEnd) {
  struct Case {
    ShowResult result;
    engine::LogLevel level;
    const char* line;
    bool rewarded;
  };
  const Case cases[] = {
      {ShowResult::Finished, engine::LogLevel::Info, "The ad was successfully shown.", true},
      {ShowResult::Skipped, engine::LogLevel::Info, "The ad was skipped before reaching the end.", false},
      {ShowResult::Failed, engine::LogLevel::Error, "The ad failed to be shown.", false}};
  for (const auto& c : cases) {
    // A fresh launch per case gives an unpainted first wall and an empty log. Without it the
    // Finished case would leave wall 0 painted and the Skipped case would fail its check before
    // the result.
    auto& gm = play();
    network().forceReady("rewardedVideo", true);
    wrapper().SkipLevel();
    ASSERT_TRUE(network().overlay().showing) << c.line;
    EXPECT_EQ(network().overlay().placement, "rewardedVideo");
    EXPECT_FALSE(painted(gm, 0)) << "nothing before the result: " << c.line;
    network().setResult(c.result);
    frames(2);
    EXPECT_EQ(painted(gm, 0), c.rewarded) << c.line;
    EXPECT_EQ(gm.house->walls[0]->wallSuccessfullyCompleted, c.rewarded) << c.line;
    const auto all = lines();
    const auto it =
        std::find_if(all.begin(), all.end(), [&](const engine::LogLine& l) { return l.text == c.line; });
    ASSERT_NE(it, all.end()) << c.line;
    EXPECT_EQ(it->level, c.level) << c.line;
    EXPECT_EQ(wrapper().rewardType(), "SkipLevel") << "not cleared after a video";
  }
}

TEST_F(AdsTest, ARewardTypeOtherThanSkipLevelGrantsNothing) {
  // The type is matched exactly, so a change of case or one space at either end earns no skip,
  // though the video finishes and logs its success line.
  for (const char* type : {"skiplevel", "SKIPLEVEL", "SkipLevel ", " SkipLevel", "Coins", ""}) {
    auto& gm = play();
    network().forceReady("rewardedVideo", true);
    wrapper().ShowVideoAds(type);
    network().setResult(ShowResult::Finished);
    frames(2);
    EXPECT_EQ(wrapper().rewardType(), type);
    EXPECT_EQ(engine::Log::peek().size(), 1u) << type;
    EXPECT_EQ(engine::Log::peek().at(0).text, "The ad was successfully shown.") << type;
    EXPECT_FALSE(painted(gm, 0)) << type;
  }
}

TEST_F(AdsTest, OnAPhoneTheSkipButtonWaitsForAWatchedVideo) {
  auto& gm = play();
  network().forceReady("rewardedVideo", true);
  gm.didSelectSkipWallVideoButton();
  ASSERT_TRUE(network().overlay().showing);
  const float length = network().overlay().duration;
  // For a 10 second video this stops at 9.5 with about half a second left, hence the bounds 0 and
  // 1 on timeLeft, and the next full second carries it past the end.
  seconds(length - 0.5);
  EXPECT_FALSE(painted(gm, 0));
  EXPECT_GT(network().overlay().timeLeft, 0.f);
  EXPECT_LT(network().overlay().timeLeft, 1.f);
  seconds(1.0);
  EXPECT_FALSE(network().overlay().showing);
  EXPECT_TRUE(painted(gm, 0));
  EXPECT_TRUE(gm.house->walls[0]->wallSuccessfullyCompleted);
  seconds(1.0);
  EXPECT_TRUE(gm.house->walls[1]->canPaint) << "the house turned to the next wall, as after painting";
  EXPECT_EQ(gm.currentWall.get(), gm.house->walls[1].get());
}

TEST_F(AdsTest, ClosingTheVideoEarlySkipsIt) {
  auto& gm = play();
  network().forceReady("rewardedVideo", true);
  gm.didSelectSkipWallVideoButton();
  seconds(1.0);
  network().close();
  frames(2);
  EXPECT_FALSE(painted(gm, 0));
  EXPECT_EQ(lines().back().text, "The ad was skipped before reaching the end.");
}

TEST_F(AdsTest, OnDesktopTheSkipIsGrantedAtOnceWithoutAVideo) {
  auto& gm = play(RuntimePlatform::Desktop);
  network().forceReady("rewardedVideo", true);
  gm.didSelectSkipWallVideoButton();
  frames(2);
  EXPECT_TRUE(painted(gm, 0));
  EXPECT_FALSE(network().overlay().showing);
  EXPECT_EQ(shows("rewardedVideo"), 0);
}

TEST_F(AdsTest, TheInterstitialIsAskedForOnEveryCallAtAnyLevel) {
  play(RuntimePlatform::Android, 1);
  network().forceReady("video", true);
  for (int i = 0; i < 3; ++i) {
    wrapper().ShowInterstial();
    EXPECT_TRUE(network().overlay().showing);
    EXPECT_EQ(network().overlay().placement, "video");
    // Ends the video before the next round; while one is on screen no other placement is ready.
    // The forced readiness outlasts each show, so it is set once.
    network().setResult(ShowResult::Finished);
  }
  EXPECT_EQ(shows("video"), 3);
  EXPECT_TRUE(lines().empty()) << "its result is not observed";
  network().forceReady("video", false);
  wrapper().ShowInterstial();
  EXPECT_EQ(shows("video"), 3) << "not ready: dropped";
}

TEST_F(AdsTest, NextOnTheLevelCompleteScreenRequestsAnInterstitial) {
  auto& gm = play(RuntimePlatform::Desktop);
  // The pause gives the house time to turn to its next wall before the next skip. The limit of
  // four ends the loop even if the level does not complete, and the assertion after it reports
  // that.
  for (int wall = 0; wall < 4 && !gm.levelCompleted; ++wall) {
    skipWall(gm);
    seconds(2.0);
  }
  ASSERT_TRUE(gm.levelCompleted);
  network().forceReady("video", true);
  gm.didSelectLevelCompletedNext();
  EXPECT_EQ(shows("video"), 1);
  EXPECT_TRUE(network().overlay().showing);
  seconds(5.0);
  EXPECT_EQ(eng().world().sceneName(), "My_House") << "the next level loads behind the video";
}

TEST_F(AdsTest, AResultAfterTheScenesWrapperHasGoneRewardsNobody) {
  auto& gm = play();
  network().forceReady("rewardedVideo", true);
  gm.didSelectSkipWallVideoButton();
  // The load replaces the wrapper that started the video while the overlay is still open. gm
  // belonged to the old scene, which is why the check reads the log instead of its walls.
  eng().world().loadScene("My_House");
  frames(2);
  network().setResult(ShowResult::Finished);
  frames(2);
  for (const auto& l : lines()) EXPECT_NE(l.text, "The ad was successfully shown.");
}

TEST_F(AdsTest, TheLocalNetworkAnswersLikeARealOne) {
  launch(1, RuntimePlatform::Android);
  auto& net = network();
  std::vector<ShowResult> results;
  auto record = [&] { return ads::ShowOptions{[&](ShowResult r) { results.push_back(r); }}; };
  // Not ready: a failure, with the next frame.
  net.forceReady("rewardedVideo", false);
  net.show("rewardedVideo", record());
  EXPECT_TRUE(results.empty());
  frames(1);
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed}));
  // A result set beforehand ends the next video as soon as it starts.
  net.forceReady("rewardedVideo", true);
  // With no video open the result is queued. The next show() still opens the overlay, one frame
  // later it ends with the queued result, and the queue is empty again, so the shows after it run
  // normally.
  net.setResult(ShowResult::Skipped);
  net.show("rewardedVideo", record());
  EXPECT_TRUE(net.overlay().showing);
  frames(1);
  EXPECT_EQ(results.back(), ShowResult::Skipped);
  EXPECT_FALSE(net.queuedResult());
  // While one plays, nothing else is ready.
  net.show("rewardedVideo", record());
  EXPECT_FALSE(net.isReady("video"));
  net.close();
  EXPECT_EQ(results.back(), ShowResult::Skipped);
  // Watched to the end.
  net.show("rewardedVideo", record());
  seconds(net.overlay().duration + 0.1);
  EXPECT_EQ(results.back(), ShowResult::Finished);
  // The total proves that close() reported too, as the last entry was already Skipped before it:
  // Failed, Skipped, Skipped, Finished.
  EXPECT_EQ(results.size(), 4u);
}

}  // namespace
