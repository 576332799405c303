// The move tip against a plain search of every state: from random reachable positions of small
// walls, the tipped move must start a fewest-swipe finish.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "puzzle/MoveTip.h"
#include "puzzle/Playability.h"
#include "puzzle/StopGraph.h"
#include "puzzle/WallState.h"

namespace {

using puzzle::Layout;
using puzzle::Move;
using puzzle::MoveTip;

struct Pos {
  int cell = 0;
  std::uint64_t painted = 0;
  bool operator<(const Pos& o) const { return cell != o.cell ? cell < o.cell : painted < o.painted; }
};

std::uint64_t freeMask(const Layout& l) {
  std::uint64_t m = 0;
  for (int i = 0; i < l.width * l.height; ++i)
    if (!l.blocked[static_cast<std::size_t>(i)]) m |= std::uint64_t{1} << i;
  return m;
}

// One slide on the grid itself; false when the painter cannot leave that way.
bool step(const Layout& l, const Pos& from, Move m, Pos& to) {
  to = from;
  const int n = puzzle::slideFrom(
      from.cell % l.width, from.cell / l.width, m, [&](int x, int z) { return l.isBlocked(x, z); },
      [&](int x, int z) {
        to.cell = l.index(x, z);
        to.painted |= std::uint64_t{1} << to.cell;
      });
  return n > 0;
}

// Fewest swipes from a position to a fully painted wall, breadth first; -1 when there is none.
int bruteFewest(const Layout& l, const Pos& start) {
  const std::uint64_t full = freeMask(l);
  if ((start.painted & full) == full) return 0;
  std::map<Pos, int> seen{{start, 0}};
  std::vector<Pos> queue{start};
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const int d = seen[queue[i]];
    for (Move m : puzzle::kMoves) {
      Pos next;
      if (!step(l, queue[i], m, next) || seen.count(next)) continue;
      if ((next.painted & full) == full) return d + 1;
      seen.emplace(next, d + 1);
      queue.push_back(next);
    }
  }
  return -1;
}

Layout randomWall(std::mt19937& rng) {
  std::uniform_int_distribution<int> side(3, 5), percent(0, 99);
  Layout l;
  l.width = side(rng);
  l.height = side(rng);
  l.blocked.assign(static_cast<std::size_t>(l.width * l.height), 0);
  for (auto& b : l.blocked) b = percent(rng) < 22 ? 1 : 0;
  const int start = std::uniform_int_distribution<int>(0, l.width * l.height - 1)(rng);
  l.blocked[static_cast<std::size_t>(start)] = 0;
  l.startX = start % l.width;
  l.startZ = start / l.width;
  return l;
}

puzzle::Tiles tilesOf(std::uint64_t mask) {
  puzzle::Tiles t;
  for (int i = 0; i < 64; ++i)
    if (mask >> i & 1) t.set(static_cast<std::size_t>(i));
  return t;
}

TEST(MoveTip, LiesOnAFewestSwipeFinishFromRandomReachablePositions) {
  std::mt19937 rng(20261224);
  int checked = 0, walls = 0;
  while (checked < 1000) {
    const Layout l = randomWall(rng);
    Pos start{l.index(l.startX, l.startZ), std::uint64_t{1} << l.index(l.startX, l.startZ)};
    if (bruteFewest(l, start) < 2) continue;  // unfinishable or trivial walls say little
    ++walls;
    for (int sample = 0; sample < 8; ++sample) {
      // A random walk of a few swipes: a position a player can reach.
      Pos p = start;
      const int walk = std::uniform_int_distribution<int>(0, 5)(rng);
      for (int k = 0; k < walk; ++k) {
        Pos next;
        if (step(l, p, puzzle::kMoves[std::uniform_int_distribution<int>(0, 3)(rng)], next)) p = next;
      }
      const int fewest = bruteFewest(l, p);
      const MoveTip tip = puzzle::moveTip(l, p.cell % l.width, p.cell / l.width, tilesOf(p.painted));
      const std::string where = "wall\n" + [&] {
        std::string s;
        for (const auto& r : l.rows()) s += r + "\n";
        return s;
      }() + "painter at cell " + std::to_string(p.cell);
      if (fewest < 0) {
        EXPECT_EQ(tip.kind, MoveTip::Kind::None) << where;
        EXPECT_FALSE(tip.move) << where;
      } else if (fewest == 0) {
        EXPECT_EQ(tip.kind, MoveTip::Kind::Finished) << where;
      } else {
        ASSERT_EQ(tip.kind, MoveTip::Kind::Fewest) << where;
        ASSERT_TRUE(tip.move) << where;
        EXPECT_EQ(tip.swipesLeft, fewest) << where;
        Pos after;
        ASSERT_TRUE(step(l, p, *tip.move, after)) << where;
        EXPECT_EQ(bruteFewest(l, after), fewest - 1) << where << " tipped " << puzzle::moveName(*tip.move);
      }
      ++checked;
    }
  }
  EXPECT_GT(walls, 50);
}

