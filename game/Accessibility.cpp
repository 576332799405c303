/*
 * Turns game state into spoken lines and links keyboard focus, the contrast guard and automation
 * to the game. One setup call registers callbacks on the engine. After that, a frame hook compares
 * the game controller with a record of what was already said, and hands the differences to the
 * announcer. Focus asks the callbacks who owns the arrow keys and which control is the default.
 * The wording sits in small functions of plain numbers, apart from the code that decides when to
 * speak.
 */
#include "game/Accessibility.h"

#include <cmath>
#include <stdexcept>

#include "base/Accessibility.h"
#include "board/KyMoveIndicator.h"
#include "board/Ky_Tile_Manager.h"
#include "board/Ky_Wall_Manager.h"
#include "engine/automation/Automation.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Announcer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContrastGuard.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Pressable.h"
#include "game/KyGameManager.h"
#include "level/StarsStore.h"

namespace game {
namespace {
using Json = nlohmann::ordered_json;

// Only exactly 1 takes the singular, so zero reads "0 swipes".
std::string plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What the spoken lines have told about the scene so far; a new controller starts it over.
struct Told {
  explicit Told(engine::Engine&) {}
  engine::Ref<KyGameManager> game;
  int level = 0;
  bool started = false, completed = false;
  // wall counts from 1, with 0 until a wall is known; swipes is the count last recorded for it.
  int wall = 0, swipes = 0, finishedWalls = 0;
};

// Position of the current wall in the house, counted from 1; 0 when there is no house or no slot
// matches.
int slotOf(const KyGameManager& gm) {
  if (!gm.house) return 0;
  for (std::size_t i = 0; i < gm.house->walls.size(); ++i)
    if (gm.house->walls[i].get() == gm.currentWall.get()) return static_cast<int>(i) + 1;
  return 0;
}

int wallCount(const KyGameManager& gm) {
  int n = 0;
  if (gm.house)
    for (auto& w : gm.house->walls)
      if (w) ++n;
  return n;
}

int finishedCount(const KyGameManager& gm) {
  int n = 0;
  if (gm.house)
    for (auto& w : gm.house->walls)
      if (w && w->wallSuccessfullyCompleted) ++n;
  return n;
}

// Once a frame, after the updates: what changed since the last frame is said, in the order a
// player meets it (a finished wall before the next wall, the last wall before the level).
void tell(engine::Engine& engine) {
  auto& told = engine.service<Told>();
  auto& say = engine.service<engine::Announcer>();
  KyGameManager* gm = engine.world().findObjectOfType<KyGameManager>();
  if (!gm) {
    // Forgetting the controller makes the next one found count as new, so its level is announced
    // from the start.
    told.game = nullptr;
    return;
  }
  if (told.game.get() != gm) {
    told = Told(engine);
    told.game = gm;
    // Kept here because onLevelCompleted() moves gm->level on to the next level, outside a replay,
    // before this hook sees levelCompleted. The completion line must name the level just played.
    told.level = gm->level;
    say.say("Level " + std::to_string(gm->level));
  }
  const int walls = wallCount(*gm);
  const int finished = finishedCount(*gm);
  // Comes before the wall change below, while told.wall still names the wall that was finished. If
  // no wall has been recorded yet, the finished count stands in for its number.
  if (finished > told.finishedWalls) {
    say.say(sayWallFinished(told.wall > 0 ? told.wall : finished, told.swipes));
    told.finishedWalls = finished;
    told.swipes = 0;
  }
  if (gm->levelStarted && !told.started) {
    told.started = true;
    told.wall = slotOf(*gm);
    say.say(sayLevelAndWall(told.level, told.wall, walls));
  } else if (told.started && !gm->levelCompleted) {
    // Slot 0 is no wall to announce, so the last known one stays.
    if (const int slot = slotOf(*gm); slot != told.wall && slot > 0) {
      told.wall = slot;
      // Takes over the new wall's count silently; otherwise the check below would see a difference
      // and speak swipes right after the wall.
      told.swipes = gm->score.wallSwipes();
      say.say(sayWall(slot, walls));
    }
  }
  // Several swipes within one frame give one line with the latest total. A count that falls to 0
  // is recorded but not spoken.
  if (told.started && !gm->levelCompleted && gm->score.wallSwipes() != told.swipes) {
    told.swipes = gm->score.wallSwipes();
    if (told.swipes > 0) say.say(saySwipes(told.swipes, gm->score.wallPar().value_or(0)));
  }
  if (gm->levelCompleted && !told.completed) {
    told.completed = true;
    // Having no stars becomes -1, which leaves them out of the line, while a real 0 is still
    // spoken as "0 stars".
    const auto stars = engine.service<level::StarsStore>().lastStars();
    say.say(sayLevelComplete(told.level, stars ? *stars : -1));
  }
}

// False between walls too: wallCompleted() clears canPaint, and the next wall gets it only once
// the camera has turned. During that turn the arrow keys are not claimed for painting.
bool wallBeingPlayed(engine::Engine& engine) {
  for (Ky_Wall_Manager* w : engine.world().findObjectsOfType<Ky_Wall_Manager>())
    if (w->canPaint && w->board && !w->isFullyPainted) return true;
  return false;
}

// The menu's play control: what Enter presses on the menu before any control has the focus.
engine::Button* playControl(engine::Engine& engine) {
  // Found by its handler's name, so renaming that handler on the button leaves the menu without a
  // default control.
  for (engine::Button* b : engine::pressableButtons(engine))
    for (const std::string& h : b->handlerNames())
      if (h == "KyGameManager.onLevelStarted") return b;
  return nullptr;
}

// Accepts exactly one argument, "on" or "off". Anything else throws before the caller's setter
// runs, so the choice stays as it was.
bool onOff(const std::vector<std::string>& args, const char* usage) {
  if (args.size() == 1 && args[0] == "on") return true;
  if (args.size() == 1 && args[0] == "off") return false;
  throw std::invalid_argument(std::string("usage: ") + usage);
}

// The wall being played, cell by cell, where each cell's centre is on the screen: what a check
// of the drawn picture samples (bare, painted and blocked tiles; the painter's cell apart).
Json cells(engine::Engine& engine) {
  // The controller's current wall comes first; without one, the last wall found that can be
  // painted is used.
  Ky_Wall_Manager* wall = nullptr;
  if (KyGameManager* gm = engine.world().findObjectOfType<KyGameManager>()) wall = gm->currentWall.get();
  if (!wall)
    for (Ky_Wall_Manager* w : engine.world().findObjectsOfType<Ky_Wall_Manager>())
      if (w->canPaint) wall = w;
  if (!wall || !wall->board || !wall->board->tilesParent) throw std::runtime_error("no wall is being played");
  KyBoderManager& board = *wall->board;
  const glm::mat4 m = board.tilesParent->transform().localToWorldMatrix();
  // Goes from the tiles' local space through the world to the screen; the result may be empty,
  // which the loop checks.
  auto screen = [&](float x, float z) {
    return worldToScreenPoint(glm::vec3(m * glm::vec4(x, 0.05f, z, 1.f)));
  };
  Json list = Json::array();
  for (int z = 0; z < board.height(); ++z)
    for (int x = 0; x < board.width(); ++x) {
      const Ky_Tile_Manager* tile = board.GetTile(x, z);
      // A cell spans one unit from its indices: cell (2, 3) has its corner at (2, 3) and its
      // centre at (2.5, 3.5).
      const auto centre = screen(static_cast<float>(x) + 0.5f, static_cast<float>(z) + 0.5f);
      const auto corner = screen(static_cast<float>(x), static_cast<float>(z));
      // Skipped cells leave no entry, so the list can be shorter than width times height; readers
      // should go by "cell", not by position.
      if (!tile || !centre || !corner) continue;
      // Blocked is tested first, so it wins over any painted state.
      const char* kind = tile->isUsed ? "blocked" : board.state().isPainted(x, z) ? "painted" : "bare";
      const bool painter = board.painter && board.painter->x_pos == x && board.painter->z_pos == z;
      list.push_back(Json{{"cell", {x, z}},
                          {"kind", kind},
                          {"painter", painter},
                          {"screen", {centre->x, centre->y}},
                          {"half", {std::fabs(centre->x - corner->x), std::fabs(centre->y - corner->y)}}});
    }
  return Json{{"wall", wall->gameObject().path()}, {"cells", list}};
}

Json describe(engine::Engine& engine) {
  auto& focus = engine.service<engine::Focus>();
  auto& say = engine.service<engine::Announcer>();
  const std::string focused = focus.focusedPath();
  return Json{{"reducedMotion", accessibility::reducedMotion()},
              {"systemReducedMotion", accessibility::systemPrefersReducedMotion()},
              {"highContrast", accessibility::highContrast()},
              {"focus", focused.empty() ? Json() : Json(focused)},
              {"focusVisible", focus.visible() && !focused.empty()},
              {"arrowKeysPaint", focus.arrowKeysTaken()},
              {"announcement", say.last()},
              {"announcements", say.takeSaid()}};
}
}  // namespace

std::string sayLevelAndWall(int level, int wall, int walls) {
  return "Level " + std::to_string(level) + ", " + sayWall(wall, walls);
}

// Starts in lower case because sayLevelAndWall() puts it mid-sentence: "Level 3, wall 1 of 4".
std::string sayWall(int wall, int walls) {
  return "wall " + std::to_string(wall) + " of " + std::to_string(walls);
}

// With 3 swipes and par 5 this gives "3 swipes, par 5"; a par of 0 or less drops the second part.
std::string saySwipes(int swipes, int par) {
  return plural(swipes, "swipe", "swipes") + (par > 0 ? ", par " + std::to_string(par) : "");
}

std::string sayWallFinished(int wall, int swipes) {
  return "Wall " + std::to_string(wall) + " finished in " + plural(swipes, "swipe", "swipes");
}

std::string sayLevelComplete(int level, int stars) {
  return "Level " + std::to_string(level) + " complete" +
         (stars >= 0 ? ", " + plural(stars, "star", "stars") : "");
}

// The callbacks hold the engine by reference, so they must not be called after it is gone.
void installAccessibility(engine::Engine& engine) {
  auto& focus = engine.service<engine::Focus>();
  focus.setArrowKeysTaken([&engine] { return wallBeingPlayed(engine); });
  focus.setDefaultControl([&engine] { return playControl(engine); });
  engine.service<engine::Announcer>();
  // Passed as a function, so the guard can ask for the current choice instead of keeping the one
  // at install time.
  engine.service<engine::ContrastGuard>().setEnabled([] { return accessibility::highContrast(); });
  engine.addFrameHook(engine::FramePhase::AfterLateUpdate, [&engine](float) { tell(engine); });

  auto& a = engine.automation();
  a.addCommand(
      "reduced-motion",
      [](const std::vector<std::string>& args) {
        accessibility::setReducedMotion(onOff(args, "reduced-motion on|off"));
        return Json{{"ok", true}, {"reducedMotion", accessibility::reducedMotion()}};
      },
      "reduced-motion on|off");
  a.addCommand(
      "high-contrast",
      [&engine](const std::vector<std::string>& args) {
        accessibility::setHighContrast(onOff(args, "high-contrast on|off"));
        // Refreshed after the choice is set, so that boards already in the scene are redrawn under
        // the new one.
        for (KyBoderManager* board : engine.world().findObjectsOfType<KyBoderManager>(true))
          board->refreshLook();
        return Json{{"ok", true}, {"highContrast", accessibility::highContrast()}};
      },
      "high-contrast on|off");
  a.addCommand(
      "cells", [&engine](const std::vector<std::string>&) { return cells(engine); }, "cells");
  a.addStateSection("accessibility", [&engine] { return describe(engine); });
}

}  // namespace game
