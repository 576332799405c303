// The editor's verdict against the solver's full analysis, and on small walls whose faults are
// worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "puzzle/Solver.h"
#include "puzzle/WallVerdict.h"
#include "support/CatalogueDrafts.h"

namespace {

using puzzle::Layout;

Layout parse(const std::vector<std::string>& rows) {
  std::string error;
  auto l = Layout::parse(rows, &error);
  EXPECT_TRUE(l.has_value()) << error;
  return l.value_or(Layout{});
}

TEST(WallVerdict, AgreesWithTheSolverOnTheCatalogue) {
  puzzle::Options options;
  options.rateFirstMoves = false;
  int checked = 0;
  for (const auto& c : testsupport::catalogueDrafts()) {
    if (++checked % 4 != 0) continue;  // a quarter of the catalogue, spread over every size
    const Layout l = c.draft.layout();
    const puzzle::Report r = puzzle::analyse(l, options);
    const puzzle::WallVerdict v = puzzle::judgeWall(l, options.maxStates);
    EXPECT_EQ(v.paintable, r.paintable) << c.path;
    EXPECT_EQ(v.deadEnd, r.hasDeadEnd) << c.path;
    EXPECT_EQ(v.fewestSwipes, r.fewestSwipes) << c.path;
    EXPECT_TRUE(v.unreachable.empty()) << c.path;
    EXPECT_TRUE(v.shareable()) << c.path;
  }
}

// The verdict a slice at a time is the verdict at once, however small the slices; what the
// editor shows at once is already right before the search has taken a step.
TEST(WallVerdict, InSlicesIsTheVerdictAtOnce) {
  int checked = 0;
  for (const auto& c : testsupport::catalogueDrafts()) {
    if (++checked % 9 != 0) continue;
    const Layout l = c.draft.layout();
    const puzzle::WallVerdict whole = puzzle::judgeWall(l, 200'000);
    for (std::size_t slice : {std::size_t{1}, std::size_t{37}, std::size_t{5000}}) {
      puzzle::WallJudge judge(l, 200'000);
      const puzzle::WallVerdict& early = judge.verdict();
      EXPECT_EQ(early.paintable, whole.paintable) << c.path;
      EXPECT_EQ(early.unreachable, whole.unreachable) << c.path;
      EXPECT_EQ(early.deadEnd, whole.deadEnd) << c.path;
      EXPECT_EQ(early.searching, whole.paintable) << c.path;
      int calls = 0;
      while (!judge.think(slice)) ASSERT_LT(++calls, 10'000'000) << c.path;
      if (slice == 1 && whole.searchStates > 100) {
        EXPECT_GT(calls, 10) << c.path << ": the search took no slices";
      }
      const puzzle::WallVerdict& v = judge.verdict();
      EXPECT_FALSE(v.searching);
      EXPECT_EQ(v.fewestSwipes, whole.fewestSwipes) << c.path;
      EXPECT_EQ(v.solution, whole.solution) << c.path;
      EXPECT_EQ(v.searchStates, whole.searchStates) << c.path;
      EXPECT_EQ(v.atMostSwipes, whole.atMostSwipes) << c.path;
    }
  }
  // A budget too small for the wall: sliced or not, the same longest walk is offered.
  const Layout big = testsupport::catalogueDrafts().back().draft.layout();
  const puzzle::WallVerdict whole = puzzle::judgeWall(big, 50);
  puzzle::WallJudge judge(big, 50);
  while (!judge.think(3)) {
  }
  EXPECT_EQ(judge.verdict().fewestSwipes, whole.fewestSwipes);
  EXPECT_EQ(judge.verdict().atMostSwipes, whole.atMostSwipes);
  EXPECT_EQ(judge.verdict().atLeastSwipes, whole.atLeastSwipes);
}

TEST(WallVerdict, MarksTilesNoSlideReaches) {
  // The bottom row and the right column are all a walk can enter: the two top-left tiles sit
  // beside the right column's slide and above the blocks, never entered.
  const auto v = puzzle::judgeWall(parse({"..#.", "###.", "S..."}), 100000);
  EXPECT_FALSE(v.paintable);
  EXPECT_FALSE(v.shareable());
  EXPECT_EQ(v.unreachable, (std::vector<int>{8, 9}));
}

TEST(WallVerdict, NamesAPositionThatTraps) {
  // Paintable, but some first moves lose a tile for good (found by a plain search of every state).
  const Layout l = parse({"#...", ".#.#", "S..#"});
  const auto v = puzzle::judgeWall(l, 100000);
  EXPECT_TRUE(v.paintable);
  ASSERT_TRUE(v.deadEnd);
  ASSERT_GE(v.trapCell, 0);
  ASSERT_GE(v.trapMissedCell, 0);
  // Standing on the trap, the missed tile is out of reach of every walk.
  Layout fromTrap = l;
  fromTrap.startX = v.trapCell % l.width;
  fromTrap.startZ = v.trapCell / l.width;
  const auto after = puzzle::judgeWall(fromTrap, 100000);
  EXPECT_NE(std::find(after.unreachable.begin(), after.unreachable.end(), v.trapMissedCell),
            after.unreachable.end());
}

TEST(WallVerdict, SaysAtMostWhenTheBudgetRunsOut) {
  // The biggest walls of the catalogue take many states; a budget of a few stops the search.
  int checked = 0;
  for (const auto& c : testsupport::catalogueDrafts()) {
    if (c.path.rfind("Walls/10x10/", 0) != 0) continue;
    const Layout l = c.draft.layout();
    const auto full = puzzle::judgeWall(l, 1'000'000);
    ASSERT_TRUE(full.fewestSwipes) << c.path;
    const auto cut = puzzle::judgeWall(l, 5);
    EXPECT_FALSE(cut.fewestSwipes) << c.path;
    ASSERT_TRUE(cut.atMostSwipes) << c.path;
    EXPECT_GE(*cut.atMostSwipes, *full.fewestSwipes) << c.path;
    EXPECT_LE(cut.atLeastSwipes, *full.fewestSwipes) << c.path;
    ++checked;
  }
  EXPECT_GT(checked, 5);
}

}  // namespace
