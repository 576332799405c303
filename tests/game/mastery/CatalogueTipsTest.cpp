// On every wall of the catalogue, following only the move tip from its start paints the wall in
// exactly its par: once with the tip searching from each position, once from the stored solution.
#include <gtest/gtest.h>

#include "puzzle/MoveTip.h"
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

}  // namespace
