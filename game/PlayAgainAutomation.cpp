// The automation of playing again: start the wall again, take a swipe back, the map of the
// levels and a finished level played again.
#include <stdexcept>

#include "engine/automation/Automation.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"
#include "game/GameAutomation.h"
#include "game/KyGameManager.h"
#include "game/KyLevelMap.h"
#include "game/PlayAgain.h"

namespace game {
namespace {
using Json = engine::Automation::Json;

// Looked up afresh for each command, because a scene load replaces the controller. With none in
// the world the command fails by exception, so callers can use the reference unchecked.
KyGameManager& controller(engine::Engine& engine) {
  auto* gm = engine.world().findObjectOfType<KyGameManager>();
  if (!gm) throw std::invalid_argument("no level is being played");
  return *gm;
}

// The answer of a retry: what it did and the wall's count after it.
Json retried(KyGameManager& gm, bool done, const char* what) {
  // A refusal becomes an exception instead of an answer with ok false. The controller has changed
  // neither the wall nor the count by then.
  if (!done)
    throw std::invalid_argument(std::string("cannot ") + what +
                                " now (not before a swipe, while the painter slides, while the house turns "
                                "or once the level is done)");
  // Read after the retry has run, so both values describe the wall as set back: after an undo from
  // three swipes to two, canUndo still tells whether another is possible.
  return Json{{"ok", true}, {"swipes", gm.score.wallSwipes()}, {"canUndo", gm.canUndo()}};
}
}  // namespace

void installPlayAgainAutomation(engine::Engine& engine) {
  auto& automation = engine.automation();
  // The handlers keep a reference to the engine, so they must not run once it is gone.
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
  automation.addCommand(
      "levels",
      [&engine](const std::vector<std::string>& args) -> Json {
        if (!args.empty()) throw std::invalid_argument("usage: levels");
        // Null tells a level with no kept result or par apart from a real number.
        auto orNull = [](const std::optional<int>& v) { return v ? Json(*v) : Json(); };
        Json levels = Json::array();
        int current = 0;
        for (const game::LevelEntry& e : game::levelMap(engine)) {
          // The level in progress is reported by its number alone. With saved level 4, levels
          // holds 1 to 3 and current is 4.
          if (e.current) {
            current = e.level;
            continue;
          }
          levels.push_back({{"level", e.level},
                            {"stars", e.stars},
                            {"bestSwipes", orNull(e.bestSwipes)},
                            {"par", orNull(e.par)}});
        }
        Json map = nullptr;
        if (auto* m = engine.world().findObjectOfType<KyLevelMap>(true)) {
          Json shown = Json::array();
          // Tiles that give level 0 are skipped, so an index in shown is not necessarily a tile
          // index.
          for (int t = 0; t < static_cast<int>(m->tiles.size()); ++t)
            if (const int l = m->levelAt(t)) shown.push_back(l);
          map = {{"open", m->isOpen()}, {"firstRow", m->firstRow()}, {"shown", shown}};
        }
        return Json{{"levels", levels}, {"current", current}, {"map", map}};
      },
      "levels");
  automation.addCommand(
      "replay",
      [&engine](const std::vector<std::string>& args) -> Json {
        if (args.size() != 1) throw std::invalid_argument("usage: replay N");
        int level = 0;
        try {
          std::size_t used = 0;
          level = std::stoi(args[0], &used);
          // stoi stops at the first character it cannot use: "12abc" gives 12 with used 2 of 5,
          // and is refused here. The empty message never gets out, since the catch below replaces
          // it, as it does for text without digits or a number too large for int.
          if (used != args[0].size()) throw std::invalid_argument("");
        } catch (const std::exception&) {
          throw std::invalid_argument("replay N: N is a level number, not '" + args[0] + "'");
        }
        std::string why;
        // Range is checked there, so 0 or a negative number parses above and is refused here with
        // why.
        if (!game::startReplay(engine, level, why)) throw std::invalid_argument(why);
        // Read only after startReplay has filled in the walls.
        const auto& plan = engine.service<game::ReplayPlan>();
        return Json{{"ok", true}, {"replaying", level}, {"walls", plan.walls}, {"pending", "GameplayScene"}};
      },
      "replay N");
}

}  // namespace game
