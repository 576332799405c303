/*
 * Looks up a wall's par and its solution in one par table kept as an engine service. A path the
 * table lacks gets its par from checkWall, while wallSolution has no such fallback and gives an
 * empty list.
 */
#include "level/WallPar.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/Resources.h"
#include "level/PlayableWalls.h"
#include "wallfile/ParTable.h"

namespace level {
namespace {

// Read once per engine: content does not change while the game runs.
struct CataloguePar {
  explicit CataloguePar(engine::Engine& engine) {
    // When the file cannot be read or parsed the table stays empty, so pars then come from
    // checkWall and no wall has a solution.
    if (auto text = engine.resources().readText(std::string("Walls/") + wallfile::kParFile))
      table = wallfile::parseParTable(*text).value_or(wallfile::ParTable{});
  }
  wallfile::ParTable table;
};

}  // namespace

std::optional<int> wallPar(const std::string& path) {
  auto& engine = engine::Engine::current();
  const wallfile::ParTable& table = engine.service<CataloguePar>().table;
  if (const auto it = table.find(path); it != table.end()) return it->second.par;
  const WallCheck& check = checkWall(path);
  if (!check.playable) return std::nullopt;
  return check.fewestSwipes;
}

std::vector<puzzle::Move> wallSolution(const std::string& path) {
  const wallfile::ParTable& table = engine::Engine::current().service<CataloguePar>().table;
  const auto it = table.find(path);
  return it == table.end() ? std::vector<puzzle::Move>{} : wallfile::solutionMoves(it->second.solution);
}

}  // namespace level
