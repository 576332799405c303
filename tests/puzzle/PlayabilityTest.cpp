// Whether a wall can be finished by the game's rules (a start on a fixture allowed), against
// hand-worked walls and against a plain breadth-first search of every state.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "puzzle/Playability.h"

namespace {

using puzzle::Layout;
using puzzle::Playability;

// Rows top first: '#' blocked, '.' free, 'S' a free start, 'B' a start on a blocked cell.
Layout wall(const std::vector<std::string>& rows) {
  // The fields are filled in directly, with no validation: rows must not be empty, and each row
  // must be at least as long as the first, which sets the width. Without an 'S' or 'B' the start
  // keeps the Layout's default.
  Layout l;
  l.height = static_cast<int>(rows.size());
  l.width = static_cast<int>(rows[0].size());
  l.blocked.assign(static_cast<std::size_t>(l.width * l.height), 0);
  for (int r = 0; r < l.height; ++r)
    for (int x = 0; x < l.width; ++x) {
      const char c = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)];
      // Rows are listed from the top but z counts from the bottom. In {"B.", "#."} the 'B' in row
      // 0 gets z = 1 and the '#' below it gets z = 0.
      const int z = l.height - 1 - r;
      if (c == '#' || c == 'B') l.blocked[static_cast<std::size_t>(l.index(x, z))] = 1;
      if (c == 'S' || c == 'B') l.startX = x, l.startZ = z;
    }
  return l;
}

// Fewest swipes to paint every free cell, found over (cell, painted cells) states with nothing
// merged; -1 when no state paints them all.
int bruteFewest(const Layout& l) {
  using State = std::pair<int, std::uint32_t>;
  // One bit per cell in 32 bits, so this search takes walls of at most 32 cells.
  std::uint32_t full = 0;
  for (int i = 0; i < l.width * l.height; ++i)
    if (!l.blocked[static_cast<std::size_t>(i)]) full |= 1u << i;
  const int start = l.index(l.startX, l.startZ);
  // A blocked start adds no bit. The finish test compares for equality with a mask of free cells
  // only, so a bit for the fixture would keep every state from matching. The start must lie on the
  // wall, as its index is used unchecked.
  const State first{start, l.blocked[static_cast<std::size_t>(start)] ? 0u : 1u << start};
  std::map<State, int> depth{{first, 0}};
  std::deque<State> open{first};
  while (!open.empty()) {
    const State s = open.front();
    open.pop_front();
    // States leave the queue in order of depth, so the first fully painted one has the fewest
    // swipes. A wall with nothing left to paint at the start answers 0 here.
    if (s.second == full) return depth[s];
    const int dxs[4] = {1, -1, 0, 0}, dzs[4] = {0, 0, 1, -1};
    for (int m = 0; m < 4; ++m) {
      int x = s.first % l.width, z = s.first / l.width;
      std::uint32_t painted = s.second;
      bool moved = false;
      // Only the next cell is tested, never the one the painter stands on, so it can leave a
      // blocked start but not slide back onto it. That is why "..B.." is unfinishable: whichever
      // half it enters, the other is cut off. The edge must count as blocked for the loop to end.
      while (!l.isBlocked(x + dxs[m], z + dzs[m])) {
        x += dxs[m], z += dzs[m], moved = true;
        painted |= 1u << l.index(x, z);
      }
      const State n{l.index(x, z), painted};
      // A state already seen keeps its first depth, which is the smallest, and is not queued
      // again, so the search ends. The same cell with more paint is a new state.
      if (moved && depth.emplace(n, depth[s] + 1).second) open.push_back(n);
    }
  }
  return -1;
}

TEST(Playability, HandWorkedWalls) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    Playability::Verdict verdict;
    int swipes;  // when finishable
  };
  using V = Playability::Verdict;
  const Case cases[] = {
      {"open row from its end", {"S.."}, V::Finishable, 1},
      {"only the start free", {"#S#"}, V::Finishable, 0},
      {"a tile behind a fixture", {"S#."}, V::Unfinishable, 0},
      {"start on a fixture, one slide out", {"B.."}, V::Finishable, 1},
      {"start on a fixture, nothing free", {"#B#"}, V::Finishable, 0},
      {"start on a fixture between two halves", {"..B.."}, V::Unfinishable, 0},
      {"start on a fixture, then round a corner", {"B.", "#."}, V::Finishable, 2},
      {"start on a fixture, walled in", {"#B#", "###"}, V::Finishable, 0},
      {"start on a fixture, free tiles out of reach", {"#B#", "#.#"}, V::Finishable, 1},
      {"start on a fixture, stuck beside a free tile", {"B#."}, V::Unfinishable, 0},
  };
  for (const auto& c : cases) {
    const Playability p = puzzle::judgePlayability(wall(c.rows), 100000);
    EXPECT_EQ(p.verdict, c.verdict) << c.what;
    // The swipe count is compared for finishable walls only, so the 0 in the unfinishable rows is
    // just a filler. Those must give a reason instead.
    if (c.verdict == V::Finishable) {
      EXPECT_EQ(p.fewestSwipes, c.swipes) << c.what;
    } else {
      EXPECT_FALSE(p.why.empty()) << c.what;
    }
  }
}

TEST(Playability, StartOffTheWallCannotBeFinished) {
  Layout l = wall({"S.."});
  // The wall is 3 wide, so valid x runs from 0 to 2.
  l.startX = 5;
  EXPECT_TRUE(puzzle::judgePlayability(l, 1000).unfinishable());
}

TEST(Playability, AgreesWithEveryStateSearchOnRandomSmallWalls) {
  std::mt19937 rng(20261224);
  int blockedStarts = 0, unfinishable = 0;
  for (int round = 0; round < 600; ++round) {
    Layout l;
    // Sides run from 2 to 4, at most 16 cells, which fits the 32-bit masks of bruteFewest. Taking
    // remainders of the raw generator gives the same walls on every platform.
    l.width = 2 + static_cast<int>(rng() % 3);
    l.height = 2 + static_cast<int>(rng() % 3);
    l.blocked.resize(static_cast<std::size_t>(l.width * l.height));
    for (auto& b : l.blocked) b = rng() % 4 == 0 ? 1 : 0;
    // The start is drawn without looking at the blocked cells, so it lands on a fixture in some
    // rounds.
    l.startX = static_cast<int>(rng() % static_cast<unsigned>(l.width));
    l.startZ = static_cast<int>(rng() % static_cast<unsigned>(l.height));
    blockedStarts += l.isBlocked(l.startX, l.startZ) ? 1 : 0;
    const int expected = bruteFewest(l);
    unfinishable += expected < 0 ? 1 : 0;
    const Playability p = puzzle::judgePlayability(l, 100000);
    // Draws the wall top row first with the same letters wall() reads, so a failing one can be
    // copied into the hand-worked table.
    std::string shown;
    for (int z = l.height - 1; z >= 0; --z) {
      for (int x = 0; x < l.width; ++x)
        shown += (x == l.startX && z == l.startZ) ? (l.isBlocked(x, z) ? 'B' : 'S')
                 : l.isBlocked(x, z)              ? '#'
                                                  : '.';
      shown += '\n';
    }
    if (expected < 0) {
      EXPECT_TRUE(p.unfinishable()) << shown;
    } else {
      ASSERT_TRUE(p.finishable()) << shown;
      EXPECT_EQ(p.fewestSwipes, expected) << shown;
    }
  }
  // The sample must hold both kinds of start and both answers, or it proves little.
  EXPECT_GT(blockedStarts, 50);
  EXPECT_GT(unfinishable, 50);
}

}  // namespace
