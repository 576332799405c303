// The wall solver against hand-worked layouts and against a plain search of every state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "puzzle/Sim.h"
#include "puzzle/Solver.h"

namespace {

using puzzle::Layout;
using puzzle::Move;

Layout parse(const std::vector<std::string>& rows) {
  std::string error;
  auto l = Layout::parse(rows, &error);
  EXPECT_TRUE(l.has_value()) << error;
  return l.value_or(Layout{});
}

std::string show(const Layout& l) {
  std::string s;
  for (const auto& r : l.rows()) s += r + "\n";
  return s;
}

// Every state the player can reach, found on the grid itself with one bit per cell and nothing
// merged, and how many swipes each state still needs.
struct Brute {
  static constexpr int kNever = -1;
  bool paintable = false;
  int fewest = kNever;
  bool deadEnd = false;
  int wrongFirstMoves = 0;
};

Brute bruteForce(const Layout& l) {
  using Key = std::pair<int, std::uint64_t>;
  const int cells = l.width * l.height;
  std::uint64_t full = 0;
  for (int i = 0; i < cells; ++i)
    if (!l.blocked[static_cast<std::size_t>(i)]) full |= std::uint64_t{1} << i;
  auto slide = [&](const Key& s, Move m, Key& out) {
    int x = s.first % l.width, z = s.first / l.width;
    const int dx = m == Move::Right ? 1 : m == Move::Left ? -1 : 0;
    const int dz = m == Move::Up ? 1 : m == Move::Down ? -1 : 0;
    std::uint64_t painted = s.second;
    bool moved = false;
    while (!l.isBlocked(x + dx, z + dz)) {
      x += dx, z += dz, moved = true;
      painted |= std::uint64_t{1} << l.index(x, z);
    }
    out = {l.index(x, z), painted};
    return moved;
  };
  std::map<Key, int> id;
  std::vector<Key> states;
  std::vector<std::vector<int>> next, prev;
  auto idOf = [&](const Key& k) {
    auto [it, fresh] = id.try_emplace(k, static_cast<int>(states.size()));
    if (fresh) states.push_back(k), next.emplace_back(), prev.emplace_back();
    return it->second;
  };
  const int start = l.index(l.startX, l.startZ);
  idOf({start, std::uint64_t{1} << start});
  for (std::size_t i = 0; i < states.size(); ++i)
    for (Move m : puzzle::kMoves) {
      Key k;
      if (!slide(states[i], m, k)) continue;
      const int j = idOf(k);
      next[i].push_back(j);
      prev[static_cast<std::size_t>(j)].push_back(static_cast<int>(i));
    }
  // Swipes to finish, backwards from every fully painted state.
  std::vector<int> toGo(states.size(), Brute::kNever), queue;
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].second == full) toGo[i] = 0, queue.push_back(static_cast<int>(i));
  for (std::size_t q = 0; q < queue.size(); ++q)
    for (int p : prev[static_cast<std::size_t>(queue[q])])
      if (toGo[static_cast<std::size_t>(p)] == Brute::kNever)
        toGo[static_cast<std::size_t>(p)] = toGo[static_cast<std::size_t>(queue[q])] + 1, queue.push_back(p);
  Brute b;
  b.fewest = toGo[0];
  b.paintable = b.fewest != Brute::kNever;
  b.deadEnd = std::count(toGo.begin(), toGo.end(), Brute::kNever) > 0;
  if (b.paintable)
    for (int j : next[0]) {
      const int after = toGo[static_cast<std::size_t>(j)];
      b.wrongFirstMoves += (after == Brute::kNever || after + 1 > b.fewest) ? 1 : 0;
    }
  return b;
}

Layout fromMask(int w, int h, std::uint32_t blockedMask, int start) {
  Layout l;
  l.width = w;
  l.height = h;
  l.blocked.resize(static_cast<std::size_t>(w * h));
  for (int i = 0; i < w * h; ++i)
    l.blocked[static_cast<std::size_t>(i)] = i < 32 && ((blockedMask >> i) & 1u);
  l.startX = start % w;
  l.startZ = start / w;
  return l;
}

