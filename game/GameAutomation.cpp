/*
 * Lets an outside driver read the running game as JSON and give it text commands. State sections
 * are built afresh from the live world on each request, so nothing is cached here. The command
 * that loads a lone wall and the section that lists walls share one description, while the solving
 * command first picks the wall in play and then searches from its present state. Handlers report a
 * refused request by throwing. They hold the engine by reference, so it has to outlive them.
 */
#include "game/GameAutomation.h"

#include <stdexcept>

#include "base/KyFader.h"
#include "board/KyBoderManager.h"
#include "board/KyMoveIndicator.h"
#include "board/Ky_Wall_Manager.h"
#include "engine/automation/Automation.h"
#include "engine/render/RenderComponents.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/KyGameManager.h"
#include "level/HouseBounds.h"
#include "level/StarsStore.h"
#include "puzzle/NextMove.h"
#include "puzzle/Search.h"
#include "puzzle/StopGraph.h"
#include "ui/KyTutorialHand.h"
#include "ui/Ky_GamePlay.h"

namespace game {
namespace {
// Marks the root object that holds a wall loaded by command; the next such command finds the old
// one by this name, so creation and cleanup must use the same constant.
constexpr const char* kLoneWallName = "AutomationWall";
}

namespace {
using Json = nlohmann::ordered_json;

Json vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }
Json transformOf(const engine::Transform& t) {
  return Json{{"localPosition", vec(t.localPosition())},
              {"localEuler", vec(t.localEulerAngles())},
              {"position", vec(t.position())},
              {"euler", vec(t.eulerAngles())}};
}

// The level being played, as the gameplay controller holds it.
Json describeGame(engine::Engine& engine) {
  KyGameManager* gm = engine.world().findObjectOfType<KyGameManager>();
  // A scene without the controller gives null for the whole section, not an object with keys
  // missing, so a reader should test for null first.
  if (!gm) return nullptr;
  Json j;
  j["level"] = gm->level;
  j["levelStarted"] = gm->levelStarted;
  j["levelCompleted"] = gm->levelCompleted;
  j["canManualyRotateHouse"] = gm->canManualyRotateHouse;
  j["timerForSkipButton"] = gm->timerForSkipButton;
  j["biggestWallSize"] = {gm->biggestWallSize.x, gm->biggestWallSize.y};
  // How well the level goes: swipes against par, the stars, the tip on the wall.
  auto orNull = [](const std::optional<int>& v) { return v ? Json(*v) : Json(); };
  const auto& stars = engine.service<level::StarsStore>();
  j["swipes"] = gm->score.wallSwipes();
  // Par goes out as null when the score holds no value, which keeps an unknown par apart from a
  // par of 0.
  j["par"] = orNull(gm->score.wallPar());
  j["levelSwipes"] = gm->score.levelSwipes();
  j["levelPar"] = orNull(gm->score.levelPar());
  j["stars"] = orNull(stars.lastStars());
  j["totalStars"] = stars.total();
  j["tip"] = gm->tipShown ? Json(puzzle::moveName(*gm->tipShown)) : Json();
  j["tipThinking"] = gm->tipThinking.has_value();
  j["tipOffered"] = gm->tipOffered();
  j["canRestart"] = gm->canRestart();
  j["canUndo"] = gm->canUndo();
  j["replaying"] = gm->replay;
  // Stays null when there is no house, whereas a house without walls gives an object with an empty
  // list.
  Json house = nullptr;
  if (gm->house) {
    house = Json::object();
    house["paths"] = gm->housePaths;
    house["scale"] = vec(gm->house->transform().localScale());
    Json walls = Json::array();
    for (auto& w : gm->house->walls) {
      if (!w) continue;
      Json e;
      e["path"] = w->gameObject().path();
      e["position"] = vec(w->transform().position());
      e["euler"] = vec(w->transform().eulerAngles());
      walls.push_back(e);
    }
    house["walls"] = walls;
    // Counts from 1 in the house's own list, so the first wall gives 1 and the third gives 3; -1
    // means that no entry matched.
    int current = -1;
    for (std::size_t i = 0; i < gm->house->walls.size(); ++i)
      if (gm->house->walls[i].get() == gm->currentWall.get()) current = static_cast<int>(i) + 1;
    house["currentWall"] = current;
    Json boxes = Json::array();
    for (const level::HouseBox& b : level::houseBoxes(*gm->house))
      boxes.push_back({{"name", b.name}, {"min", vec(b.min)}, {"max", vec(b.max)}});
    house["boxes"] = boxes;
  }
  j["house"] = house;
  j["camera"] = gm->cam ? transformOf(gm->cam->transform()) : Json();
  // What an outside check needs to project the world as the renderer does.
  if (auto* camera = gm->cam ? gm->cam->getComponent<engine::Camera>() : nullptr) {
    // This branch is reached only when the camera object exists, so j["camera"] is already an
    // object and the keys below join its transform.
    const glm::vec2 screen = engine::uiScreenSize();
    j["camera"]["fieldOfView"] = camera->fieldOfView;
    // A screen of 1080 by 1920 gives 0.5625. A height of zero, as with no screen laid out, falls
    // back to 1 instead of dividing by zero.
    j["camera"]["aspect"] = screen.y > 0.f ? screen.x / screen.y : 1.f;
    j["camera"]["lensShift"] = {camera->lensShift.x, camera->lensShift.y};
  }
  j["pivot"] = gm->cameraAncer ? transformOf(gm->cameraAncer->transform()) : Json();
  // The tutorial's hand: the move it shows and where it points now, in screen pixels, with the
  // screen points of the cells that move starts from and lands on.
  Json hand = nullptr;
  if (auto* tutorial = engine.world().findObjectOfType<KyTutorialHand>(true);
      tutorial && tutorial->indicator) {
    const KyMoveIndicator& shown = *tutorial->indicator;
    hand = Json::object();
    hand["move"] = shown.shown() ? Json(puzzle::moveName(*shown.shown())) : Json();
    // Cells and screen points need both a shown move and a current wall with tiles; otherwise the
    // hand is still an object, but holds only its move.
    if (shown.shown() && gm->currentWall && gm->currentWall->board && gm->currentWall->board->tilesParent) {
      const glm::mat4 m = gm->currentWall->board->tilesParent->transform().localToWorldMatrix();
      // Maps a cell to the screen through the middle of its tile. The cell's second coordinate
      // runs along local z, so cell (2, 3) becomes (2.5, 0.05, 3.5) under the tiles' parent; the
      // fourth component of 1 lets the matrix apply its translation. The result is null when the
      // point has no place on the screen.
      auto onScreen = [&](glm::ivec2 c) {
        const auto p = worldToScreenPoint(glm::vec3(m * glm::vec4(c.x + 0.5f, 0.05f, c.y + 0.5f, 1.f)));
        return p ? Json{p->x, p->y} : Json();
      };
      hand["from"] = {shown.fromCell().x, shown.fromCell().y};
      hand["to"] = {shown.toCell().x, shown.toCell().y};
      hand["fromScreen"] = onScreen(shown.fromCell());
      hand["toScreen"] = onScreen(shown.toCell());
      hand["screen"] = {shown.screenPosition().x, shown.screenPosition().y};
    }
  }
  j["tutorialHand"] = hand;
  Json layers = Json::object();
  const std::pair<const char*, const engine::ObjRef*> named[] = {{"menu", &gm->ky_Menu},
                                                                 {"hud", &gm->ui_Gameplay},
                                                                 {"levelCompleted", &gm->ui_LevelCompleted},
                                                                 {"tutorial", &gm->ui_Tutorial},
                                                                 {"settings", &gm->ui_SettingsLayer},
                                                                 {"exit", &gm->ui_ExitLayer}};
  // True needs the reference to be set and the layer active along with its parents, so an
  // unassigned layer reads as false, the same as a hidden one.
  for (auto& [name, ref] : named) layers[name] = *ref && (*ref)->activeInHierarchy();
  j["layers"] = layers;
  // Without a gameplay layer or its component, the label and skip button keys are absent, not
  // null.
  if (gm->ui_Gameplay)
    if (auto* hud = gm->ui_Gameplay->getComponent<Ky_GamePlay>()) {
      j["levelLabel"] = hud->levelLabel ? Json(hud->levelLabel->text) : Json();
      if (hud->skipWallButton) {
        auto* rt = hud->skipWallButton->getComponent<engine::RectTransform>();
        auto* button = hud->skipWallButton->getComponent<engine::Button>();
        j["skipWallButton"] = {{"anchoredX", rt ? rt->anchoredPosition.x : 0.f},
                               {"active", hud->skipWallButton->activeInHierarchy()},
                               {"interactable", button && button->interactable}};
      }
    }
  return j;
}
// The wall the player is on: the controller's current wall, else the one wall that can paint.
Ky_Wall_Manager* playableWall(engine::Engine& engine) {
  if (auto* gm = engine.world().findObjectOfType<KyGameManager>(); gm && gm->currentWall)
    return gm->currentWall.get();
  // Reached when no controller has a current wall. A wall loaded by the wall command is found
  // here, because that command sets canPaint on it.
  for (auto* w : engine.world().findObjectsOfType<Ky_Wall_Manager>())
    if (w->canPaint) return w;
  return nullptr;
}

// The fewest moves that paint the rest of the wall from where the painter stands now.
Json solveWall(const Ky_Wall_Manager& wall) {
  const KyBoderManager* b = wall.board.get();
  if (!b || !b->painter) throw std::invalid_argument("the wall has no painter");
  // The painter object and the painter in the puzzle state are checked separately: the search
  // below reads only the state, so the object being there is not enough.
  if (!b->state().hasPainter()) throw std::invalid_argument("the wall has no painter");
  const std::optional<puzzle::Solution> s = puzzle::finishFrom(b->state());
  if (!s) throw std::invalid_argument("the wall does not fit the solver");
  // An empty result above means the wall could not be put to the solver at all; here the search
  // ran but ended without a full painting, hence a runtime error instead of a bad argument.
  if (!s->solved()) throw std::runtime_error("no way to paint the rest of this wall was found");
  Json moves = Json::array();
  for (auto m : s->path) moves.push_back(puzzle::moveName(m));
  return Json{{"moves", moves}, {"count", s->moves}};
}
}  // namespace

