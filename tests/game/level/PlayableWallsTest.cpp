// Walls the game did not ship (the remote level list, a saved house) are played only when they
// build a wall layout that can be finished from its start.
#include <gtest/gtest.h>

#include "base/Var.h"
#include "engine/prefs/Prefs.h"
#include "game/KyGameManager.h"
#include "kit/KyKit.h"
#include "level/PlayableWalls.h"
#include "support/BoardFixture.h"

namespace {

// Writes small walls under Walls/Test as rows of text, then judges them one path at a time through
// checkWall or four at a time through a KyGameManager. S marks the start, and each refused wall
// has one reason why it cannot be played.
class PlayableWallsTest : public testsupport::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    KyKit::resetRemoteConfig();
    writeWall("Open", {"S..", ".#.", "..."});
    writeWall("Behind", {"S#.", "...", "##."});       // (2,2) only from below: fine
    // The start is walled in on both sides, so no swipe leaves it.
    writeWall("Unreachable", {"S#.", "###", "..."});  // the right column's top is cut off
    writeWall("NoStart", {"...", "..."});
    // The start marker under a fixture: the painter leaves it and never comes back.
    writeWall("StartOnFixtureOk", {"S..", "###"}, block(0, 1));
    writeWall("StartOnFixtureTrapped", {"..S..", "#####"}, block(2, 1));
  }
  void TearDown() override {
    KyKit::resetRemoteConfig();
    BoardTest::TearDown();
  }
  // x counts columns from the left and z counts rows from the bottom. In StartOnFixtureTrapped the
  // S is third in the upper of two rows, so block(2, 1) covers it.
  static nlohmann::json block(int x, int z) {
    return nlohmann::json::array(
        {{{"name", "Block"},
          {"position", {x, 0, z}},
          {"components", {{{"type", "KyHomeObject"}, {"size_x", 1}, {"size_y", 1}}}}}});
  }
  std::vector<std::string> houseFor(int level) {
    auto& o = world().createObject("GameManager");
    o.setActive(false);  // asked, never run
    // The object is switched off before this, so the manager is never attached to an active
    // object.
    auto& m = o.addComponent<KyGameManager>();
    m.level = level;
    return m.getHouseWalls();
  }
  void remoteList(const std::string& list) {
    UlmaroInternal::RemoteConfig c;
    c.game_settings.levels_from_launchcer = list;
    KyKit::setRemoteConfig(c);
  }
};

TEST_F(PlayableWallsTest, EachPathIsJudgedByTheGamesOwnRules) {
  struct Case {
    const char* path;
    bool playable;
    int swipes;              // when playable
    const char* refusalHas;  // when not
  };
  // Open takes 4 swipes round its ring: right, down, left, up. Behind takes down, right, up, down.
  // In StartOnFixtureTrapped the painter leaves to one side, and the covered start then keeps it
  // from the cells on the other.
  const Case cases[] = {
      {"Walls/Test/Open", true, 4, ""},
      {"Walls/Test/Behind", true, 4, ""},
      {"Walls/Test/StartOnFixtureOk", true, 1, ""},
      {"Walls/Test/Unreachable", false, 0, "cannot be finished"},
      {"Walls/Test/StartOnFixtureTrapped", false, 0, "cannot be finished"},
      {"Walls/Test/NoStart", false, 0, "no start"},
      {"Tiles/Tile", false, 0, "is no wall layout"},
      {"Painter/Painter", false, 0, "is no wall layout"},
      {"Walls/Test/Missing", false, 0, "is no wall layout"},
      {"../../etc/passwd", false, 0, "is no wall layout"},
  };
  for (const auto& c : cases) {
    const level::WallCheck& check = level::checkWall(c.path);
    EXPECT_EQ(check.playable, c.playable) << c.path << ": " << check.why;
    // The swipe count is compared only for playable walls; for the rest the wording of the refusal
    // is checked.
    if (c.playable)
      EXPECT_EQ(check.fewestSwipes, c.swipes) << c.path;
    else
      EXPECT_NE(level::describeRefusal(check).find(c.refusalHas), std::string::npos)
          << c.path << ": " << level::describeRefusal(check);
  }
  // Judging builds nothing that stays: the walls are gone after the frame.
  frames(1);
  EXPECT_TRUE(world().findObjectsOfType<Ky_Wall_Manager>(true).empty());
}

TEST_F(PlayableWallsTest, ARemoteHouseWithAWallThatCannotBePlayedIsLeftOutWithOneLine) {
  // Open is named twice on purpose or not, a listed house may repeat a wall, unlike a drawn one.
  const std::vector<std::string> good = {"Walls/Test/Open", "Walls/Test/Behind",
                                         "Walls/Test/StartOnFixtureOk", "Walls/Test/Open"};
  for (const char* bad : {"Walls/Test/Unreachable", "Walls/Test/StartOnFixtureTrapped", "Walls/Test/NoStart",
                          "Tiles/Tile", "Painter/Painter"}) {
    // Two entries for the same level: the first has the bad path in its second slot, the other is
    // good. One bad wall must drop its whole entry without ending the search.
    remoteList(
        std::string(R"({"houses":[{"level":30,"walls":["Walls/Test/Open",")") + bad +
        R"(","Walls/Test/Behind","Walls/Test/Open"]},{"level":30,"walls":["Walls/Test/Open","Walls/Test/Behind","Walls/Test/StartOnFixtureOk","Walls/Test/Open"]}]})");
    engine::Log::clear();
    EXPECT_EQ(houseFor(30), good) << bad << ": the next entry for the level is taken";
    const auto lines = engine::Log::drain();
    ASSERT_EQ(lines.size(), 1u) << bad;
    EXPECT_NE(lines[0].text.find(bad), std::string::npos) << lines[0].text;
  }
}

TEST_F(PlayableWallsTest, ASavedHouseWithAWallThatCannotBePlayedIsDrawnAgain) {
  const std::vector<std::string> saved = {"Walls/Test/Open", "Walls/Test/Unreachable", "Walls/Test/Behind",
                                          "Walls/Test/Open"};
  // Three of the four walls can be played, so the second alone must make the saved house unusable.
  for (std::size_t k = 0; k < 4; ++k) eng().prefs().setString(Var::Pref::walls[k], saved[k]);
  engine::Log::clear();
  const std::vector<std::string> house = houseFor(30);
  EXPECT_NE(house, saved);
  bool named = false;
  // The new draw may log lines of its own, so this looks for one line naming the wall instead of
  // counting; once found, the flag stays set.
  for (const auto& line : engine::Log::drain())
    named =
        named || line.text.find("Saved wall 'Walls/Test/Unreachable' cannot be played") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
