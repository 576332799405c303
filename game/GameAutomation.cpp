#include "game/GameAutomation.h"

#include <stdexcept>

#include "board/KyBoderManager.h"
#include "board/Ky_Wall_Manager.h"
#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

namespace game {
namespace {
constexpr const char* kLoneWallName = "AutomationWall";
}

nlohmann::ordered_json describeWall(const Ky_Wall_Manager& wall) {
  nlohmann::ordered_json j;
  j["path"] = wall.gameObject().path();
  KyBoderManager* board = wall.board.get();
  const int w = board ? board->width() : 0, h = board ? board->height() : 0;
  j["size"] = {w, h};
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (int z = h - 1; z >= 0; --z) {
    std::string row;
    for (int x = 0; x < w; ++x) {
      const Ky_Tile_Manager* t = board->GetTile(x, z);
      row += !t ? '?' : t->isUsed ? '#' : t->isPainted ? 'o' : '.';
    }
    rows.push_back(row);
  }
  j["grid"] = rows;
  if (board && board->painter) j["painter"] = {board->painter->x_pos, board->painter->z_pos};
  else j["painter"] = nullptr;
  j["painterVisible"] = board && board->painter && board->painter->gameObject().activeInHierarchy();
  j["moving"] = board && board->painterIsMovingNow;
  j["unpainted"] = board ? board->unpaintedCount() : 0;
  j["canPaint"] = wall.canPaint;
  j["isFullyPainted"] = wall.isFullyPainted;
  j["wallSuccessfullyCompleted"] = wall.wallSuccessfullyCompleted;
  return j;
}

void installAutomation(engine::Engine& engine) {
  auto& automation = engine.automation();
  automation.addCommand(
      "wall",
      [&engine](const std::vector<std::string>& args) -> engine::Automation::Json {
        if (args.size() != 1) throw std::invalid_argument("usage: wall PATH");
        const std::string& path = args[0];
        if (!engine::Resources::isSafePath(path) || !engine.resources().tryLoad(path))
          throw std::invalid_argument("no wall layout '" + path + "'");
        auto& world = engine.world();
        for (auto* root : world.rootObjects())
          if (root->name() == kLoneWallName) world.destroy(*root);
        engine::GameObject* holder = &world.createObject(kLoneWallName);
        engine::GameObject* o = world.instantiate(path, holder);
        Ky_Wall_Manager* wall = o ? o->getComponent<Ky_Wall_Manager>() : nullptr;
        if (!wall) {
          world.destroy(*holder);
          throw std::invalid_argument("'" + path + "' is not a wall layout (no Ky_Wall_Manager at its root)");
        }
        wall->prepare();
        // Alone it is the playable wall: painter shown, start cell painted.
        wall->canPaint = true;
        wall->showPainter(false);
        auto j = describeWall(*wall);
        j["layout"] = path;
        return j;
      },
      "wall PATH");
  automation.addStateSection("walls", [&engine]() {
    nlohmann::ordered_json walls = nlohmann::ordered_json::array();
    for (auto* w : engine.world().findObjectsOfType<Ky_Wall_Manager>()) walls.push_back(describeWall(*w));
    return walls;
  });
}

}  // namespace game
