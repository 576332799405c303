// A wall's par: the catalogue's from its par table, any other wall's from the playable-wall check,
// and none for a wall that cannot be finished.
#include <gtest/gtest.h>

#include "level/WallPar.h"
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

}  // namespace