// The solver's whole report against the plain search, and its solution replayed.
void checkAgainstBrute(const Layout& l) {
  SCOPED_TRACE(show(l));
  const puzzle::Report r = puzzle::analyse(l);
  const Brute b = bruteForce(l);
  ASSERT_FALSE(r.swipesUnknown);
  EXPECT_EQ(r.paintable, b.paintable);
  EXPECT_EQ(r.fewestSwipes.has_value(), r.paintable);
  EXPECT_EQ(r.fewestSwipes.value_or(Brute::kNever), b.fewest);
  EXPECT_EQ(r.hasDeadEnd, b.deadEnd);
  EXPECT_EQ(r.wrongFirstMoves, b.wrongFirstMoves);
  if (r.singleComponent) {
    EXPECT_EQ(r.hasDeadEnd, !r.paintable);
  }
  if (!r.fewestSwipes) {
    EXPECT_TRUE(r.solution.empty());
    return;
  }
  ASSERT_EQ(static_cast<int>(r.solution.size()), *r.fewestSwipes);
  puzzle::Sim sim(l);
  for (Move m : r.solution) {
    EXPECT_FALSE(sim.done());
    EXPECT_TRUE(sim.apply(m)) << puzzle::moveName(m);
  }
  EXPECT_TRUE(sim.done());
}

// ---------------------------------------------------------------------------------------------

struct HandCase {
  const char* name;
  std::vector<std::string> rows;
  bool paintable;
  int fewest;  // -1 when not paintable
  int stopCells;
  int components;
  bool deadEnd;
  int wrongFirstMoves;
};

const std::vector<HandCase> kHandCases = {
    // Only the four corners are stops and every slide runs along the rim: the middle stays bare.
    {"open4x4FromCorner", {"....", "....", "....", "S..."}, false, -1, 4, 1, true, 0},
    {"corridorFromEnd", {"S...."}, true, 1, 2, 1, false, 0},
    {"corridorFromMiddle", {"..S.."}, true, 2, 3, 2, false, 0},
    {"columnFromTop", {"S", ".", ".", "."}, true, 1, 2, 1, false, 0},
    {"onlyTheStart", {"###", "#S#", "###"}, true, 0, 1, 1, false, 0},
    {"lShapeRoundTrip", {"S..", ".##"}, true, 3, 3, 1, false, 0},
    // The free cell at the top right touches nothing free.
    {"sealedPocket", {"S.#.", "..##"}, false, -1, 4, 1, true, 0},
    // Left first drops into the row whose left end leads only into the bouncing left column; the
    // right end must be painted before that column is entered.
    {"oneWayTrap", {".###", "..S.", ".###"}, true, 4, 5, 3, true, 1},
    // Each end of the row leads into a column that never lets go: one column always stays bare.
    {"twoTrapsNoWay", {".###.", "..S..", ".###."}, false, -1, 7, 4, true, 0},
};

void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class HandMade : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandMade, KnownAnswers) {
  const HandCase& c = GetParam();
  const Layout l = parse(c.rows);
  const puzzle::Report r = puzzle::analyse(l);
  EXPECT_EQ(r.width, l.width);
  EXPECT_EQ(r.height, l.height);
  EXPECT_EQ(r.freeTiles + r.blockedTiles, l.width * l.height);
  EXPECT_EQ(r.freeTiles, l.freeCount());
  EXPECT_EQ(r.paintable, c.paintable);
  EXPECT_EQ(r.fewestSwipes.value_or(-1), c.fewest);
  EXPECT_EQ(r.stopCells, c.stopCells);
  EXPECT_EQ(r.components, c.components);
  EXPECT_EQ(r.singleComponent, c.components == 1);
  EXPECT_EQ(r.hasDeadEnd, c.deadEnd);
  EXPECT_EQ(r.wrongFirstMoves, c.wrongFirstMoves);
  EXPECT_TRUE(r.error.empty());
  checkAgainstBrute(l);
}

