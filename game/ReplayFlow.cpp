// The replay scene's controller: the planned level's house played at once, and back to the level
// map or the menu at its end. Nothing of the saved progress is read for the house or written.
#include "base/Var.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "game/KyGameManager.h"
#include "game/PlayAgain.h"
#include "ui/Ky_GamePlay.h"
#include "ui/Ky_Rate_Manager.h"

bool KyGameManager::replayPlanned() const {
  const game::ReplayPlan& plan = engine::Engine::current().service<game::ReplayPlan>();
  return plan.pending && plan.level >= 1 && plan.walls.size() == 4;
}

void KyGameManager::startReplay() {
  auto& engine = engine::Engine::current();
  game::ReplayPlan& plan = engine.service<game::ReplayPlan>();
  plan.pending = false;
  replay = true;
  // The level's rate popup belongs to the level in progress: not shown over a replay.
  if (auto* rate = engine.world().findObjectOfType<Ky_Rate_Manager>()) rate->gameObject().setActive(false);
  // The level-complete screen leads back to the map, or to the menu.
  if (ui_LevelCompleted)
    for (engine::Transform* c : ui_LevelCompleted->transform().children()) {
      if (c->gameObject().name() == "ReplayMenu") c->gameObject().setActive(true);
      if (c->gameObject().name() == "Next")
        if (auto* label = c->gameObject().getComponentInChildren<engine::Text>(true)) label->text = "LEVELS";
    }
  level = plan.level;
  if (auto* hud = component<Ky_GamePlay>(ui_Gameplay); hud && hud->levelLabel)
    hud->levelLabel->text = "LEVEL " + std::to_string(level);
  replayWalls_ = plan.walls;
  prepareHouse();
  onLevelStarted();
}

void KyGameManager::leaveReplay(bool toMap) {
  Var::setReplayedLevel(0);
  engine::Engine::current().service<game::ReplayPlan>().openMap = toMap;
  Var::ChangeScene("GameplayScene", glm::vec4(0.05f, 0.05f, 0.05f, 1.f), 1.f);
}

void KyGameManager::didSelectReplayMenu() {
  if (replay) leaveReplay(false);
}