nlohmann::ordered_json describeWall(const Ky_Wall_Manager& wall) {
  nlohmann::ordered_json j;
  j["path"] = wall.gameObject().path();
  KyBoderManager* board = wall.board.get();
  // A wall without a board is still described: size 0 by 0, an empty grid, a null painter and
  // nothing unpainted.
  const int w = board ? board->width() : 0, h = board ? board->height() : 0;
  j["size"] = {w, h};
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  // Runs from the highest z down, so grid[r] holds z = h - 1 - r. On a wall 3 high the rows are z
  // 2, 1, 0, and cell (1, 0) is the second character of the last row.
  for (int z = h - 1; z >= 0; --z) {
    std::string row;
    for (int x = 0; x < w; ++x) {
      // A cell with no tile shows as '?'. Blocked is tested before painted, so a blocked cell is
      // '#' whatever the state says of its paint.
      const Ky_Tile_Manager* t = board->GetTile(x, z);
      // Painted as the wall's state says; the tile's own flag follows it.
      row += !t ? '?' : t->isUsed ? '#' : board->state().isPainted(x, z) ? 'o' : '.';
    }
    rows.push_back(row);
  }
  j["grid"] = rows;
  if (board && board->painter)
    j["painter"] = {board->painter->x_pos, board->painter->z_pos};
  else
    j["painter"] = nullptr;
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
  installPlayAgainAutomation(engine);
  automation.addCommand(
      "wall",
      [&engine](const std::vector<std::string>& args) -> engine::Automation::Json {
        if (args.size() != 1) throw std::invalid_argument("usage: wall PATH");
        const std::string& path = args[0];
        // The path check comes first and short-circuits, so an unsafe path never reaches the
        // loader. Both failures give the same message.
        if (!engine::Resources::isSafePath(path) || !engine.resources().tryLoad(path))
          throw std::invalid_argument("no wall layout '" + path + "'");
        auto& world = engine.world();
        // Clears the wall of an earlier call, so lone walls do not pile up. This comes after the
        // path check: a mistyped path leaves the earlier wall standing, but a path that loads and
        // proves not to be a wall has already removed it.
        for (auto* root : world.rootObjects())
          if (root->name() == kLoneWallName) world.destroy(*root);
        engine::GameObject* holder = &world.createObject(kLoneWallName);
        engine::GameObject* o = world.instantiate(path, holder);
        Ky_Wall_Manager* wall = o ? o->getComponent<Ky_Wall_Manager>() : nullptr;
        // Covers both a failed instantiation and a root without the component. The holder goes
        // before the throw, so a refused request leaves no empty root behind.
        if (!wall) {
          world.destroy(*holder);
          throw std::invalid_argument("'" + path + "' is not a wall layout (no Ky_Wall_Manager at its root)");
        }
        wall->prepare();
        // Alone it is the playable wall: painter shown, start cell painted.
        wall->canPaint = true;
        wall->showPainter(false);
        // Described after the painter is shown, so the reply gives the wall ready for its first
        // move.
        auto j = describeWall(*wall);
        j["layout"] = path;
        return j;
      },
      "wall PATH");
  automation.addCommand(
      "solve",
      [&engine](const std::vector<std::string>& args) -> engine::Automation::Json {
        if (!args.empty()) throw std::invalid_argument("usage: solve");
        Ky_Wall_Manager* wall = playableWall(engine);
        if (!wall) throw std::invalid_argument("no wall is being played");
        // Reports the moves without making them; the wall is taken as const and the game stays
        // where it was.
        auto j = solveWall(*wall);
        j["wall"] = wall->gameObject().path();
        return j;
      },
      "solve");
  automation.addStateSection("game", [&engine]() { return describeGame(engine); });
  automation.addStateSection("tweens", [&engine]() {
    // Looks the service up without requiring it, so an engine that has none reads as an empty
    // list.
    auto* tweens = engine.findService<engine::Tweens>();
    return tweens ? Json(tweens->runningIds()) : Json::array();
  });
  automation.addStateSection("faders", [&engine]() {
    // A fader that has not started is idle whichever way isFadeIn points; the direction counts
    // only once start is set.
    Json faders = Json::array();
    for (auto* f : engine.world().findObjectsOfType<KyFader>())
      faders.push_back({{"alpha", f->alpha},
                        {"phase", !f->start     ? "idle"
                                  : f->isFadeIn ? "uncovering"
                                                : "covering"},
                        {"scene", f->fadeScene}});
    return faders;
  });
  automation.addStateSection("walls", [&engine]() {
    nlohmann::ordered_json walls = nlohmann::ordered_json::array();
    for (auto* w : engine.world().findObjectsOfType<Ky_Wall_Manager>()) walls.push_back(describeWall(*w));
    return walls;
  });
}

}  // namespace game
