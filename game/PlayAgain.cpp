#include "game/PlayAgain.h"

#include <algorithm>

#include "base/Var.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"
#include "level/HouseSelection.h"
#include "level/StarsStore.h"
#include "level/WallPar.h"

namespace game {
namespace {
std::optional<int> parOf(const std::vector<std::string>& walls) {
  if (walls.size() != 4) return std::nullopt;
  int sum = 0;
  for (const std::string& w : walls) {
    const std::optional<int> par = level::wallPar(w);
    if (!par) return std::nullopt;
    sum += *par;
  }
  return sum;
}

// The walls a finished level is played again with: those it was played with, while the content
// still holds them all, else its listed or fixed house, else one drawn afresh.
std::vector<std::string> wallsFor(engine::Engine& engine, int level) {
  const auto played = engine.service<level::StarsStore>().played(level);
  if (played && played->walls.size() == 4 &&
      std::all_of(played->walls.begin(), played->walls.end(), level::isWallLayout))
    return played->walls;
  return level::replayHouseWalls(level);
}
}  // namespace

std::vector<LevelEntry> levelMap(engine::Engine& engine) {
  const int current = std::max(1, Var::getLevel());
  const auto& stars = engine.service<level::StarsStore>();
  std::vector<LevelEntry> entries;
  entries.reserve(static_cast<std::size_t>(current));
  for (int l = 1; l <= current; ++l) {
    LevelEntry e;
    e.level = l;
    e.current = l == current;
    e.stars = stars.best(l);
    if (const auto played = stars.played(l)) {
      e.bestSwipes = played->swipes;
      e.par = parOf(played->walls);
    }
    // The fixed houses' par is known without playing them; a drawn house's only once kept.
    if (!e.par && l <= 11)
      if (const auto listed = level::listedHouseWalls(l)) e.par = parOf(*listed);
    entries.push_back(e);
  }
  return entries;
}

bool startReplay(engine::Engine& engine, int level, std::string& why) {
  const int current = Var::getLevel();
  if (level < 1 || level >= current) {
    why = "level " + std::to_string(level) + " is not finished (levels 1 to " + std::to_string(current - 1) +
          " are)";
    return false;
  }
  ReplayPlan& plan = engine.service<ReplayPlan>();
  plan.level = level;
  plan.walls = wallsFor(engine, level);
  plan.openMap = false;
  plan.pending = true;
  // The replay's scene paints and labels itself as the level it plays, from its first frame.
  Var::setReplayedLevel(level);
  engine.world().loadScene("GameplayScene");
  return true;
}

}  // namespace game
