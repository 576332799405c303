// The automation of playing again: start the wall again, take a swipe back.
#include <stdexcept>

#include "engine/automation/Automation.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"
#include "game/GameAutomation.h"
#include "game/KyGameManager.h"

namespace game {
namespace {
using Json = engine::Automation::Json;

KyGameManager& controller(engine::Engine& engine) {
  auto* gm = engine.world().findObjectOfType<KyGameManager>();
  if (!gm) throw std::invalid_argument("no level is being played");
  return *gm;
}

// The answer of a retry: what it did and the wall's count after it.
Json retried(KyGameManager& gm, bool done, const char* what) {
  if (!done)
    throw std::invalid_argument(std::string("cannot ") + what +
                                " now (not before a swipe, while the painter slides, while the house turns "
                                "or once the level is done)");
  return Json{{"ok", true}, {"swipes", gm.score.wallSwipes()}, {"canUndo", gm.canUndo()}};
}
}  // namespace

void installPlayAgainAutomation(engine::Engine& engine) {
  auto& automation = engine.automation();
  automation.addCommand(
      "restart-wall",
      [&engine](const std::vector<std::string>& args) -> Json {
        if (!args.empty()) throw std::invalid_argument("usage: restart-wall");
        KyGameManager& gm = controller(engine);
        return retried(gm, gm.restartWall(), "restart the wall");
      },
      "restart-wall");
  automation.addCommand(
      "undo",
      [&engine](const std::vector<std::string>& args) -> Json {
        if (!args.empty()) throw std::invalid_argument("usage: undo");
        KyGameManager& gm = controller(engine);
        return retried(gm, gm.undoSwipe(), "undo");
      },
      "undo");
}

}  // namespace game
