// On every wall of the catalogue, following only the move tip from its start paints the wall in
// exactly its par: once with the tip searching from each position, once from the stored solution.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "puzzle/MoveTip.h"
#include "puzzle/NextMove.h"
#include "puzzle/Sim.h"
#include "tools/wallcheck/WallCheck.h"
#include "wallfile/ParTable.h"

namespace {

int followTips(const puzzle::Layout& wall, puzzle::TipGuide* guide, std::size_t maxStates) {
  puzzle::Sim sim(wall);
  int swipes = 0;
  while (!sim.done() && swipes < 200) {
    puzzle::Tiles painted;
    for (int z = 0; z < wall.height; ++z)
      for (int x = 0; x < wall.width; ++x)
        if (sim.isPainted(x, z)) painted.set(static_cast<std::size_t>(wall.index(x, z)));
    const puzzle::MoveTip tip = puzzle::moveTip(wall, sim.x(), sim.z(), painted, maxStates, guide);
    if (tip.kind != puzzle::MoveTip::Kind::Fewest || !sim.apply(*tip.move)) return -1;
    ++swipes;
  }
  return swipes;
}

TEST(CatalogueTips, FollowingTipsOnlyPaintsEveryWallInExactlyPar) {
  wallcheck::Checker checker{std::filesystem::path(HC_CONTENT_DIR)};
  const auto text = checker.engine().resources().readText(std::string("Walls/") + wallfile::kParFile);
  ASSERT_TRUE(text);
  const auto table = wallfile::parseParTable(*text);
  ASSERT_TRUE(table);
  int walls = 0;
  for (const wallcheck::Layout& l : checker.loadAll()) {
    if (!l.grid) continue;
    const auto entry = table->find(l.path);
    ASSERT_NE(entry, table->end()) << l.path;
    ++walls;
    // Searching afresh at every position: each tip must keep the wall finishable in par.
    EXPECT_EQ(followTips(*l.grid, nullptr, 1'000'000), entry->second.par) << l.path;
    // From the stored solution, as the game starts every catalogue wall, within the game's bound.
    puzzle::TipGuide stored;
    stored.follow(*l.grid, l.grid->startX, l.grid->startZ, {},
                  wallfile::solutionMoves(entry->second.solution));
    ASSERT_FALSE(stored.empty()) << l.path;
    EXPECT_EQ(followTips(*l.grid, &stored, puzzle::kTipStates), entry->second.par) << l.path;
  }
  EXPECT_GT(walls, 900);
}

// The fewest swipes left from a state, by a search with room enough to always settle it.
int exactlyLeft(const puzzle::WallState& state) {
  const auto s = puzzle::finishFrom(state, 5'000'000);
  return s && s->solved() ? s->moves : -1;
}

// On the largest layouts, where the searches are longest: from every position a few swipes from
// the start and along random plays, the tip's move leaves exactly one swipe fewer than the
// fewest from there, as the game asks it (the stored solution as its guide).
TEST(CatalogueTips, EveryTipOnTheLargestWallsKeepsToAFewestSwipePath) {
  wallcheck::Checker checker{std::filesystem::path(HC_CONTENT_DIR)};
  const auto text = checker.engine().resources().readText(std::string("Walls/") + wallfile::kParFile);
  ASSERT_TRUE(text);
  const auto table = wallfile::parseParTable(*text);
  ASSERT_TRUE(table);
  std::mt19937 random(34);
  int positions = 0;
  for (const char* path :
       {"Walls/10x9/14", "Walls/12x8/14", "Walls/10x10/14", "Walls/12x8/13", "Walls/11x8/14"}) {
    SCOPED_TRACE(path);
    const wallcheck::Layout l = checker.load(path, 0, 0);
    ASSERT_TRUE(l.grid);
    const auto entry = table->find(path);
    ASSERT_NE(entry, table->end());
    puzzle::WallState start(*l.grid);
    start.paint(l.grid->startX, l.grid->startZ);
    // Every position within three swipes of the start, then 12 random plays of up to 12 swipes.
    std::vector<std::pair<puzzle::WallState, std::string>> todo{{start, ""}};
    for (std::size_t i = 0; i < todo.size(); ++i) {
      if (todo[i].second.size() >= 3) continue;
      for (puzzle::Move m : puzzle::kMoves) {
        puzzle::WallState next = todo[i].first;
        if (next.apply(m)) todo.push_back({next, todo[i].second + puzzle::moveName(m)[0]});
      }
    }
    for (int walk = 0; walk < 12; ++walk) {
      puzzle::WallState s = start;
      std::string played;
      for (int k = static_cast<int>(random() % 13); k > 0 && s.unpaintedCount() > 0; --k) {
        const puzzle::Move m = puzzle::kMoves[random() % 4];
        if (s.apply(m)) played += puzzle::moveName(m)[0];
      }
      todo.push_back({s, played});
    }
    std::set<std::pair<int, std::vector<bool>>> seen;
    for (const auto& [state, played] : todo) {
      if (state.unpaintedCount() == 0) continue;
      std::vector<bool> painted;
      for (int z = 0; z < state.height(); ++z)
        for (int x = 0; x < state.width(); ++x) painted.push_back(state.isPainted(x, z));
      if (!seen.insert({state.x() + state.z() * state.width(), painted}).second) continue;
      ++positions;
      puzzle::TipGuide guide;
      ASSERT_TRUE(puzzle::followFrom(guide, start, wallfile::solutionMoves(entry->second.solution)));
      const puzzle::MoveTip tip = puzzle::nextMove(state, &guide);
      const int left = exactlyLeft(state);
      ASSERT_GT(left, 0) << "after '" << played << "'";
      ASSERT_EQ(tip.kind, puzzle::MoveTip::Kind::Fewest) << "after '" << played << "'";
      EXPECT_EQ(tip.swipesLeft, left) << "after '" << played << "'";
      puzzle::WallState after = state;
      ASSERT_TRUE(after.apply(*tip.move));
      EXPECT_EQ(exactlyLeft(after), left - 1)
          << "after '" << played << "' the tip says " << puzzle::moveName(*tip.move);
    }
  }
  EXPECT_GT(positions, 60);
}

}  // namespace
