#include "level/PlayableWalls.h"

#include <map>
#include <optional>

#include "board/Ky_Wall_Manager.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "puzzle/Playability.h"

namespace level {
namespace {

struct WallChecks {
  explicit WallChecks(engine::Engine&) {}
  std::map<std::string, WallCheck> byPath;
};

WallCheck refused(std::string why) {
  WallCheck c;
  c.why = std::move(why);
  return c;
}

// Builds the wall off to the side, reads its board, and takes it down again in the same frame.
WallCheck judge(const std::string& path) {
  auto& engine = engine::Engine::current();
  if (!engine::Resources::isSafePath(path) || !engine.resources().tryLoad(path))
    return refused("no such layout");
  engine::World& world = engine.world();
  engine::GameObject* root = world.instantiate(path);
  if (!root) return refused("it cannot be built");
  WallCheck out;
  Ky_Wall_Manager* wall = root->getComponent<Ky_Wall_Manager>();
  KyBoderManager* board = wall ? wall->board.get() : nullptr;
  if (!board) {
    out = refused("it is no wall layout");
  } else {
    out.isLayout = true;
    wall->canPaint = false;  // judged, never played
    wall->prepare();
    const std::optional<puzzle::Layout> layout =
        board->state().hasPainter() ? std::optional(board->state().fromPainter()) : std::nullopt;
    if (!layout) {
      out.why = "it has no start";
    } else {
      const puzzle::Playability p = puzzle::judgePlayability(*layout, kWallCheckStates);
      if (layout->width * layout->height > puzzle::kMaxCells) {
        // No catalogue wall is this large; neither the check nor the hints could follow it.
        out.why = "it has " + std::to_string(layout->width * layout->height) + " tiles, more than the " +
                  std::to_string(puzzle::kMaxCells) + " a wall can be checked with";
      } else if (p.unfinishable()) {
        out.why = "it cannot be finished: " + p.why;
      } else {
        // Unknown within the budget is given the benefit of the doubt: only a proof refuses.
        out.playable = true;
        out.fewestSwipes = p.fewestSwipes;
        out.solution = p.solution;
      }
    }
  }
  root->setActive(false);  // not drawn in the frame it is built in
  world.destroy(*root);
  return out;
}

}  // namespace

std::string describeRefusal(const WallCheck& check) {
  return check.isLayout ? "cannot be played (" + check.why + ")" : std::string("is no wall layout");
}

const WallCheck& checkWall(const std::string& path) {
  auto& checks = engine::Engine::current().service<WallChecks>().byPath;
  auto it = checks.find(path);
  if (it == checks.end()) it = checks.emplace(path, judge(path)).first;
  return it->second;
}

}  // namespace level
