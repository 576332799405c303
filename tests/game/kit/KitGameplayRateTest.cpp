// The gameplay controller's rate check: on Android, once per install, past the threshold.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/prefs/Prefs.h"
#include "kit/KyKit.h"
#include "kit/Storage.h"
#include "support/GameplayFixture.h"

namespace {
using engine::RuntimePlatform;

// Launches the game at chosen levels and platforms and looks for the traces a rating prompt
// leaves: a preference key, a flag in ulmaro.json and the kit's save lines in the log. The
// launches of one test share these traces, so a later launch sees what an earlier one left.
class KitGameplayRateTest : public testsupport::KitGameplayTest {
 protected:
  bool asked() { return eng().prefs().hasKey("androidRateShowed"); }
  bool kitFlagSaved() {
    std::ifstream in(dataDir_ / "ulmaro.json");
    const std::string text(std::istreambuf_iterator<char>(in), {});
    return text.find(R"("rateAppPopupWasShowed":true)") != std::string::npos;
  }
  int kitSaves() {
    int n = 0;
    // The prefix test yields 0 or 1, so the sum is the number of save lines.
    for (const auto& l : engine::Log::peek()) n += l.text.rfind("Saving Ulmaro storage config", 0) == 0;
    return n;
  }
};

TEST_F(KitGameplayRateTest, OnAndroidTheKitIsAskedOnceTheLevelIsPastTheThreshold) {
  struct Step {
    int level;
    bool asked;
    int saves;
  };
  // The order matters: level 3 is the first to ask, and the steps after it must still count one
  // save.
  const Step steps[] = {{1, false, 0}, {2, false, 0}, {3, true, 1}, {4, true, 1}, {3, true, 1}};
  for (const auto& s : steps) {
    launch(s.level, RuntimePlatform::Android);
    EXPECT_EQ(asked(), s.asked) << "level " << s.level;
    if (s.asked) {
      EXPECT_EQ(eng().prefs().getInt("androidRateShowed"), 1);
    }
    EXPECT_EQ(kitFlagSaved(), s.asked) << "level " << s.level;
    EXPECT_EQ(kitSaves(), s.saves) << "the kit is called once: level " << s.level;
  }
  EXPECT_TRUE(UlmaroInternal::Storage::instance().rateAppPopupWasShowed);
  EXPECT_FALSE(KyKit::showCustomRateAppPopup()) << "the install's prompt is taken";
}

TEST_F(KitGameplayRateTest, NeverOnIosOrDesktop) {
  // Level 10 is far past the level that asks on Android, so only the platform can hold the prompt
  // back.
  for (RuntimePlatform p : {RuntimePlatform::IPhone, RuntimePlatform::Desktop})
    for (int level : {1, 2, 3, 10}) {
      launch(level, p);
      EXPECT_FALSE(asked()) << engine::platformName(p) << " level " << level;
      EXPECT_FALSE(std::filesystem::exists(dataDir_ / "ulmaro.json")) << engine::platformName(p);
      EXPECT_EQ(UlmaroInternal::Storage::loaded(), nullptr) << "the kit is never asked";
    }
}

TEST_F(KitGameplayRateTest, AThresholdOfZeroAsksOnTheFirstLevel) {
  UlmaroInternal::RemoteConfig config;
  // Set before the launch, which runs the check. Level 1 did not ask with the default threshold.
  config.game_settings.rate_us_after_level = 0;
  KyKit::setRemoteConfig(config);
  launch(1, RuntimePlatform::Android);
  EXPECT_TRUE(asked());
  EXPECT_TRUE(kitFlagSaved());
}

TEST_F(KitGameplayRateTest, AnEarlierPromptLeavesTheKitsAnswerUnusedButTheFlagIsStillWritten) {
  // The prompt is used up at level 1, below the threshold, so level 3 finds it taken.
  ASSERT_TRUE([&] {
    launch(1, RuntimePlatform::Android);
    return KyKit::showRateAppPopup();
  }());
  launch(3, RuntimePlatform::Android);
  EXPECT_EQ(eng().prefs().getInt("androidRateShowed"), 1);
}

}  // namespace
