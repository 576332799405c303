// The tip on walls harder than the catalogue's: where the plain search hits its bound and the
// old tip fell back to a move that only finishes, the search with exact bounds still settles,
// and its answers agree with a plain search given room enough.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "puzzle/MoveTip.h"
#include "puzzle/Search.h"
#include "puzzle/WallState.h"

namespace {

using puzzle::Layout;
using puzzle::MoveTip;

// A 10x10 wall of scattered one-cell fixtures: from its start the plain search needs more than
// kTipStates states.
const Layout& hardWall() {
  static const Layout l = *Layout::parse({
      ".##....#..",
      "..........",
      "#.........",
      ".......#.#",
      "...#......",
      "...#...#..",
      "#......S..",
      "..........",
      "..........",
      "....#.....",
  });
  return l;
}

struct At {
  int x = 0, z = 0;
  puzzle::Tiles painted;
};

At startOf(const Layout& l) {
  At a{l.startX, l.startZ, {}};
  a.painted.set(static_cast<std::size_t>(l.index(l.startX, l.startZ)));
  return a;
}

At after(const Layout& l, const At& from, puzzle::Move m) {
  At a = from;
  for (int c : puzzle::slideCells(l, from.x, from.z, m)) {
    a.painted.set(static_cast<std::size_t>(c));
    a.x = c % l.width, a.z = c / l.width;
  }
  return a;
}

// The fewest swipes left by the plain search alone (no exact bounds), with room to settle.
int plainFewest(const Layout& l, const At& at) {
  Layout from = l;
  from.startX = at.x, from.startZ = at.z;
  puzzle::Options o;
  o.maxStates = 6'000'000;
  o.rateFirstMoves = false;
  const puzzle::Solution s = puzzle::fewestSwipesFrom(puzzle::buildStopGraph(from), 0, at.painted, o);
  return s.solved() ? s.moves : -1;
}

TEST(ExactTip, SettlesAWallWhereThePlainBoundFellBackToAMoveThatIsNotFewest) {
  const Layout& l = hardWall();
  const At start = startOf(l);
  const int fewest = plainFewest(l, start);
  ASSERT_EQ(fewest, 34);

  // As the tip was: the plain search alone hits its bound, and the move it falls back to finishes
  // the wall but not in the fewest swipes.
  const MoveTip old = puzzle::moveTip(l, start.x, start.z, start.painted, puzzle::kTipStates);
  ASSERT_EQ(old.kind, MoveTip::Kind::Finishing);
  ASSERT_TRUE(old.move);
  EXPECT_GT(plainFewest(l, after(l, start, *old.move)), fewest - 1);

  // With the second search: a fewest-swipe move, and the count with it.
  const puzzle::TipBudget budget{puzzle::kTipStates, puzzle::kTipDeepStates};
  const MoveTip tip = puzzle::moveTip(l, start.x, start.z, start.painted, budget);
  ASSERT_EQ(tip.kind, MoveTip::Kind::Fewest);
  ASSERT_TRUE(tip.move);
  EXPECT_EQ(tip.swipesLeft, fewest);
  EXPECT_EQ(plainFewest(l, after(l, start, *tip.move)), fewest - 1);

  // Over frames: the same answer, after more than one slice, with a whole finish to follow.
  puzzle::TipSearch search(l, start.x, start.z, start.painted, nullptr, budget);
  int slices = 1;
  while (!search.think(puzzle::kTipStepsPerFrame)) ++slices;
  EXPECT_GT(slices, 1);
  EXPECT_EQ(search.tip().move, tip.move);
  EXPECT_EQ(search.tip().swipesLeft, fewest);
  ASSERT_EQ(static_cast<int>(search.solution().size()), fewest);
  At walk = start;
  for (puzzle::Move m : search.solution()) walk = after(l, walk, m);
  for (int c = 0; c < l.width * l.height; ++c) {
    if (!l.blocked[static_cast<std::size_t>(c)]) {
      EXPECT_TRUE(walk.painted.test(static_cast<std::size_t>(c))) << c;
    }
  }
}

// With room for too few states to find a fewest-swipe finish with exact bounds, the quick looks
// still settle the tip: their finish is proved the fewest by a search for a shorter one, which
// needs far fewer states. Without them the tip is not yet proven, though its move finishes.
TEST(ExactTip, QuickLooksProveAFinishTheSearchAloneCannotFind) {
  const Layout& l = hardWall();
  const At start = startOf(l);
  const int fewest = plainFewest(l, start);
  ASSERT_EQ(fewest, 34);
  const struct {
    const char* name;
    std::size_t looks;
    MoveTip::Kind kind;
  } cases[] = {
      {"exact bounds alone", 0, MoveTip::Kind::Finishing},
      {"quick looks first", puzzle::kTipAheadStates, MoveTip::Kind::Fewest},
  };
  for (const auto& c : cases) {
    const MoveTip tip =
        puzzle::moveTip(l, start.x, start.z, start.painted, {puzzle::kTipStates, 20000, c.looks});
    ASSERT_EQ(tip.kind, c.kind) << c.name;
    ASSERT_TRUE(tip.move) << c.name;
    const int left = plainFewest(l, after(l, start, *tip.move));
    if (c.kind == MoveTip::Kind::Fewest) {
      EXPECT_EQ(tip.swipesLeft, fewest) << c.name;
      EXPECT_EQ(left, fewest - 1) << c.name;
    } else {
      EXPECT_GT(left, 0) << c.name << ": the move still finishes";
    }
  }
}

// The exact bounds never overestimate: on random small walls, from the start and a few swipes
// in, the search with them finds the same fewest swipes as without.
TEST(ExactTip, ExactBoundsChangeNoAnswer) {
  std::mt19937 rng(3203);
  int compared = 0;
  for (int attempt = 0; attempt < 3000 && compared < 300; ++attempt) {
    Layout l;
    l.width = std::uniform_int_distribution<int>(3, 7)(rng);
    l.height = std::uniform_int_distribution<int>(3, 7)(rng);
    l.blocked.assign(static_cast<std::size_t>(l.width * l.height), 0);
    for (auto& b : l.blocked) b = std::uniform_int_distribution<int>(0, 99)(rng) < 25 ? 1 : 0;
    const int s = std::uniform_int_distribution<int>(0, l.width * l.height - 1)(rng);
    l.blocked[static_cast<std::size_t>(s)] = 0;
    l.startX = s % l.width, l.startZ = s / l.width;
    At at = startOf(l);
    for (int k = std::uniform_int_distribution<int>(0, 3)(rng); k > 0; --k)
      at = after(l, at, puzzle::kMoves[std::uniform_int_distribution<int>(0, 3)(rng)]);
    Layout from = l;
    from.startX = at.x, from.startZ = at.z;
    const puzzle::StopGraph graph = puzzle::buildStopGraph(from);
    puzzle::Options plain;
    plain.rateFirstMoves = false;
    puzzle::Options exact = plain;
    exact.patterns = 2;
    exact.patternGoals = std::uniform_int_distribution<int>(4, 16)(rng);
    const puzzle::Solution a = puzzle::fewestSwipesFrom(graph, 0, at.painted, plain);
    const puzzle::Solution b = puzzle::fewestSwipesFrom(graph, 0, at.painted, exact);
    ASSERT_NE(a.status, puzzle::Solution::Status::Unknown);
    std::string rows;
    for (const auto& r : from.rows()) rows += r + "\n";
    EXPECT_EQ(b.status, a.status) << rows;
    EXPECT_EQ(b.moves, a.moves) << rows;
    if (b.solved()) {
      EXPECT_EQ(static_cast<int>(b.path.size()), b.moves) << rows;
    }
    compared += a.solved() && a.moves > 2 ? 1 : 0;
  }
  EXPECT_GE(compared, 300);
}

}  // namespace
