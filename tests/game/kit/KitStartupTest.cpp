// The kit facade: its staged start-up, progress, forwarders, and the launch from a scene.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/kit/KitFixture.h"
#include "kit/KyKit.h"
#include "kit/PlatformManager.h"
#include "kit/RemoteConfigManager.h"
#include "kit/RuntimeInfo.h"
#include "kit/Storage.h"

namespace {
using State = KyKit::InitState;
using UlmaroInternal::Ky_Fps;
using UlmaroInternal::RemoteConfigManager;
using UlmaroInternal::RuntimeInfoManager;

// The stage and the instance are static members of the kit, so a test can put the kit into any
// stage without going through the ones before it.
class KitStartupTest : public kittest::KitTest {
 protected:
  // A facade object that does not launch the kit: the test drives the stages itself.
  KyKit& facade(State from) {
    // The stage is set before the component is added: a start-up already under way is what keeps
    // the new facade from launching one.
    KyKit::initState = from;
    auto& kit = world().createObject("Kit").addComponent<KyKit>();
    KyKit::instance = &kit;
    return kit;
  }
};

TEST_F(KitStartupTest, BeforeAnyStartUpNothingIsInitialised) {
  EXPECT_FALSE(KyKit::isInitialized());
  EXPECT_EQ(KyKit::initializedProgress(), 0.f);
  // This is the default used while no configuration is loaded; the launch test below replaces it
  // with 3.
  EXPECT_EQ(KyKit::gameConfig().roller_type, 1);
  EXPECT_FALSE(KyKit::instance);
  EXPECT_FALSE(KyKit::runtimeInfo().version.has_value());
}

TEST_F(KitStartupTest, ProgressFollowsTheStage) {
  // Each stage adds a quarter, up to 1 at number 4. The numbers 5 and -1 name no stage and give 0:
  // a value past the end is not taken for a finished start-up.
  const std::pair<int, float> cases[] = {{0, 0.f}, {1, 0.25f}, {2, 0.5f}, {3, 0.75f},
                                         {4, 1.f}, {5, 0.f},   {-1, 0.f}};
  for (auto [number, progress] : cases) {
    KyKit::initState = static_cast<State>(number);
    EXPECT_EQ(KyKit::initializedProgress(), progress) << "state " << number;
    EXPECT_EQ(KyKit::isInitialized(), number == 4) << "state " << number;
  }
}

TEST_F(KitStartupTest, WithEverythingReadyTheStagesTakeATenthOfASecondEach) {
  // Both sources are marked ready before the routine starts, so no stage has anything to wait for.
  // The version is planted in the collector's record to show later that the kit took it over.
  RuntimeInfoManager::runtimeInfo().version = "9.9";
  RuntimeInfoManager::initialized() = true;
  RemoteConfigManager::initialized = true;
  facade(State::Platform);
  // Counted after the facade exists, so the differences below hold just the routines that the
  // start-up adds.
  const int before = eng().routines().count();
  const int id = KyKit::startInitRoutine();
  ASSERT_NE(id, 0);
  // The first step runs at once.
  EXPECT_EQ(KyKit::initState, State::RemoteConfig);
  EXPECT_EQ(KyKit::runtimeInfo().version, "9.9") << "the collector's record is taken at the platform stage";
  // The checks fall at 0.05, 0.15, 0.25 and 0.35 s, halfway between steps due at multiples of 0.1
  // s, so a frame more or less does not change what they see.
  seconds(0.05);
  EXPECT_EQ(KyKit::initState, State::RemoteConfig);
  seconds(0.1);  // 0.15 s
  EXPECT_EQ(KyKit::initState, State::Gdpr);
  seconds(0.1);  // 0.25 s
  EXPECT_EQ(KyKit::initState, State::Done);
  // Done is reached one step before the routine ends, so for a tenth of a second both it and the
  // frame-rate routine are running.
  EXPECT_TRUE(eng().routines().running(id));
  EXPECT_EQ(eng().routines().count(), before + 2) << "the frame-rate routine runs beside it";
  seconds(0.1);  // 0.35 s
  EXPECT_FALSE(eng().routines().running(id));
  EXPECT_EQ(eng().routines().count(), before + 1) << "only the frame-rate routine is left";
  EXPECT_EQ(logCount("Waiting for RuntimeInfoManager") + logCount("Waiting for RemoteConfigManager"), 0);
}

TEST_F(KitStartupTest, AWaitingStageLogsItsLineEveryTenthOfASecond) {
  struct Case {
    bool collector, loader;
    State stuckIn;
    const char* line;
  };
  const Case cases[] = {{false, true, State::Platform, "Waiting for RuntimeInfoManager"},
                        {true, false, State::RemoteConfig, "Waiting for RemoteConfigManager"}};
  for (const auto& c : cases) {
    // The reset puts the kit's static state back, so it has to come before the ready flags are
    // set. Clearing the log makes the counts below start from zero.
    KyKit::resetKit();
    eng().routines().clear();  // the last case's routine is not this one's
    engine::Log::clear();
    RuntimeInfoManager::initialized() = c.collector;
    RemoteConfigManager::initialized = c.loader;
    facade(State::Platform);
    KyKit::startInitRoutine();
    seconds(0.45);
    EXPECT_EQ(KyKit::initState, c.stuckIn) << c.line;
    // Steps at 0, 0.1, 0.2, 0.3 and 0.4 s; the platform stage passes on the first when ready.
    EXPECT_EQ(logCount(c.line), c.collector ? 4 : 5) << c.line;
    // One more second holds the ten steps from 0.5 to 1.4 s, so 4 lines become 14 and 5 become 15.
    seconds(1.0);
    EXPECT_EQ(logCount(c.line), c.collector ? 14 : 15) << "it never gives up: " << c.line;
  }
}

TEST_F(KitStartupTest, FromTheConsentStageOneStepIsDoneAndTheNextEndsTheRoutine) {
  facade(State::Gdpr);
  // The clock and the frame count get values the routine could not leave by chance: lastTime must
  // become 3.5 and the 40 frames must be dropped, which shows that a new measuring window began.
  eng().time().time = 3.5;
  Ky_Fps::lastFrames = 40;
  const int before = eng().routines().count();
  const int id = KyKit::startInitRoutine();
  EXPECT_EQ(KyKit::initState, State::Done);
  EXPECT_FLOAT_EQ(Ky_Fps::lastTime, 3.5f) << "the frame-rate routine took its first step";
  EXPECT_EQ(Ky_Fps::lastFrames, 0);
  EXPECT_EQ(eng().routines().count(), before + 2);
  // This passes the step at 0.1 s, in which the start-up routine finds the kit done and ends. The
  // frame-rate routine remains.
  seconds(0.15);
  EXPECT_FALSE(eng().routines().running(id));
  EXPECT_EQ(eng().routines().count(), before + 1);
}

TEST_F(KitStartupTest, FramesAreCountedOnlyOnceTheKitIsInitialised) {
  auto& kit = facade(State::Platform);
  // These 30 frames pass before the kit is done and must leave no trace in the count, or the first
  // report would include loading time.
  frames(30);
  EXPECT_EQ(Ky_Fps::lastFrames, 0);
  KyKit::initState = State::Done;
  frames(30);
  EXPECT_EQ(Ky_Fps::lastFrames, 30);
  // A second facade object counts nothing: one count a frame.
  KyKit::initState = State::Platform;
  world().createObject("Another").addComponent<KyKit>();
  KyKit::initState = State::Done;
  // Ten frames with two facades in the world raise the count from 30 to 40; if both counted, it
  // would be 50.
  frames(10);
  EXPECT_EQ(Ky_Fps::lastFrames, 40);
  EXPECT_EQ(KyKit::instance.get(), &kit);
}

TEST_F(KitStartupTest, LocalizedTextsWithoutMessagesAreTheirKeys) {
  EXPECT_EQ(KyKit::getLocalizedString("gdpr_popup_title"), "gdpr_popup_title");
  // Without a message there is nothing to put the arguments into, so they are dropped and the key
  // comes back unchanged.
  EXPECT_EQ(KyKit::getLocalizedString("gdpr_popup_title", "a", "b", "c", "d", "e"), "gdpr_popup_title");
  EXPECT_FALSE(KyKit::hasLocalizedMessage("gdpr_popup_title"));
}

TEST_F(KitStartupTest, ConsentCallsChangeNothing) {
  UlmaroInternal::Storage::instance().idfv = "X";
  UlmaroInternal::Storage::instance().save();
  const std::string file = readData("ulmaro.json");
  // The stages cover the time before the start-up, the consent stage itself and the time after it.
  // Granting at the consent stage does not move the kit on; the start-up routine does that.
  for (State s : {State::None, State::Gdpr, State::Done}) {
    KyKit::initState = s;
    KyKit::grantGdprConsent();
    EXPECT_EQ(KyKit::initState, s);
    KyKit::revokeGdprConsent();
    EXPECT_EQ(KyKit::initState, s);
  }
  EXPECT_FALSE(UlmaroInternal::Storage::instance().consetWasGranted);
  EXPECT_EQ(readData("ulmaro.json"), file);
}

// The launch from the first scene: the kit's object survives, the configuration is in force
// and the stages run to the end, after which the frame rate is reported every 20 s.
TEST_F(KitStartupTest, TheLoadingSceneLaunchesTheKit) {
  writeContent("Scenes/Loading.json",
               R"({"objects": [{"name": "UlmaroKit", "components": [{"type": "KyKit"}]}]})");
  writeContent("Scenes/Next.json", R"({"objects": [{"name": "Other"}]})");
  writeContent("Config/ulmaro_testkit_7.txt", R"({"game_settings": {"roller_type": 3}})");
  device().version = "2.5";
  // The scene is loaded inside this call, with no frame run yet, so the checks below see the kit
  // as its launch left it.
  ASSERT_TRUE(world().loadSceneNow("Loading"));
  ASSERT_TRUE(KyKit::instance);
  EXPECT_EQ(KyKit::instance->gameObject().name(), "UlmaroKit");
  EXPECT_EQ(KyKit::initState, State::Platform)
      << "the collector waits a frame for the advertising identifier";
  // The embedded configuration is read during the launch itself, so the loader is ready while the
  // collector is still waiting and the second stage will not have to wait.
  EXPECT_TRUE(RemoteConfigManager::initialized);
  EXPECT_FALSE(RemoteConfigManager::shouldInitLocal);
  EXPECT_EQ(KyKit::gameConfig().roller_type, 3);
  EXPECT_EQ(logCount("Success from embedded."), 1);

  world().loadScene("Next");
  // Half a second leaves room for the scene change, the collector's frame and the three later
  // steps, which come about 0.1 s apart and so end near 0.3 s.
  seconds(0.5);
  EXPECT_EQ(world().sceneName(), "Next");
  ASSERT_TRUE(KyKit::instance) << "the facade's object lives across scenes";
  EXPECT_EQ(KyKit::initState, State::Done);
  EXPECT_EQ(KyKit::runtimeInfo().version, "2.5");
  EXPECT_EQ(KyKit::runtimeInfo().idfa, device().advertisingId);

  // A second facade in a later scene does not launch again.
  world().createObject("Late").addComponent<KyKit>();
  EXPECT_EQ(KyKit::instance->gameObject().name(), "UlmaroKit");

  bridge();  // opened now, so every call below is seen
  // The frame-rate routine began near 0.3 s, so its first report is due near 20.3 s, inside the
  // stretch from 0.5 to 20.5 s that this call runs.
  seconds(20.0);
  ASSERT_FALSE(bridge().calls().empty());
  const auto& call = bridge().calls().back();
  EXPECT_EQ(call.method, "sendGameAnalyticsDesignEvent");
  ASSERT_EQ(call.args.size(), 2u);
  EXPECT_EQ(std::get<std::string>(call.args[0]), "GA:AverageFPS");
  EXPECT_FLOAT_EQ(std::get<float>(call.args[1]), 60.f);
  EXPECT_NE(readData("events.jsonl").find(R"("event":"GA:AverageFPS","value":60.0)"), std::string::npos);
}

}  // namespace