// A painter resting on a fixture (a start on a blocked cell) leaves it with its first slide and
// never comes back: following tips alone from there finishes in the fewest swipes.
TEST(MoveTip, OffAFixtureFollowingTipsFinishesInTheFewestSwipes) {
  std::mt19937 rng(7);
  int walls = 0;
  for (int attempt = 0; attempt < 4000 && walls < 100; ++attempt) {
    Layout l = randomWall(rng);
    const int startCell = l.index(l.startX, l.startZ);
    l.blocked[static_cast<std::size_t>(startCell)] = 1;
    const Pos start{startCell, 0};
    const int fewest = bruteFewest(l, start);
    if (fewest < 2) continue;
    ++walls;
    EXPECT_EQ(puzzle::judgePlayability(l, 100000).fewestSwipes, fewest);
    Pos p = start;
    int swipes = 0;
    const std::uint64_t full = freeMask(l);
    while ((p.painted & full) != full && swipes <= fewest) {
      const MoveTip t = puzzle::moveTip(l, p.cell % l.width, p.cell / l.width, tilesOf(p.painted));
      ASSERT_EQ(t.kind, MoveTip::Kind::Fewest);
      Pos next;
      ASSERT_TRUE(step(l, p, *t.move, next));
      p = next;
      ++swipes;
    }
    EXPECT_EQ(swipes, fewest);
  }
  EXPECT_GT(walls, 20);
}

TEST(MoveTip, BoundHitFallsBackToAMoveThatStillFinishes) {
  // One state allowed: the search cannot settle, so the tip only promises a finish.
  const Layout l = *Layout::parse({"S..", ".#.", "..."});
  const MoveTip tip = puzzle::moveTip(l, l.startX, l.startZ, puzzle::Tiles{}, 1);
  ASSERT_EQ(tip.kind, MoveTip::Kind::Finishing);
  ASSERT_TRUE(tip.move);
  Pos p{l.index(l.startX, l.startZ), std::uint64_t{1} << l.index(l.startX, l.startZ)}, after;
  ASSERT_TRUE(step(l, p, *tip.move, after));
  EXPECT_GE(bruteFewest(l, after), 0);
}

