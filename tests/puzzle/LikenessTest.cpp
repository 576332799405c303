// Walls that look alike: mirrored, moved over, a few cells apart, or carrying the same fixtures;
// and walls of one house that are one puzzle under a symmetry of the grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/Likeness.h"
#include "puzzle/Resemblance.h"

namespace {

using puzzle::Layout;

// Parses rows given top first. A bad drawing is reported with EXPECT, since gtest's ASSERT macros
// only work in functions returning void, and an empty Layout comes back so that the caller can go
// on.
Layout grid(const std::vector<std::string>& rows) {
  std::string error;
  const auto l = Layout::parse(rows, &error);
  EXPECT_TRUE(l.has_value()) << error;
  return l.value_or(Layout{});
}

// One pair of walls and what compareLayouts must say of it. In the table, identical and shifted
// each go with repeats but never with each other: a wall that fits where it stands has no shift.
struct LikenessCase {
  const char* name;
  std::vector<std::string> a, b;
  // identical needs the start to match too, if need be after mirroring; repeats is content with
  // the same blocked cells, in place or moved over. The start alone can decide mirrored: .###.
  // reads the same both ways, yet it is mirrored to bring S from one corner to the other.
  bool comparable, identical, repeats, shifted, mirrored;
  // Counted in place, mirrored or not, before any shift. So movedOverByOne expects 4, not 0: #....
  // against .#... differs in two cells, and ##... against .##.. in two more.
  int differing;
};

// 4 x 5 walls, top row first; 20 cells, so 3 differing cells are 15 %.
const std::vector<LikenessCase> kCases = {
    {"theSameWall",
     {".....", ".##..", ".....", "S...."},
     {".....", ".##..", ".....", "S...."},
     true,
     true,
     true,
     false,
     false,
     0},
    {"mirroredWithItsStart",
     {".....", ".##..", ".....", "S...."},
     {".....", "..##.", ".....", "....S"},
     true,
     true,
     true,
     false,
     true,
     0},
    {"sameCellsOtherStartRepeatsButIsNotIdentical",
     {".....", ".##..", ".....", "S...."},
     {".....", ".##..", ".....", "..S.."},
     true,
     false,
     true,
     false,
     false,
     0},
    {"movedOverByOne",
     {".....", "#....", "##...", "S...."},
     {".....", ".#...", ".##..", "S...."},
     true,
     false,
     true,
     true,
     false,
     4},
    {"movedUpAndMirrored",
     {".....", ".#...", ".##..", "S...."},
     {"...#.", "..##.", ".....", "S...."},
     true,
     false,
     true,
     true,
     true,
     4},
    {"anotherShapeIsNoShift",
     {".....", ".##..", ".....", "S...."},
     {".....", ".#...", ".#...", "S...."},
     true,
     false,
     false,
     false,
     false,
     2},
    {"fartherApart",
     {"#....", "#....", ".....", "S..##"},
     {".....", "..#..", "..#..", "S...."},
     true,
     false,
     false,
     false,
     false,
     6},
    {"symmetricWallMirrorsToMeetTheStart",
     {".....", ".###.", ".....", "S...."},
     {".....", ".###.", ".....", "....S"},
     true,
     true,
     true,
     false,
     true,
     0},
    {"otherSizeIsNotCompared", {"....", "S..."}, {".....", "S...."}, false, false, false, false, false, 0},
};

TEST(LikenessTest, TableOfSmallWalls) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Layout a = grid(c.a), b = grid(c.b);
    const puzzle::Likeness l = puzzle::compareLayouts(a, b);
    EXPECT_EQ(l.comparable, c.comparable);
    EXPECT_EQ(l.identical(), c.identical);
    EXPECT_EQ(l.repeats(), c.repeats);
    EXPECT_EQ(l.shifted, c.shifted);
    // For walls of different sizes the table's mirrored and differing values are placeholders that
    // nothing checks.
    if (!c.comparable) {
      EXPECT_FALSE(l.alike());
      continue;
    }
    EXPECT_EQ(l.mirrored, c.mirrored);
    EXPECT_EQ(l.differingCells, c.differing);
    // The divisor is fixed, so each comparable row of the table must have 20 cells; 4 differing
    // cells give 0.2.
    EXPECT_DOUBLE_EQ(l.differingShare, c.differing / 20.0);
    // The measure does not depend on which wall comes first.
    const puzzle::Likeness back = puzzle::compareLayouts(b, a);
    // Only what holds both ways is compared. A shift is left out, as it would point the other way.
    EXPECT_EQ(back.differingCells, l.differingCells);
    EXPECT_EQ(back.repeats(), l.repeats());
    EXPECT_EQ(back.identical(), l.identical());
  }
}

// The blocked pair lies at x 3 and 4 in b and at 1 and 2 in a, hence -2. It lies one row higher in
// a, and shiftZ is +1, so z grows upwards although rows are written top first. Mirrored, b would
// fit with +1 in x, so the -2 also pins the unmirrored reading.
TEST(LikenessTest, ShiftCarriesTheSecondWallOntoTheFirst) {
  const Layout a = grid({".....", ".##..", ".....", "S...."});
  const Layout b = grid({".....", ".....", "...##", "S...."});
  const puzzle::Likeness l = puzzle::compareLayouts(a, b);
  ASSERT_TRUE(l.shifted);
  EXPECT_EQ(l.shiftX, -2);
  EXPECT_EQ(l.shiftZ, 1);
}

