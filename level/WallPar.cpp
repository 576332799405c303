/*
 * Answers a wall's par from a table read out of the engine's resources, falling back to
 * checkWall() for a path the table lacks, while solutions come from the table alone. Both
 * functions need a current engine, whose service holds the parsed table.
 */
#include "level/WallPar.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/Resources.h"
#include "level/ParTable.h"
#include "level/PlayableWalls.h"

namespace level {
namespace {

// Read once per engine: content does not change while the game runs.
struct CataloguePar {
  explicit CataloguePar(engine::Engine& engine) {
    // A missing or unparsable file leaves the table empty, so lookups miss and wallPar() goes to
    // its fallback.
    if (auto text = engine.resources().readText(std::string("Walls/") + kParFile))
      table = parseParTable(*text).value_or(ParTable{});
  }
  ParTable table;
};

}  // namespace

std::optional<int> wallPar(const std::string& path) {
  auto& engine = engine::Engine::current();
  const ParTable& table = engine.service<CataloguePar>().table;
  if (const auto it = table.find(path); it != table.end()) return it->second.par;
  const WallCheck& check = checkWall(path);
  if (!check.playable) return std::nullopt;
  return check.fewestSwipes;
}

std::vector<puzzle::Move> wallSolution(const std::string& path) {
  const ParTable& table = engine::Engine::current().service<CataloguePar>().table;
  const auto it = table.find(path);
  return it == table.end() ? std::vector<puzzle::Move>{} : solutionMoves(it->second.solution);
}

}  // namespace level