// With the bound hit on walls whose stop graph has several components (where a wrong slide can
// strand the painter), the tip still names a move, and following such moves alone finishes the
// wall: never "no tip" while the wall can be finished.
TEST(MoveTip, BoundHitOnWallsWithDeadEndsStillLeadsToAFinish) {
  std::mt19937 rng(3232);
  int walls = 0, positions = 0, fellBack = 0;
  for (int attempt = 0; attempt < 20000 && walls < 150; ++attempt) {
    const Layout l = randomWall(rng);
    const puzzle::StopGraph graph = puzzle::buildStopGraph(l);
    if (puzzle::condense(graph).count < 2) continue;
    const Pos start{l.index(l.startX, l.startZ), std::uint64_t{1} << l.index(l.startX, l.startZ)};
    if (bruteFewest(l, start) < 2) continue;
    ++walls;
    const std::uint64_t full = freeMask(l);
    // From a few positions a player can reach that can still be finished, tips alone.
    for (int sample = 0; sample < 4; ++sample) {
      Pos p = start;
      for (int k = std::uniform_int_distribution<int>(0, 4)(rng); k > 0; --k) {
        Pos next;
        if (step(l, p, puzzle::kMoves[std::uniform_int_distribution<int>(0, 3)(rng)], next) &&
            bruteFewest(l, next) > 0)
          p = next;
      }
      ++positions;
      std::string where = "wall\n";
      for (const auto& r : l.rows()) where += r + "\n";
      where += "painter at cell " + std::to_string(p.cell);
      const int most = 4 * std::popcount(full);
      int swipes = 0;
      for (; (p.painted & full) != full && swipes < most; ++swipes) {
        const MoveTip t = puzzle::moveTip(l, p.cell % l.width, p.cell / l.width, tilesOf(p.painted), 1);
        // Near the end one state may be search enough: then the move is a fewest-swipe one.
        ASSERT_TRUE(t.kind == MoveTip::Kind::Finishing || t.kind == MoveTip::Kind::Fewest) << where;
        ASSERT_TRUE(t.move) << where;
        Pos next;
        ASSERT_TRUE(step(l, p, *t.move, next)) << where;
        const int left = bruteFewest(l, next);
        ASSERT_GE(left, 0) << where << " tipped " << puzzle::moveName(*t.move);
        if (t.kind == MoveTip::Kind::Fewest) {
          EXPECT_EQ(left, t.swipesLeft - 1) << where;
        }
        fellBack += t.kind == MoveTip::Kind::Finishing ? 1 : 0;
        p = next;
      }
      EXPECT_EQ(p.painted & full, full) << where << " after " << swipes << " tipped swipes";
    }
  }
  EXPECT_GT(walls, 100);
  EXPECT_GT(positions, 400);
  EXPECT_GT(fellBack, 1000);
}

// However the searches share the work (the plain one alone, or after it the quick look for a short
// finish and the one with exact bounds below it, or the quick look cut short), the tip is a
// fewest-swipe move on walls small enough to search every state of, off a fixture too.
TEST(MoveTip, EveryWayOfSearchingGivesAFewestSwipeMove) {
  struct Way {
    const char* name;
    puzzle::TipBudget budget;
  };
  const Way ways[] = {
      {"plain search alone", {puzzle::kTipStates, 0, 0}},
      {"exact bounds after a plain search of one state", {1, puzzle::kTipDeepStates, 0}},
      {"quick look, then exact bounds below its finish",
       {1, puzzle::kTipDeepStates, puzzle::kTipAheadStates}},
      {"quick look cut short, then exact bounds", {1, puzzle::kTipDeepStates, 2}},
  };
  std::mt19937 rng(3233);
  int checked = 0;
  for (int attempt = 0; attempt < 5000 && checked < 400; ++attempt) {
    Layout l = randomWall(rng);
    const bool onFixture = attempt % 4 == 0;
    const int startCell = l.index(l.startX, l.startZ);
    if (onFixture) l.blocked[static_cast<std::size_t>(startCell)] = 1;
    Pos p{startCell, onFixture ? 0 : std::uint64_t{1} << startCell};
    for (int k = onFixture ? 0 : std::uniform_int_distribution<int>(0, 3)(rng); k > 0; --k) {
      Pos next;
      if (step(l, p, puzzle::kMoves[std::uniform_int_distribution<int>(0, 3)(rng)], next)) p = next;
    }
    const int fewest = bruteFewest(l, p);
    if (fewest < 3) continue;
    ++checked;
    std::string where = "wall\n";
    for (const auto& r : l.rows()) where += r + "\n";
    where += "painter at cell " + std::to_string(p.cell);
    for (const Way& way : ways) {
      const MoveTip t =
          puzzle::moveTip(l, p.cell % l.width, p.cell / l.width, tilesOf(p.painted), way.budget);
      ASSERT_EQ(t.kind, MoveTip::Kind::Fewest) << way.name << "\n" << where;
      EXPECT_EQ(t.swipesLeft, fewest) << way.name << "\n" << where;
      Pos after;
      ASSERT_TRUE(step(l, p, *t.move, after)) << way.name << "\n" << where;
      EXPECT_EQ(bruteFewest(l, after), fewest - 1) << way.name << "\n" << where;
    }
  }
  EXPECT_GE(checked, 400);
}

}  // namespace
