// A wall's par: the catalogue's from its par table, any other wall's from the playable-wall check,
// and none for a wall that cannot be finished.
#include <gtest/gtest.h>

#include "level/PlayableWalls.h"
#include "level/WallPar.h"
#include "puzzle/Sim.h"
#include "support/BoardFixture.h"

namespace {

class WallParTest : public testsupport::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    writeWall("Ring", {"S..", ".#.", "..."});       // four swipes round the pillar
    writeWall("Cut", {"S#.", "###", "..."});        // cannot be finished
    writeWall("Listed", {"S...", ".##.", "...."});  // in the table below
    // The table is taken as it stands (wallcheck proves the real one): a number no search would
    // give shows which answered.
    writeContent("Walls/par.json", R"({"Walls/Test/Listed": {"par": 9, "solution": ""},
                                       "Walls/Test/Other": {"par": 4, "solution": "RDLU"}})");
  }
};

TEST_F(WallParTest, TableFirstThenTheWallCheck) {
  EXPECT_EQ(level::wallPar("Walls/Test/Ring"), 4) << "not in the table: solved at assembly";
  EXPECT_EQ(level::wallPar("Walls/Test/Cut"), std::nullopt) << "an unfinishable wall has no par";
  EXPECT_EQ(level::wallPar("Walls/Test/Listed"), 9);
  EXPECT_TRUE(level::wallSolution("Walls/Test/Listed").empty());
  EXPECT_EQ(level::wallSolution("Walls/Test/Other"),
            (std::vector<puzzle::Move>{puzzle::Move::Right, puzzle::Move::Down, puzzle::Move::Left,
                                       puzzle::Move::Up}));
  EXPECT_TRUE(level::wallSolution("Walls/Test/Ring").empty());
}

// A wall the game did not ship keeps the solution its check found, so its tips start from one.
TEST_F(WallParTest, TheCheckKeepsAFewestSwipeSolution) {
  writeWall(
      "OnAFixture", {"S..", ".#.", "..."},  // the ring, its start on a fixture
      nlohmann::json::array({{{"name", "Block"},
                              {"position", {0, 0, 2}},
                              {"components", {{{"type", "KyHomeObject"}, {"size_x", 1}, {"size_y", 1}}}}}}));
  for (const char* name : {"Ring", "OnAFixture"}) {
    SCOPED_TRACE(name);
    const level::WallCheck& check = level::checkWall(std::string("Walls/Test/") + name);
    ASSERT_TRUE(check.playable);
    ASSERT_TRUE(check.fewestSwipes);
    EXPECT_EQ(static_cast<int>(check.solution.size()), *check.fewestSwipes);
    auto& b = *makeWall(name, false).board;
    puzzle::WallState state = b.state();
    state.paint(state.x(), state.z());  // the painter's cell, as it shows (none on a fixture)
    for (puzzle::Move m : check.solution) ASSERT_TRUE(state.apply(m));
    EXPECT_EQ(state.unpaintedCount(), 0) << "the moves finish the wall";
  }
  EXPECT_TRUE(level::checkWall("Walls/Test/Cut").solution.empty());
}

}  // namespace