INSTANTIATE_TEST_SUITE_P(Solver, HandMade, ::testing::ValuesIn(kHandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SolverStopGraph, TrapLayoutStopsSlidesAndComponents) {
  const Layout l = parse({".###", "..S.", ".###"});
  const puzzle::StopGraph g = puzzle::buildStopGraph(l);
  ASSERT_EQ(g.size(), 5);
  EXPECT_EQ(g.cells[0], l.index(2, 1));
  // The start: left to the row's end, right one step, up and down blocked.
  const puzzle::Slide& left = g.slide(0, Move::Left);
  ASSERT_TRUE(left.valid());
  EXPECT_EQ(g.cells[static_cast<std::size_t>(left.to)], l.index(0, 1));
  puzzle::Tiles want;
  for (int x = 0; x <= 2; ++x) want.set(static_cast<std::size_t>(l.index(x, 1)));
  EXPECT_EQ(left.tiles, want);
  EXPECT_TRUE(g.slide(0, Move::Right).valid());
  EXPECT_FALSE(g.slide(0, Move::Up).valid());
  EXPECT_FALSE(g.slide(0, Move::Down).valid());
  // The column's ends only bounce between each other, passing the row's end.
  const int top = g.stopOfCell[static_cast<std::size_t>(l.index(0, 2))];
  ASSERT_GE(top, 0);
  const puzzle::Slide& down = g.slide(top, Move::Down);
  EXPECT_EQ(g.cells[static_cast<std::size_t>(down.to)], l.index(0, 0));
  EXPECT_EQ(down.tiles.count(), 3u);

  const puzzle::Components c = puzzle::condense(g);
  ASSERT_EQ(c.count, 3);
  EXPECT_EQ(c.of[0], 0);
  EXPECT_EQ(c.of[static_cast<std::size_t>(left.to)],
            c.of[static_cast<std::size_t>(g.slide(0, Move::Right).to)]);
  EXPECT_EQ(c.of[static_cast<std::size_t>(top)], c.of[static_cast<std::size_t>(down.to)]);
  EXPECT_TRUE(c.isSink(c.of[static_cast<std::size_t>(top)]));
  for (int k = 0; k < c.count; ++k)
    for (const auto& e : c.exits[static_cast<std::size_t>(k)]) EXPECT_GT(e.to, k);
  // The column cannot paint the row's right end; the dead end names it.
  const puzzle::DeadEnd d = puzzle::findDeadEnd(g, c);
  ASSERT_TRUE(d.found);
  EXPECT_EQ(d.cell, l.index(3, 1));
  EXPECT_TRUE(c.isSink(d.component));
}

// ---------------------------------------------------------------------------------------------

TEST(SolverExhaustive, Every3x3And2x4AndColumnLayout) {
  struct Size {
    int w, h;
  };
  int layouts = 0;
  for (const Size s : {Size{3, 3}, Size{2, 4}, Size{4, 2}, Size{1, 5}}) {
    const int cells = s.w * s.h;
    for (std::uint32_t mask = 0; mask < (1u << cells); ++mask)
      for (int start = 0; start < cells; ++start) {
        if ((mask >> start) & 1u) continue;
        checkAgainstBrute(fromMask(s.w, s.h, mask, start));
        ++layouts;
        if (::testing::Test::HasFailure()) return;  // one layout's trace is enough to read
      }
  }
  EXPECT_EQ(layouts, 9 * 256 + 2 * 8 * 128 + 5 * 16);
}

TEST(SolverExhaustive, SeededRandom4x5) {
  std::mt19937 rng(20240611u);
  int paintable = 0, deadEnds = 0;
  for (int n = 0; n < 3000; ++n) {
    // Blocked share drawn from 0..45 %, each cell by the raw generator so the stream is the same everywhere.
    const std::uint32_t percent = rng() % 46u;
    std::uint32_t mask = 0;
    for (int i = 0; i < 20; ++i)
      if (rng() % 100u < percent) mask |= 1u << i;
    if (mask == (1u << 20) - 1u) continue;
    int start;
    do start = static_cast<int>(rng() % 20u);
    while ((mask >> start) & 1u);
    const Layout l = fromMask(4, 5, mask, start);
    checkAgainstBrute(l);
    if (::testing::Test::HasFailure()) return;
    const puzzle::Report r = puzzle::analyse(l);
    paintable += r.paintable ? 1 : 0;
    deadEnds += r.hasDeadEnd && r.paintable ? 1 : 0;
  }
  // The sample must hold both kinds of wall, and winnable walls with traps, to mean anything.
  EXPECT_GT(paintable, 300);
  EXPECT_LT(paintable, 2700);
  EXPECT_GT(deadEnds, 30);
}

// Larger walls, where the search has many goals to order; only those with enough free cells and
// at least a few swipes are kept, so the estimate's every part is at work.
TEST(SolverExhaustive, SeededRandom6x6) {
  std::mt19937 rng(77u);
  int paintable = 0, unpaintable = 0;
  while (paintable < 30 || unpaintable < 10) {
    const std::uint32_t percent = 15 + rng() % 26u;
    std::uint64_t mask = 0;
    for (int i = 0; i < 36; ++i)
      if (rng() % 100u < percent) mask |= std::uint64_t{1} << i;
    Layout l;
    l.width = l.height = 6;
    l.blocked.resize(36);
    std::vector<int> open;
    for (int i = 0; i < 36; ++i) {
      l.blocked[static_cast<std::size_t>(i)] = (mask >> i) & 1u;
      if (!l.blocked[static_cast<std::size_t>(i)]) open.push_back(i);
    }
    if (open.size() < 18) continue;
    const int start = open[rng() % open.size()];
    l.startX = start % 6;
    l.startZ = start / 6;
    puzzle::Options quick;
    quick.rateFirstMoves = false;
    const puzzle::Report r = puzzle::analyse(l, quick);
    if (r.paintable ? r.fewestSwipes.value_or(0) < 8 || paintable == 30 : unpaintable == 10) continue;
    checkAgainstBrute(l);
    if (::testing::Test::HasFailure()) return;
    ++(r.paintable ? paintable : unpaintable);
  }
}

// ---------------------------------------------------------------------------------------------

TEST(SolverSearch, StateLimitAnswersUnknownWithAnHonestBound) {
  const Layout l = parse({"S...#.", "......", ".#....", "......", "...#.."});
  const puzzle::Report full = puzzle::analyse(l);
  ASSERT_TRUE(full.fewestSwipes.has_value());
  ASSERT_GT(full.searchStates, 3u);
  puzzle::Options tight;
  tight.maxStates = 3;
  const puzzle::Report cut = puzzle::analyse(l, tight);
  EXPECT_TRUE(cut.paintable);
  EXPECT_TRUE(cut.swipesUnknown);
  EXPECT_FALSE(cut.fewestSwipes.has_value());
  EXPECT_TRUE(cut.solution.empty());
  EXPECT_LE(cut.swipesLowerBound, *full.fewestSwipes);
  EXPECT_GE(cut.swipesLowerBound, 1);
}

TEST(SolverSearch, FromAMidGameStateCountsOnlyWhatIsLeft) {
  const Layout l = parse({".###", "..S.", ".###"});
  const puzzle::StopGraph g = puzzle::buildStopGraph(l);
  puzzle::Sim sim(l);
  ASSERT_TRUE(sim.apply(Move::Right));
  ASSERT_TRUE(sim.apply(Move::Left));
  puzzle::Tiles painted;
  for (int z = 0; z < l.height; ++z)
    for (int x = 0; x < l.width; ++x)
      if (sim.isPainted(x, z)) painted.set(static_cast<std::size_t>(l.index(x, z)));
  const int here = g.stopOfCell[static_cast<std::size_t>(l.index(sim.x(), sim.z()))];
  const puzzle::Solution rest = puzzle::fewestSwipesFrom(g, here, painted);
  ASSERT_TRUE(rest.solved());
  EXPECT_EQ(rest.moves, 2);
  // Bounded below the answer it says so; bounded at the answer it finds it.
  const puzzle::Solution tooFew = puzzle::fewestSwipesFrom(g, here, painted, {}, 1);
  EXPECT_EQ(tooFew.status, puzzle::Solution::Status::Longer);
  EXPECT_EQ(tooFew.lowerBound, 2);
  const puzzle::Solution enough = puzzle::fewestSwipesFrom(g, here, painted, {}, 2);
  ASSERT_TRUE(enough.solved());
  EXPECT_EQ(enough.moves, 2);
  EXPECT_EQ(sim.apply(rest.path), 2);
  EXPECT_TRUE(sim.done());
  // Up into the column first: the right end is lost for good.
  puzzle::Sim lost(l);
  lost.apply({Move::Left, Move::Up});
  puzzle::Tiles p2;
  for (int z = 0; z < l.height; ++z)
    for (int x = 0; x < l.width; ++x)
      if (lost.isPainted(x, z)) p2.set(static_cast<std::size_t>(l.index(x, z)));
  const int at = g.stopOfCell[static_cast<std::size_t>(l.index(lost.x(), lost.z()))];
  EXPECT_EQ(puzzle::fewestSwipesFrom(g, at, p2).status, puzzle::Solution::Status::Unsolvable);
}

// ---------------------------------------------------------------------------------------------

TEST(SolverLayout, TooLargeOrBadStartIsRefused) {
  const Layout big = fromMask(13, 12, 0, 0);
  std::string why;
  EXPECT_FALSE(big.fitsSolver(&why));
  EXPECT_FALSE(why.empty());
  const puzzle::Report r = puzzle::analyse(big);
  EXPECT_FALSE(r.error.empty());
  EXPECT_FALSE(r.paintable);
  EXPECT_EQ(puzzle::buildStopGraph(big).size(), 0);

  Layout blockedStart = fromMask(3, 3, 1u, 0);
  EXPECT_FALSE(blockedStart.fitsSolver());
  EXPECT_TRUE(fromMask(12, 12, 0, 5).fitsSolver());
}

TEST(SolverDifficulty, GrowsWithEveryTerm) {
  const double base = puzzle::difficultyScore(5, 10, 30, 1);
  EXPECT_GT(puzzle::difficultyScore(6, 10, 30, 1), base);
  EXPECT_GT(puzzle::difficultyScore(5, 11, 30, 1), base);
  EXPECT_GT(puzzle::difficultyScore(5, 10, 31, 1), base);
  EXPECT_GT(puzzle::difficultyScore(5, 10, 30, 2), base);
  // A straight corridor is easier than the trap, which is easier than a longer open wall.
  const double corridor = puzzle::analyse(parse({"S...."})).difficulty;
  const double trap = puzzle::analyse(parse({".###", "..S.", ".###"})).difficulty;
  EXPECT_LT(corridor, trap);
  const puzzle::Report wall = puzzle::analyse(parse({"S...#.", "......", ".#....", "......", "...#.."}));
  ASSERT_TRUE(wall.fewestSwipes.has_value());
  EXPECT_DOUBLE_EQ(wall.difficulty, puzzle::difficultyScore(*wall.fewestSwipes, wall.stopCells,
                                                            wall.freeTiles, wall.wrongFirstMoves));
  EXPECT_EQ(puzzle::analyse(parse({"....", "....", "....", "S..."})).difficulty, 0.0);
}

}  // namespace
