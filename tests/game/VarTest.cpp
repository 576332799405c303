#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "base/Var.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "support/EngineFixture.h"

namespace {
using testsupport::EngineTest;

// Read before any test body runs: what a fresh launch holds, whatever the tests do later.
const bool kSeenMenuAtLaunch = Var::did_see_main_menu;
const int kInterstitialCountAtLaunch = Var::interstitial_show_count;
const int kGameoverCountAtLaunch = Var::gameover_count_before_interstial;

// A level-list shaped record whose defaults are not all empty, so a record of defaults is
// told apart from one that was partly filled or left blank.
struct House {
  int level = 0;
  std::vector<std::string> walls;
  template <class V>
  void fields(V& v) {
    v("level", level);
    v("walls", walls);
  }
  bool operator==(const House&) const = default;
};

struct Houses {
  std::string name = "built-in";
  int version = 3;
  bool enabled = true;
  float scale = 1.5f;
  std::vector<House> houses{House{7, {"Walls/4x4/1"}}};
  template <class V>
  void fields(V& v) {
    v("name", name);
    v("version", version);
    v("enabled", enabled);
    v("scale", scale);
    v("houses", houses);
  }
  bool operator==(const Houses&) const = default;
};

using VarTest = EngineTest;

TEST_F(VarTest, LevelDefaultsToOneAndIsStoredUnderLevel) {
  EXPECT_FALSE(eng().prefs().hasKey("level"));
  EXPECT_EQ(Var::getLevel(), 1);

  Var::setLevel(5);
  EXPECT_EQ(Var::getLevel(), 5);
  EXPECT_EQ(eng().prefs().getInt("level", 0), 5);

  // Written by someone else under the same key: getLevel reads the store, not a cache.
  eng().prefs().setInt("level", 42);
  EXPECT_EQ(Var::getLevel(), 42);
}

TEST_F(VarTest, LevelSurvivesRelaunch) {
  Var::setLevel(5);
  Var::setLevel(6);
  makeEngine();
  EXPECT_EQ(Var::getLevel(), 6);
}

TEST_F(VarTest, PreferenceKeysFollowSlotOrder) {
  for (int slot = 1; slot <= 4; ++slot) {
    EXPECT_EQ(std::string(Var::Pref::walls[slot - 1]), "wall_" + std::to_string(slot));
    EXPECT_EQ(std::string(Var::Pref::previous_walls[slot - 1]), "previous_wall_" + std::to_string(slot));
  }
}

TEST_F(VarTest, PlatformChecks) {
  struct Case {
    engine::RuntimePlatform platform;
    bool mobile, android, ios;
  };
  const Case cases[] = {
      {engine::RuntimePlatform::Android, true, true, false},
      {engine::RuntimePlatform::Desktop, false, false, false},
      {engine::RuntimePlatform::IPhone, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::platformName(c.platform));
    // Both a launch on the platform and a switch of the live engine must be seen.
    makeEngine(c.platform);
    EXPECT_EQ(Var::IsMobile(), c.mobile);
    EXPECT_EQ(Var::IsAndroid(), c.android);
    EXPECT_EQ(Var::IsIos(), c.ios);
    EXPECT_FALSE(Var::IsAndroid() && Var::IsIos());

    eng().input().setPlatform(engine::RuntimePlatform::Desktop);
    EXPECT_FALSE(Var::IsMobile());
    eng().input().setPlatform(c.platform);
    EXPECT_EQ(Var::IsMobile(), c.mobile);
  }
}

TEST_F(VarTest, StaticsStartClearedAtLaunch) {
  static_assert(std::is_same_v<decltype(Var::did_see_main_menu), bool>);
  static_assert(std::is_same_v<decltype(Var::interstitial_show_count), int>);
  static_assert(std::is_same_v<decltype(Var::gameover_count_before_interstial), int>);
  EXPECT_FALSE(kSeenMenuAtLaunch);
  EXPECT_EQ(kInterstitialCountAtLaunch, 0);
  EXPECT_EQ(kGameoverCountAtLaunch, 0);
}

TEST_F(VarTest, ParseJsonGivesNoRecordForNoText) {
  EXPECT_EQ(Var::ParseJson<Houses>(""), std::nullopt);
  EXPECT_EQ(Var::ParseJson<Houses>(std::string()), std::nullopt);
  EXPECT_EQ(Var::ParseJson<Houses>(nullptr), std::nullopt);
  const char* none = nullptr;
  EXPECT_EQ(Var::ParseJson<Houses>(none), std::nullopt);
}

TEST_F(VarTest, ParseJsonTurnsBadTextIntoDefaultsSilently) {
  const Houses defaults = engine::json::fromText<Houses>("{}");
  const char* texts[] = {
      "{",
      "[1]",
      "{\"houses\":5}",
      "not json",
      // Fields that map before the bad one must not leak into the result.
      "{\"name\":\"changed\",\"version\":9,\"houses\":[{\"level\":\"two\"}]}",
      "{\"version\":1.5}",
      "\"text\"",
  };
  engine::Log::clear();
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const std::optional<Houses> parsed = Var::ParseJson<Houses>(std::string(text));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, defaults);
    EXPECT_EQ(Var::ParseJson<Houses>(text), parsed);
  }
  EXPECT_TRUE(engine::Log::peek().empty());
}

TEST_F(VarTest, ParseJsonMapsValidText) {
  const auto parsed = Var::ParseJson<Houses>(
      R"({"version":4,"unknown":{"a":[1,2]},"houses":[{"level":2,"walls":["Walls/4x5/12","Walls/4x4/filled/1"]},{"level":3}]})");
  ASSERT_TRUE(parsed.has_value());
  Houses expected;
  expected.version = 4;
  expected.houses = {House{2, {"Walls/4x5/12", "Walls/4x4/filled/1"}}, House{3, {}}};
  EXPECT_EQ(*parsed, expected);

  // The empty object is a record, not "no record".
  EXPECT_EQ(Var::ParseJson<Houses>("{}"), Houses{});
}

}  // namespace
