/*
 * Checks that the KyMoCA accessors serve the settings held by KyKit, falling back to defaults when
 * nothing is loaded and clamping values outside their range. Two tables give each listed setting
 * its name, field, accessor, default and bounds, and most tests loop over them. A probe puts one
 * changed field in force through load(), then reads it back through the accessor. The
 * configuration is shared by the whole process, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kit/KyKit.h"
#include "kit/KyMoCA.h"
#include "kit/KyMoGameKit.h"
#include "kit/RemoteConfig.h"

namespace {

class KyMoCATest : public ::testing::Test {
 protected:
  // Resetting on both sides keeps a configuration left by an earlier test out of this one, and
  // this one's out of the next.
  void SetUp() override { KyKit::resetRemoteConfig(); }
  void TearDown() override { KyKit::resetRemoteConfig(); }

  // Puts in force a configuration whose settings are the defaults but for one.
  template <class X>
  static void load(X KyMoGameKit::*field, X value) {
    // A fresh record each time, so a value from the previous probe cannot linger in another field.
    // X is deduced from both arguments, so the value must have exactly the field's type: a double
    // for a float field does not compile.
    UlmaroInternal::RemoteConfig config;
    config.game_settings.*field = value;
    KyKit::setRemoteConfig(std::move(config));
  }
};

// One row of the table. `field` and `get` must refer to the same setting, `fallback` is what is
// served with nothing loaded, and `lo` and `hi` are both allowed values. `name` is compared with
// what SettingsOutOfRange returns, so it is more than a label.
struct IntSetting {
  const char* name;
  int KyMoGameKit::*field;
  int (*get)();
  int fallback;
  int lo, hi;
};

struct FloatSetting {
  const char* name;
  float KyMoGameKit::*field;
  float (*get)();
  float fallback;
  float lo, hi;
};

// A row added here is picked up by the default, range and out-of-range name tests alike. The range
// probes step one inside each bound, so `hi` must be at least `lo + 1`, as it is for sound_enabled
// with 0 to 1.
const IntSetting kIntSettings[] = {
    {"rate_us_after_level", &KyMoGameKit::rate_us_after_level, &KyMoCA::GetRateUsAfterLevel, 2, 0, 100},
    {"roller_type", &KyMoGameKit::roller_type, &KyMoCA::GetRollerType, 1, 1, 4},
    {"chance_for_third_wall", &KyMoGameKit::chance_for_third_wall, &KyMoCA::GetChanceForThirdWall, 40, 0,
     100},
    {"chance_for_fourth_wall", &KyMoGameKit::chance_for_fourth_wall, &KyMoCA::GetChanceForFourthWall, 10, 0,
     100},
    {"sound_enabled", &KyMoGameKit::sound_enabled, &KyMoCA::GetSoundEnabled, 1, 0, 1},
    {"interstitial_show_min_level", &KyMoGameKit::interstitial_show_min_level,
     &KyMoCA::GetInterstitial_show_min_level, 3, 1, 100},
    {"max_level_height_for_beginners", &KyMoGameKit::max_level_height_for_beginners,
     &KyMoCA::GetMaxLevelHeightForBeginners, 9, 4, 12},
    {"max_level_height", &KyMoGameKit::max_level_height, &KyMoCA::GetMaxLevelHeight, 12, 4, 12},
    {"beginner_level_threshold", &KyMoGameKit::beginner_level_threshold, &KyMoCA::GetBeginnerLevelThreshold,
     15, 5, 50},
};

// These bounds and the probe offsets of 0.25 and 0.5 are exact in binary, so the values next to a
// bound carry no rounding error.
const FloatSetting kFloatSettings[] = {
    {"skip_wall_button_appear_delay", &KyMoGameKit::skip_wall_button_appear_delay,
     &KyMoCA::GetSkipWallButtonAppearDelay, 20.0f, 0.0f, 100.0f},
    {"android_rate_popup_close_delay", &KyMoGameKit::android_rate_popup_close_delay,
     &KyMoCA::GetAndroidRatePopupCloseDelay, 2.0f, 0.0f, 10.0f},
};

TEST_F(KyMoCATest, DefaultsWithNoConfigurationLoaded) {
  for (const IntSetting& s : kIntSettings) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.get(), s.fallback);
  }
  for (const FloatSetting& s : kFloatSettings) {
    SCOPED_TRACE(s.name);
    EXPECT_FLOAT_EQ(s.get(), s.fallback);
  }
}

// Expected values are written out here instead of being taken from the tables. Several tell
// clamping apart from falling back to the default: a max_level_height of 2 is served as 4, the
// nearest bound, and not as its default 12.
TEST_F(KyMoCATest, OutOfRangeSettingsAreClamped) {
  struct IntCase {
    int KyMoGameKit::*field;
    int (*get)();
    int loaded, served;
  };
  const IntCase ints[] = {
      {&KyMoGameKit::interstitial_show_min_level, &KyMoCA::GetInterstitial_show_min_level, 0, 1},
      {&KyMoGameKit::beginner_level_threshold, &KyMoCA::GetBeginnerLevelThreshold, 60, 50},
      {&KyMoGameKit::max_level_height, &KyMoCA::GetMaxLevelHeight, 2, 4},
      {&KyMoGameKit::roller_type, &KyMoCA::GetRollerType, 0, 1},
      {&KyMoGameKit::roller_type, &KyMoCA::GetRollerType, 9, 4},
      {&KyMoGameKit::sound_enabled, &KyMoCA::GetSoundEnabled, 5, 1},
  };
  for (const IntCase& c : ints) {
    SCOPED_TRACE(testing::Message() << "loaded " << c.loaded);
    load(c.field, c.loaded);
    EXPECT_EQ(c.get(), c.served);
  }

  struct FloatCase {
    float KyMoGameKit::*field;
    float (*get)();
    float loaded, served;
  };
  const FloatCase floats[] = {
      {&KyMoGameKit::skip_wall_button_appear_delay, &KyMoCA::GetSkipWallButtonAppearDelay, -3.0f, 0.0f},
      {&KyMoGameKit::android_rate_popup_close_delay, &KyMoCA::GetAndroidRatePopupCloseDelay, 25.0f, 10.0f},
  };
  for (const FloatCase& c : floats) {
    SCOPED_TRACE(testing::Message() << "loaded " << c.loaded);
    load(c.field, c.loaded);
    EXPECT_FLOAT_EQ(c.get(), c.served);
  }
}

// Around both ends of every range: outside is pinned to the bound, inside passes unchanged.
TEST_F(KyMoCATest, EveryAccessorHoldsItsInclusiveRange) {
  for (const IntSetting& s : kIntSettings) {
    // For roller_type, 1 to 4, this is 1 + 3 / 2 = 2. The probes then load -999, 0, 1, 2, 2, 3, 4,
    // 5 and 1004 and expect 1, 1, 1, 2, 2, 3, 4, 4 and 4.
    const int mid = s.lo + (s.hi - s.lo) / 2;
    const std::pair<int, int> probes[] = {
        {s.lo - 1000, s.lo},  {s.lo - 1, s.lo}, {s.lo, s.lo},     {s.lo + 1, s.lo + 1}, {mid, mid},
        {s.hi - 1, s.hi - 1}, {s.hi, s.hi},     {s.hi + 1, s.hi}, {s.hi + 1000, s.hi},
    };
    for (const auto& [loaded, served] : probes) {
      SCOPED_TRACE(testing::Message() << s.name << " loaded " << loaded);
      load(s.field, loaded);
      EXPECT_EQ(s.get(), served);
    }
  }
  for (const FloatSetting& s : kFloatSettings) {
    const float mid = (s.lo + s.hi) / 2;
    const std::pair<float, float> probes[] = {
        {s.lo - 1000.0f, s.lo},
        {s.lo - 0.5f, s.lo},
        {s.lo, s.lo},
        {s.lo + 0.25f, s.lo + 0.25f},
        {mid, mid},
        {s.hi - 0.25f, s.hi - 0.25f},
        {s.hi, s.hi},
        {s.hi + 0.5f, s.hi},
        {s.hi + 1000.0f, s.hi},
    };
    for (const auto& [loaded, served] : probes) {
      SCOPED_TRACE(testing::Message() << s.name << " loaded " << loaded);
      load(s.field, loaded);
      EXPECT_FLOAT_EQ(s.get(), served);
    }
  }
}

// The check of a new configuration agrees with the accessors: a setting is named exactly when
// it would be served other than loaded.
TEST_F(KyMoCATest, SettingsOutOfRangeNameWhatTheAccessorsWouldClamp) {
  EXPECT_TRUE(KyMoCA::SettingsOutOfRange(KyMoGameKit{}).empty()) << "the defaults are in range";
  // Generic so that it serves rows of both tables. The other fields stay at their defaults, which
  // are in range, so the list can hold the probed name or nothing.
  auto probe = [](const auto& s, auto loaded) {
    SCOPED_TRACE(testing::Message() << s.name << " loaded " << loaded);
    load(s.field, loaded);
    // The expectation comes from the accessor itself, so this test proves agreement and leaves the
    // bounds to the range test. A roller_type of 5 is served as 4 and must be named; 4 is served
    // as 4 and must not be. Exact comparison works for floats too, since values in range pass
    // unchanged.
    const bool clamped = s.get() != loaded;
    EXPECT_EQ(KyMoCA::SettingsOutOfRange(KyKit::gameConfig()),
              clamped ? std::vector<std::string>{s.name} : std::vector<std::string>{});
  };
  for (const IntSetting& s : kIntSettings)
    for (const int loaded : {s.lo - 1, s.lo, s.hi, s.hi + 1}) probe(s, loaded);
  for (const FloatSetting& s : kFloatSettings)
    for (const float loaded : {s.lo - 0.5f, s.lo, s.hi, s.hi + 0.5f}) probe(s, loaded);
}

TEST_F(KyMoCATest, HolderServesThePlacedRecordUntilReset) {
  // Compares addresses: gameConfig() must refer into the record in force and not to a copy that
  // could fall out of step.
  EXPECT_EQ(&KyKit::gameConfig(), &KyKit::remoteConfig().game_settings);
  EXPECT_EQ(KyKit::remoteConfig(), UlmaroInternal::RemoteConfig{});

  UlmaroInternal::RemoteConfig loaded;
  // Fields outside game_settings are set as well, so the comparison below shows that the whole
  // record is kept. It is passed without a move because it is still needed for that comparison.
  loaded.runtime.segment = 4;
  loaded.ads_places = {{"video", "interstitial", "on", "local"}};
  loaded.game_settings.roller_type = 3;
  KyKit::setRemoteConfig(loaded);
  EXPECT_EQ(KyKit::remoteConfig(), loaded);
  EXPECT_EQ(KyKit::gameConfig().roller_type, 3);
  EXPECT_EQ(KyMoCA::GetRollerType(), 3);

  KyKit::resetRemoteConfig();
  EXPECT_EQ(KyKit::remoteConfig(), UlmaroInternal::RemoteConfig{});
  // Back to the default 1 from the loaded 3, so the accessor reads the record at each call and
  // holds on to no earlier value.
  EXPECT_EQ(KyMoCA::GetRollerType(), 1);
}

}  // namespace
