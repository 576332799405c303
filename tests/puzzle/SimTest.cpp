// The simulator plays moves as the game does.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "puzzle/Sim.h"

namespace {

using puzzle::Layout;
using puzzle::Move;

// Plays lists of moves on small walls and checks where the painter ends, how many moves counted
// and what got painted. Each table row is parsed, played in one go and compared with its expected
// end state, then the painted cells are recounted one by one. A separate test follows the cells of
// the last slide through a move that fails.
struct SimCase {
  const char* name;
  std::vector<std::string> rows;
  std::vector<Move> moves;
  int moved;    // moves that moved the painter
  int x, z;     // where it ends
  int painted;  // tiles painted at the end
  bool done;
};

// In upIsTowardsTheTopRow the painter goes from (0, 0) up to (0, 1) and right to (1, 1), then Down
// meets the blocked (1, 0): two moves count and all 3 free tiles are painted.
const std::vector<SimCase> kCases = {
    {"startIsPainted", {"S.."}, {}, 0, 0, 0, 1, false},
    {"slidesToTheWall", {"S.."}, {Move::Right}, 1, 2, 0, 3, true},
    {"failedMoveChangesNothing", {"S..", "###"}, {Move::Left, Move::Down, Move::Up}, 0, 0, 1, 1, false},
    {"stopsBeforeBlockedCell", {"S.#."}, {Move::Right, Move::Right}, 1, 1, 0, 2, false},
    {"upIsTowardsTheTopRow", {"..", "S#"}, {Move::Up, Move::Right, Move::Down}, 2, 1, 1, 3, true},
    {"repaintingCountsOnce",
     {"S..", ".##"},
     {Move::Right, Move::Left, Move::Down, Move::Up},
     4,
     0,
     1,
     4,
     true},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of SimCase.
void PrintTo(const SimCase& c, std::ostream* os) { *os << c.name; }

class SimTable : public ::testing::TestWithParam<SimCase> {};

TEST_P(SimTable, PlaysMoves) {
  const SimCase& c = GetParam();
  auto l = Layout::parse(c.rows);
  ASSERT_TRUE(l);
  puzzle::Sim sim(*l);
  EXPECT_EQ(sim.apply(c.moves), c.moved);
  EXPECT_EQ(sim.moves(), c.moved);
  EXPECT_EQ(sim.x(), c.x);
  EXPECT_EQ(sim.z(), c.z);
  EXPECT_EQ(sim.paintedCount(), c.painted);
  EXPECT_EQ(sim.done(), c.done);
  EXPECT_TRUE(sim.isPainted(l->startX, l->startZ));
  // The recount ties the simulator's running total to its per-cell answers.
  int count = 0;
  for (int z = 0; z < l->height; ++z)
    for (int x = 0; x < l->width; ++x) {
      count += sim.isPainted(x, z) ? 1 : 0;
      if (l->isBlocked(x, z)) {
        EXPECT_FALSE(sim.isPainted(x, z));
      }
    }
  EXPECT_EQ(count, c.painted);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Solver, SimTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SolverSim, LastSlideListsCellsInOrderAndSurvivesAFailedMove) {
  auto l = Layout::parse({"...", "S.#"});
  ASSERT_TRUE(l);
  puzzle::Sim sim(*l);
  ASSERT_TRUE(sim.apply(Move::Up));
  ASSERT_TRUE(sim.apply(Move::Right));
  // The slide starts at (0, 1), and that cell is not listed, only those entered.
  EXPECT_EQ(sim.lastSlide(), (std::vector<int>{l->index(1, 1), l->index(2, 1)}));
  EXPECT_FALSE(sim.apply(Move::Up));
  EXPECT_EQ(sim.lastSlide().size(), 2u);
  EXPECT_EQ(sim.x(), 2);
  EXPECT_EQ(sim.z(), 1);
  EXPECT_EQ(sim.freeCount(), 5);
  EXPECT_EQ(sim.paintedCount(), 4);
}

}  // namespace
