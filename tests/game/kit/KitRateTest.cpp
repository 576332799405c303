// The once-per-install rate gates, the game's rate popup and store link, and the frame-rate
// report through the native bridge.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "game/kit/KitFixture.h"
#include "kit/KyKit.h"
#include "kit/PlatformManager.h"
#include "kit/Storage.h"
#include "ui/Ky_Rate_Manager.h"

namespace {
using UlmaroInternal::Ky_Fps;
using UlmaroInternal::PlatformManager;
using UlmaroInternal::Storage;

// Both helpers scan everything the bridge has recorded so far, so they give running totals. A test
// that wants just its own calls has to take a reading first and compare with it.
class KitRateTest : public kittest::KitTest {
 protected:
  int nativeCalls(const std::string& method) {
    int n = 0;
    for (const auto& c : bridge().calls()) n += c.method == method;
    return n;
  }
  std::vector<float> fpsEvents() {
    std::vector<float> out;
    // A design event with fewer than two arguments, or whose second one is not a float, throws
    // here and fails the test instead of being passed over.
    for (const auto& c : bridge().calls())
      if (c.method == "sendGameAnalyticsDesignEvent") out.push_back(std::get<float>(c.args.at(1)));
    return out;
  }
};

TEST_F(KitRateTest, TheCustomGateTakesTheInstallsOnlyPrompt) {
  EXPECT_TRUE(KyKit::showCustomRateAppPopup());
  frames(1);  // saves reach the disk at the end of the frame
  EXPECT_NE(readData("ulmaro.json").find(R"("rateAppPopupWasShowed":true)"), std::string::npos);
  EXPECT_FALSE(KyKit::showCustomRateAppPopup());
  // Both gates share one stored flag: once the custom gate has taken it, the native one refuses as
  // well and makes no bridge call.
  EXPECT_FALSE(KyKit::showRateAppPopup());
  EXPECT_EQ(nativeCalls("showRateAppPopup"), 0);
  relaunch();
  EXPECT_FALSE(KyKit::showCustomRateAppPopup()) << "a later run reads the flag back";
  EXPECT_FALSE(KyKit::showRateAppPopup());
  EXPECT_EQ(nativeCalls("showRateAppPopup"), 0);
}

TEST_F(KitRateTest, TheNativePromptFirstShowsOnceAndClosesTheCustomGate) {
  EXPECT_TRUE(KyKit::showRateAppPopup());
  EXPECT_EQ(nativeCalls("showRateAppPopup"), 1);
  // The flag is already set in memory here, before any frame has run and so before the save is due
  // on disk. The two refusals below rest on it.
  EXPECT_TRUE(Storage::instance().rateAppPopupWasShowed);
  EXPECT_FALSE(KyKit::showRateAppPopup());
  EXPECT_FALSE(KyKit::showCustomRateAppPopup());
  EXPECT_EQ(nativeCalls("showRateAppPopup"), 1);
  EXPECT_EQ(bridge().className(), "com.example.Bridge") << "the bridge class comes from the build settings";
}

TEST_F(KitRateTest, APromptThatCannotBeSavedIsStillTakenForThisRun) {
  // A folder with the file's name makes the save fail, because a file cannot be renamed over it.
  // The refusal below can then come from nothing but the flag held in memory.
  std::filesystem::create_directories(dataDir_ / "ulmaro.json");
  EXPECT_TRUE(KyKit::showRateAppPopup());
  EXPECT_FALSE(KyKit::showCustomRateAppPopup());
  EXPECT_EQ(nativeCalls("showRateAppPopup"), 1);
}

TEST_F(KitRateTest, TheRatePopupOpensOnLevelsSevenTwentyAndSixty) {
  // The levels on both sides of 7 and 60 are included, so a test for "at least" or a range in
  // place of an exact match would fail.
  for (int level : {6, 7, 8, 20, 59, 60, 61}) {
    // The level has to be in the preferences before the frame in which the manager starts.
    eng().prefs().setInt("level", level);
    auto& popup = world().createObject("RatePopup");
    // Hidden first, so that finding it active later proves the manager opened it.
    popup.setActive(false);
    auto& manager = world().createObject("RateManager").addComponent<Ky_Rate_Manager>();
    manager.RatePopup = &popup;
    frames(1);
    const bool opens = level == 7 || level == 20 || level == 60;
    EXPECT_EQ(popup.activeSelf(), opens) << "level " << level;
    // Every time, not once: a second start on the same level opens it again.
    if (opens) {
      popup.setActive(false);
      world().createObject("Again").addComponent<Ky_Rate_Manager>().RatePopup = &popup;
      frames(1);
      EXPECT_TRUE(popup.activeSelf()) << "level " << level;
    }
    world().destroy(popup);
    frames(1);
  }
}

// The popup is left active here, while the test above hides it. Together they show that off the
// chosen levels the manager neither opens nor closes it.
TEST_F(KitRateTest, OnOtherLevelsThePopupKeepsItsSceneState) {
  eng().prefs().setInt("level", 8);
  auto& popup = world().createObject("RatePopup");
  world().createObject("RateManager").addComponent<Ky_Rate_Manager>().RatePopup = &popup;
  frames(1);
  EXPECT_TRUE(popup.activeSelf());
}

TEST_F(KitRateTest, TheRateControlOpensTheStorePageAsOneArgument) {
  auto& manager = world().createObject("RateManager").addComponent<Ky_Rate_Manager>();
  EXPECT_EQ(manager.RateURL, "https://store.example/app") << "the default is the build setting";
  EXPECT_TRUE(manager.Ky_Rate());
  ASSERT_EQ(services().localUrlOpener()->opened(), (std::vector<std::string>{"https://store.example/app"}));

  struct Case {
    const char* url;
    bool opens;
  };
  // The refused texts contain a blank or a line break, use another scheme, begin with something
  // that is no scheme, or end right after it. The third accepted one shows that ? and & are
  // allowed.
  const Case cases[] = {{"market://details?id=com.housecoat", true},
                        {"itms-apps://itunes.apple.com/app/id1", true},
                        {"http://example.com/a?b=c&d", true},
                        {"https://x.example/a b", false},
                        {"https://x.example/\n; rm -rf ~", false},
                        {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},
                        {"-a https://x.example", false},
                        {"https://", false},
                        {"", false}};
  for (const auto& c : cases) {
    // The opener's list grows from case to case, so each case compares with the length before it:
    // an accepted address adds one entry, a refused one adds none.
    const std::size_t before = services().localUrlOpener()->opened().size();
    manager.RateURL = c.url;
    EXPECT_EQ(manager.Ky_Rate(), c.opens) << c.url;
    EXPECT_EQ(services().localUrlOpener()->opened().size(), before + (c.opens ? 1 : 0)) << c.url;
    if (c.opens) {
      // The address has to arrive character for character, with nothing quoted, escaped or cut
      // off.
      EXPECT_EQ(services().localUrlOpener()->opened().back(), c.url);
    }
  }
}

TEST_F(KitRateTest, TheCloseControlHidesThePopup) {
  auto& popup = world().createObject("RatePopup");
  auto& manager = world().createObject("RateManager").addComponent<Ky_Rate_Manager>();
  manager.RatePopup = &popup;
  manager.Ky_Close();
  EXPECT_FALSE(popup.activeSelf());
  manager.RatePopup = nullptr;
  manager.Ky_Close();  // no popup in the scene: nothing to do
}

TEST_F(KitRateTest, TheFrameRateReportRoundsHalvesToEven) {
  struct Case {
    const char* name;
    double elapsed;
    int frames;
    std::vector<float> sent;
    bool reset;
  };
  // 119 frames in 2 s are 59.5 a second and 121 are 60.5; both go to the even 60. 61 frames are
  // 30.5 and go to 30, where rounding halves up would give 31. A window without frames sends
  // nothing but still starts a new one.
  const Case cases[] = {
      {"0.8 s: too soon", 0.8, 48, {}, false},       {"exactly a second: still too soon", 1.0, 60, {}, false},
      {"119 frames in 2 s", 2.0, 119, {60.f}, true}, {"121 frames in 2 s", 2.0, 121, {60.f}, true},
      {"61 frames in 2 s", 2.0, 61, {30.f}, true},   {"no frames in 20 s", 20.0, 0, {}, true},
  };
  for (const auto& c : cases) {
    const std::size_t before = fpsEvents().size();
    // The counters are static and outlive a case, so they are laid down anew each time. 100 and
    // 101 are exact in both float and double, so the second case tests an elapsed time of exactly
    // 1.
    Ky_Fps::lastTime = 100.f;
    Ky_Fps::lastFrames = c.frames;
    eng().time().time = 100.0 + c.elapsed;
    Ky_Fps::reportFps();
    const auto all = fpsEvents();
    EXPECT_EQ(std::vector<float>(all.begin() + static_cast<long>(before), all.end()), c.sent) << c.name;
    EXPECT_EQ(Ky_Fps::lastFrames, c.reset ? 0 : c.frames) << c.name;
    EXPECT_FLOAT_EQ(Ky_Fps::lastTime, c.reset ? static_cast<float>(100.0 + c.elapsed) : 100.f) << c.name;
  }
}

TEST_F(KitRateTest, ADesignEventReachesTheBridgeWithExactlyItsTwoArguments) {
  PlatformManager::ulmaroSendGameAnalyticsDesignEvent("GA:AverageFPS", 60.f);
  ASSERT_EQ(bridge().calls().size(), 1u);
  const auto& call = bridge().calls()[0];
  EXPECT_EQ(call.method, "sendGameAnalyticsDesignEvent");
  ASSERT_EQ(call.args.size(), 2u);
  EXPECT_EQ(std::get<std::string>(call.args[0]), "GA:AverageFPS");
  EXPECT_EQ(std::get<float>(call.args[1]), 60.f);
  const std::string events = readData("events.jsonl");
  // Searching backwards from position 0 can match nowhere but at the start, so this is a prefix
  // test. The timestamp's value is left open because it differs from run to run.
  EXPECT_EQ(events.rfind(R"({"event":"GA:AverageFPS","value":60.0,"timestamp":)", 0), 0u) << events;
  EXPECT_EQ(std::count(events.begin(), events.end(), '\n'), 1);
  // A bridge call of another kind, made to show that the event file does not grow with it.
  PlatformManager::pingFacebook();
  EXPECT_EQ(bridge().calls().back().method, "pingFacebook");
  EXPECT_TRUE(bridge().calls().back().args.empty());
  const std::string after = readData("events.jsonl");
  EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 1) << "only design events are written";
}

TEST_F(KitRateTest, TheReportingRoutineReportsEveryTwentySeconds) {
  KyKit::initState = KyKit::InitState::Platform;  // a facade object that does not launch
  auto& kit = world().createObject("Kit").addComponent<KyKit>();
  // Since the facade did not launch itself, the test has to name it as the instance; a facade that
  // is not the instance counts no frames.
  KyKit::instance = &kit;
  // Done has to be in force before the frames below, because frames are not counted in the earlier
  // stages.
  KyKit::initState = KyKit::InitState::Done;
  Ky_Fps::reportFpsRoutine(kit);
  // The checks stand at 19.9, 20.1 and 40.1 s, just beside the reports due at 20 and 40 s, so the
  // rounding of frame times cannot decide the result. At 60 frames a second a window holds about
  // 1200 frames, which gives 60.
  seconds(19.9);
  EXPECT_TRUE(fpsEvents().empty());
  seconds(0.2);
  EXPECT_EQ(fpsEvents(), (std::vector<float>{60.f}));
  seconds(20.0);
  EXPECT_EQ(fpsEvents(), (std::vector<float>{60.f, 60.f}));
}

}  // namespace
