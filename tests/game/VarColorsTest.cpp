/*
 * Checks the lookups that turn a level, a paint or a remote setting into a colour, an atlas offset
 * or a character. Tests that depend on the stored level or the remote config use the engine
 * fixture, while the fixed tables are checked without an engine. Out-of-range input is included in
 * most tables, since each lookup has its own answer for it.
 */
#include <gtest/gtest.h>

#include "base/Var.h"
#include "engine/prefs/Prefs.h"
#include "kit/KyKit.h"
#include "support/EngineFixture.h"

namespace {
using testsupport::EngineTest;

class VarColorsTest : public EngineTest {
 protected:
  void TearDown() override {
    // The config is set through static KyKit calls, so without this reset one test's roller
    // setting would carry over into the next.
    KyKit::resetRemoteConfig();
    EngineTest::TearDown();
  }
  void setRollerType(int value) {
    UlmaroInternal::RemoteConfig config;
    config.game_settings.roller_type = value;
    KyKit::setRemoteConfig(config);
  }
};

TEST_F(VarColorsTest, LevelPicksItsColourFromTheSequence) {
  // The six colours repeat, with purple at position 0: level 7 leaves remainder 1 and is red,
  // level 12 leaves 0 and is purple. Negative levels wrap as well: -1 lands on position 5, yellow,
  // although the C++ remainder of -1 by 6 is -1 and could not be used as an index.
  const std::pair<int, Var::WALL_PAINT> cases[] = {{1, Var::RED},      {2, Var::PINK},    {3, Var::GREEN},
                                                   {4, Var::BLUE},     {5, Var::YELLOW},  {6, Var::PURPLE},
                                                   {7, Var::RED},      {12, Var::PURPLE}, {13, Var::RED},
                                                   {600, Var::PURPLE}, {0, Var::PURPLE},  {-1, Var::YELLOW}};
  for (auto [level, colour] : cases) {
    Var::setLevel(level);
    EXPECT_EQ(Var::getEnviromentColor(), colour) << "level " << level;
  }
  // A fresh player is on level 1: red.
  eng().prefs().deleteKey("level");
  EXPECT_EQ(Var::getEnviromentColor(), Var::RED);
}

TEST(VarColors, PaintTableInUnitRange) {
  // Channels are listed from 0 to 255 and divided by 255 for the comparison, so 102 is expected as
  // 0.4. The value 9 is no listed paint and must give the fallback colour.
  const std::pair<Var::WALL_PAINT, glm::vec4> cases[] = {
      {Var::PINK, {248, 97, 169, 255}},
      {Var::BLUE, {72, 177, 241, 255}},
      {Var::RED, {255, 102, 96, 255}},
      {Var::PURPLE, {135, 111, 219, 255}},
      {Var::GREEN, {76, 188, 90, 255}},
      {Var::YELLOW, {248, 194, 72, 255}},
      {static_cast<Var::WALL_PAINT>(9), {255, 80, 80, 255}}};
  for (auto [type, c] : cases) {
    const glm::vec4 got = Var::getWallColor(type);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(got[i], c[i] / 255.f) << type;
    EXPECT_EQ(Var::getPainterColor(type), got);
  }
}

TEST(VarColors, AtlasOffsets) {
  // Offsets move in steps of 0.25 along a row: four paints fill the row at 0.75, and the fifth
  // starts again at x 0 in the row at 0.5. An unknown paint gives the zero offset.
  const std::pair<Var::WALL_PAINT, glm::vec2> cases[] = {{Var::PINK, {0, 0.75f}},
                                                         {Var::BLUE, {0.25f, 0.75f}},
                                                         {Var::RED, {0.5f, 0.75f}},
                                                         {Var::PURPLE, {0.75f, 0.75f}},
                                                         {Var::GREEN, {0, 0.5f}},
                                                         {Var::YELLOW, {0.25f, 0.5f}},
                                                         {static_cast<Var::WALL_PAINT>(-1), {0, 0}}};
  for (auto [type, offset] : cases) EXPECT_EQ(Var::getAtlasOffset(type), offset) << type;
}

TEST_F(VarColorsTest, CharacterFromTheRollerSetting) {
  // Settings outside 1 to 4 go to the nearest end: 0 gives the first character and 9 the last.
  const std::pair<int, Var::CHARACTER_TYPE> cases[] = {{1, Var::SPONGE}, {2, Var::ROLLER}, {3, Var::BUCKED},
                                                       {4, Var::BALL},   {0, Var::SPONGE}, {9, Var::BALL}};
  for (auto [setting, type] : cases) {
    setRollerType(setting);
    EXPECT_EQ(Var::getCurrentCharacterType(), type) << setting;
  }
  KyKit::resetRemoteConfig();
  EXPECT_EQ(Var::getCurrentCharacterType(), Var::SPONGE);
  EXPECT_STREQ(Var::getCharacterPath(Var::ROLLER), "Characters/Character_Roller");
  EXPECT_STREQ(Var::getCharacterPath(Var::BUCKED), "Characters/Character_Bucked");
}

// The sequence must be returned by value. If callers got the shared table, changing one entry
// would recolour levels everywhere.
TEST(VarColors, SequenceIsAFreshCopy) {
  auto a = Var::levelColorSequence();
  a[0] = Var::YELLOW;
  EXPECT_EQ(Var::levelColorSequence()[0], Var::PURPLE);
}

}  // namespace
