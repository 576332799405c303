// The driver's view of the services: the ads, social and bridge commands, and the kit,
// services and ads sections of the state.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ads/AdsServices.h"
#include "engine/automation/Automation.h"
#include "game/Game.h"
#include "kit/KyKit.h"
#include "kit/PlatformManager.h"
#include "kit/Services.h"
#include "kit/Storage.h"
#include "support/EngineFixture.h"

namespace {
using Json = engine::Automation::Json;

// Reaches the services the way a driver does, by command and section name, and uses the local ad
// network directly to start videos and confirm the effects.
class AdsAutomationTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // Kit state is static and outlives an engine, so it is cleared before the engine starts and
    // again after it is gone.
    KyKit::resetKit();
    EngineTest::SetUp();
    game::install(eng());
    ads::AdsServices::of(eng()).network().initialize("game-1", false);
  }
  void TearDown() override {
    EngineTest::TearDown();
    KyKit::resetKit();
  }
  Json run(const std::string& name, std::vector<std::string> args) {
    const auto* command = eng().automation().command(name);
    // A missing name becomes a clear error instead of a null dereference.
    if (!command) throw std::logic_error("no command " + name);
    return (*command)(args);
  }
  Json section(const std::string& key) {
    // The section function runs anew on every call, so each result is a fresh snapshot. That
    // matters for services, where reading also uses up the entries.
    for (const auto& [k, fn] : eng().automation().sections())
      if (k == key) return fn();
    throw std::logic_error("no section " + key);
  }
  ads::LocalAdNetwork& network() { return *ads::AdsServices::of(eng()).localNetwork(); }
};

TEST_F(AdsAutomationTest, AdsCommandsSetReadinessAndResults) {
  EXPECT_EQ(run("ads", {"ready", "video", "1"})["ready"], true);
  EXPECT_TRUE(network().isReady("video"));
  EXPECT_EQ(run("ads", {"ready", "video", "0"})["ready"], false);
  // No video is showing, so the result is kept for the next one. It is still queued after show and
  // reaches the callback during the following frame.
  EXPECT_EQ(run("ads", {"result", "Skipped"})["applied"], "next");
  EXPECT_EQ(network().queuedResult(), ads::ShowResult::Skipped);
  run("ads", {"ready", "rewardedVideo", "1"});
  // Starts with a value other than the expected one, so the later check proves that the callback
  // ran.
  ads::ShowResult seen = ads::ShowResult::Finished;
  network().show("rewardedVideo", {[&](ads::ShowResult r) { seen = r; }});
  const Json state = run("ads", {"state"});
  EXPECT_EQ(state["overlay"]["showing"], true);
  EXPECT_EQ(state["overlay"]["placement"], "rewardedVideo");
  EXPECT_EQ(state["gameId"], "game-1");
  frames(1);
  EXPECT_EQ(seen, ads::ShowResult::Skipped);
  network().show("rewardedVideo", {[&](ads::ShowResult r) { seen = r; }});
  // With a video showing, the same command ends it at once and the callback fires without a frame
  // in between.
  EXPECT_EQ(run("ads", {"result", "Failed"})["applied"], "now");
  EXPECT_EQ(seen, ads::ShowResult::Failed);
  network().show("rewardedVideo", {[&](ads::ShowResult r) { seen = r; }});
  run("ads", {"close"});
  EXPECT_EQ(seen, ads::ShowResult::Skipped);
}

TEST_F(AdsAutomationTest, BadCommandsAreRefused) {
  // Covers missing arguments, an unknown placement, a readiness other than 0 or 1, and surplus
  // arguments. Result names are case-sensitive, so finished is refused while Skipped is accepted.
  const std::vector<std::pair<std::string, std::vector<std::string>>> bad = {
      {"ads", {}},
      {"ads", {"ready", "banner", "1"}},
      {"ads", {"ready", "video", "yes"}},
      {"ads", {"ready", "video"}},
      {"ads", {"result", "finished"}},
      {"ads", {"close"}},  // nothing is showing
      {"ads", {"dance"}},
      {"social", {"init"}},
      {"bridge", {"extra"}},
  };
  for (const auto& [name, args] : bad) EXPECT_ANY_THROW(run(name, args)) << name << " " << args.size();
}

TEST_F(AdsAutomationTest, ServiceCallsShowOnceInTheStateAndTheBridgeListsThemAll) {
  UlmaroInternal::PlatformManager::pingFacebook();
  UlmaroInternal::PlatformManager::ulmaroSendGameAnalyticsDesignEvent("GA:AverageFPS", 59.f);
  run("ads", {"ready", "video", "1"});
  network().show("video");
  KitServices::of(eng()).urlOpener().openURL("https://x.example/");
  // Sections list the calls made since they were last read, so this first read takes everything
  // and the second finds empty lists. The bridge command keeps the full history and still reports
  // both calls.
  const Json first = section("services");
  EXPECT_EQ(first["bridge"].size(), 2u);
  EXPECT_EQ(first["bridge"][1]["call"], "sendGameAnalyticsDesignEvent");
  EXPECT_EQ(first["bridge"][1]["args"], Json::parse(R"(["GA:AverageFPS", 59.0])"));
  // Looks at the last entry because other ad calls may have been recorded before the show.
  EXPECT_EQ(first["ads"].back()["call"], "show");
  EXPECT_EQ(first["ads"].back()["args"], Json::parse(R"(["video", false])"));
  EXPECT_EQ(first["url"][0]["args"][0], "https://x.example/");
  const Json second = section("services");
  EXPECT_TRUE(second["bridge"].empty() && second["ads"].empty() && second["url"].empty())
      << "since the last state";
  const Json bridge = run("bridge", {});
  EXPECT_EQ(bridge["calls"].size(), 2u);
  EXPECT_EQ(bridge["calls"][0]["method"], "pingFacebook");
}

TEST_F(AdsAutomationTest, TheAnalyticsSecretNeverShows) {
  // The second argument of initGameAnalytics must be masked in both places that print calls, while
  // its neighbours stay readable. The check depends on this argument order.
  std::vector<UlmaroInternal::NativeValue> args{std::string("key"), std::string("s3cret"),
                                                std::string("1.0")};
  KitServices::of(eng()).bridge().callStatic("initGameAnalytics", args);
  EXPECT_EQ(run("bridge", {})["calls"][0]["args"], Json::parse(R"(["key", "***", "1.0"])"));
  EXPECT_EQ(section("services")["bridge"][0]["args"][1], "***");
}

TEST_F(AdsAutomationTest, TheKitSectionShowsTheStageAndTheStorageOnceLoaded) {
  // The section is read before anything touches the storage. It must report null without loading
  // it, or merely watching the state would change it.
  Json kit = section("kit");
  EXPECT_EQ(kit["initState"], "None");
  EXPECT_EQ(kit["initializedProgress"], 0.0);
  EXPECT_TRUE(kit["storage"].is_null()) << "reading the state loads nothing";
  EXPECT_EQ(UlmaroInternal::Storage::loaded(), nullptr);
  // This call loads the storage and marks the popup as shown, which is why the next snapshot has a
  // storage object with that flag set.
  KyKit::showCustomRateAppPopup();
  KyKit::initState = KyKit::InitState::Gdpr;
  kit = section("kit");
  EXPECT_EQ(kit["initState"], "Gdpr");
  EXPECT_EQ(kit["storage"],
            Json::parse(R"({"idfv":"","consetWasGranted":false,"rateAppPopupWasShowed":true})"));
}

}  // namespace
