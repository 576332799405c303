// How near two walls of one house are: every symmetry of the grid, a move of at most one cell,
// and a narrower wall laid across a wider one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/Resemblance.h"

namespace {

using puzzle::Layout;

// A failed parse is recorded with the parser's message, and the test goes on with an empty Layout
// rather than reading an optional that holds nothing.
Layout grid(const std::vector<std::string>& rows) {
  std::string error;
  const auto l = Layout::parse(rows, &error);
  EXPECT_TRUE(l.has_value()) << error;
  return l.value_or(Layout{});
}

struct Case {
  const char* what;
  std::vector<std::string> a, b;  // top row first
  bool sameGrid, tooAlike;
  // Counted at the best fit of the two walls, so it can be 0 while sameGrid is false: a move of
  // one cell brings every block into place, yet the grids are not equal.
  int differing;
};

TEST(Resemblance, EverySymmetryAndASmallMove) {
  // The start counts as a free cell and its place is ignored. On 20 cells, 2 differing is too
  // alike and 3 is not. A column the narrower wall lacks is taken as blocked: four free cells
  // there give 4 differing, four blocked ones give 0.
  const std::vector<Case> cases = {
      {"the same grid, another start",
       {"#...", "....", "..#.", "S..."},
       {"#...", "....", "..#.", "..S."},
       true,
       true,
       0},
      {"a square turned a quarter",
       {"##..", "....", "....", "S..."},
       {"...#", "...#", "....", "S..."},
       true,
       true,
       0},
      {"a square on its diagonal",
       {"#...", "#...", "....", "S..."},
       {"....", "....", "....", "##.S"},
       true,
       true,
       0},
      {"a rectangle mirrored up-down",
       {"#....", ".....", "..##.", "S...."},
       {"S....", "..##.", ".....", "#...."},
       true,
       true,
       0},
      {"a rectangle turned half round",
       {"#....", ".....", "..##.", "S...."},
       {"....S", ".##..", ".....", "....#"},
       true,
       true,
       0},
      {"moved over by one cell",
       {".....", "#....", "##...", "S...."},
       {".....", ".#...", ".##..", "S...."},
       false,
       true,
       0},
      {"two cells apart on 20 cells",
       {"#....", ".....", "..##.", "S...."},
       {"#....", ".....", "...#.", "S.#.."},
       false,
       true,
       2},
      // Three cells more than the first: no symmetry or move brings it nearer than that.
      {"three cells apart on 20 cells",
       {"#....", ".....", "..##.", "S...."},
       {"#...#", "....#", "..##.", "S...#"},
       false,
       false,
       3},
      {"a narrower wall with a blocked column beside it",
       {"...#", "#..#", "...#", "S..#"},
       {"...", "#..", "...", "S.."},
       true,
       true,
       0},
      {"a narrower wall with a free column beside it",
       {"....", "#...", "....", "S..."},
       {"...", "#..", "...", "S.."},
       false,
       false,
       4},
  };
  for (const Case& c : cases) {
    const puzzle::Resemblance r = puzzle::resemble(grid(c.a), grid(c.b));
    EXPECT_TRUE(r.comparable) << c.what;
    EXPECT_EQ(r.sameGrid, c.sameGrid) << c.what << " (" << r.how << ")";
    EXPECT_EQ(r.tooAlike(), c.tooAlike) << c.what << " (" << r.how << ")";
    EXPECT_EQ(r.differingCells, c.differing) << c.what << " (" << r.how << ")";
    // The measure does not care which wall comes first.
    const puzzle::Resemblance back = puzzle::resemble(grid(c.b), grid(c.a));
    // Of the results, only the count is checked both ways round; with unequal widths the narrower
    // wall comes first here.
    EXPECT_EQ(back.differingCells, r.differingCells) << c.what;
  }
}

// Both walls are four wide, with two rows against three: a missing row rules the pair out, where a
// missing column does not.
TEST(Resemblance, WallsOfOtherHeightsAreNotCompared) {
  EXPECT_FALSE(puzzle::resemble(grid({"....", "S..."}), grid({"....", "....", "S..."})).comparable);
}

// The argument is a number of cells. 15% of 16 is 2.4, rounded up to 3, but 15% of 24 is 3.6 and
// still gives 3, so the small-wall figure applies there.
TEST(Resemblance, FifteenPercentAndThreeCellsOnSmallWalls) {
  EXPECT_EQ(puzzle::Resemblance::leastApart(16), 3);
  EXPECT_EQ(puzzle::Resemblance::leastApart(24), 3);
  EXPECT_EQ(puzzle::Resemblance::leastApart(30), 5);  // 4.5 rounded up
  EXPECT_EQ(puzzle::Resemblance::leastApart(40), 6);
  EXPECT_EQ(puzzle::Resemblance::leastApart(96), 15);  // 14.4
}

}  // namespace