// Alike below 15 % of the cells: 2 of 20 differ is alike, 3 of 20 is not.
TEST(LikenessTest, AlikeFromTheShareOfDifferingCells) {
  const Layout a = grid({"#....", ".....", ".....", "S...."});
  const Layout two = grid({".#...", ".....", ".....", "S...."});
  const Layout three = grid({".#...", "....#", ".....", "S...."});
  const puzzle::Likeness near = puzzle::compareLayouts(a, two);
  EXPECT_TRUE(near.shifted);  // one blocked cell moved is a shift as well
  EXPECT_TRUE(near.alike());
  const puzzle::Likeness apart = puzzle::compareLayouts(a, three);
  // Mirroring the second wall gives 3 as well. One blocked cell against two can't be a shift, so
  // only the share is left to judge by.
  EXPECT_EQ(apart.differingCells, 3);
  EXPECT_FALSE(apart.repeats());
  EXPECT_FALSE(apart.alike());
  // The limit can be passed in: a share of 0.15 lies below 0.2.
  EXPECT_TRUE(apart.alike(0.2));
}

// The two grids differ, so a match can come from the names alone. Order is free but counts matter,
// and two empty lists are no match.
TEST(LikenessTest, SameFixturesCountsEachKind) {
  const Layout a = grid({".....", ".##..", ".....", "S...."});
  const Layout b = grid({"##...", ".....", "...##", "S...."});
  struct Case {
    std::vector<std::string> fa, fb;
    bool same;
  };
  const std::vector<Case> cases = {
      {{"Window_2x1", "AirCon_2x1"}, {"AirCon_2x1", "Window_2x1"}, true},
      {{"Window_2x1", "AirCon_2x1"}, {"Window_2x1", "Window_2x1"}, false},
      {{"Window_1x1"}, {"Window_1x1", "Window_1x1"}, false},
      {{}, {}, false},
  };
  for (const auto& c : cases) {
    const puzzle::Likeness l = puzzle::compareLayouts(a, b, c.fa, c.fb);
    EXPECT_EQ(l.sameFixtures, c.same) << c.fa.size() << " against " << c.fb.size();
    // Naming fixtures must leave the cell count as it was.
    EXPECT_EQ(l.differingCells, puzzle::compareLayouts(a, b).differingCells);
  }
}

// How near two walls of one house are: every symmetry of the grid, a move of at most one cell,
// and a narrower wall laid across a wider one.
struct ResemblanceCase {
  const char* what;
  std::vector<std::string> a, b;  // top row first
  // sameGrid asks for a symmetry alone and ignores the start; a wall that has to be moved over is
  // tooAlike without it.
  bool sameGrid, tooAlike;
  // Blocked cells still differing after the best symmetry and move. Beside a narrower wall the
  // missing column counts as blocked: a blocked column of four there costs 0, a free one 4.
  int differing;
};

TEST(Resemblance, EverySymmetryAndASmallMove) {
  const std::vector<ResemblanceCase> cases = {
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
  for (const ResemblanceCase& c : cases) {
    const puzzle::Resemblance r = puzzle::resemble(grid(c.a), grid(c.b));
    // Holds for the pairs of unequal width too; only the heights have to agree.
    EXPECT_TRUE(r.comparable) << c.what;
    EXPECT_EQ(r.sameGrid, c.sameGrid) << c.what << " (" << r.how << ")";
    // On 20 cells the line runs between 2 and 3: two differing cells are too alike, three are
    // enough.
    EXPECT_EQ(r.tooAlike(), c.tooAlike) << c.what << " (" << r.how << ")";
    EXPECT_EQ(r.differingCells, c.differing) << c.what << " (" << r.how << ")";
    // The measure does not care which wall comes first.
    const puzzle::Resemblance back = puzzle::resemble(grid(c.b), grid(c.a));
    EXPECT_EQ(back.differingCells, r.differingCells) << c.what;
  }
}

TEST(Resemblance, WallsOfOtherHeightsAreNotCompared) {
  EXPECT_FALSE(puzzle::resemble(grid({"....", "S..."}), grid({"....", "....", "S..."})).comparable);
}

TEST(Resemblance, FifteenPercentAndThreeCellsOnSmallWalls) {
  EXPECT_EQ(puzzle::Resemblance::leastApart(16), 3);
  // 15 % of 24 is 3.6, which would round up to 4; a wall this small asks for a flat three instead.
  EXPECT_EQ(puzzle::Resemblance::leastApart(24), 3);
  EXPECT_EQ(puzzle::Resemblance::leastApart(30), 5);  // 4.5 rounded up
  // Exactly 6.0, which rounding up must leave at 6.
  EXPECT_EQ(puzzle::Resemblance::leastApart(40), 6);
  // Rounding to the nearest would give 14, so this value pins rounding up.
  EXPECT_EQ(puzzle::Resemblance::leastApart(96), 15);  // 14.4
}

}  // namespace
