// The gameplay controller's retry: the current wall started again, or its last swipe taken back,
// from the states the board had before each swipe. The swipe counter, the move tip and the
// tutorial's hand follow the wall back.
#include "base/Var.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/KyGameManager.h"
#include "ui/KyTutorialHand.h"
#include "ui/Ky_RetryControls.h"

bool KyGameManager::canSetBack() const {
  if (!levelStarted || levelCompleted || !currentWall || !currentWall->board) return false;
  const KyBoderManager& board = *currentWall->board;
  // Not while it slides, not while the house turns (no wall can paint then), not once painted.
  return currentWall->canPaint && !currentWall->isFullyPainted && !board.painterIsMovingNow &&
         !board.isFullyPainted() && !beforeSwipes_.empty();
}

bool KyGameManager::canRestart() const { return canSetBack(); }

bool KyGameManager::canUndo() const { return canSetBack(); }

bool KyGameManager::restartWall() {
  if (!canRestart()) return false;
  const puzzle::WallState start = beforeSwipes_.front();
  if (!setWallBack(start)) return false;
  beforeSwipes_.clear();
  score.restartedCurrent();
  // From its start the wall's solution guides the tip again.
  if (house)
    for (std::size_t i = 0; i < house->walls.size(); ++i)
      if (house->walls[i].get() == currentWall.get()) guideTipFromStart(i, *currentWall);
  refreshMasteryHud();
  return true;
}

bool KyGameManager::undoSwipe() {
  if (!canUndo()) return false;
  const puzzle::WallState before = beforeSwipes_.back();
  if (!setWallBack(before)) return false;
  beforeSwipes_.pop_back();
  score.unswiped();
  // The guide's place along its solution is lost; the tip searches from here.
  currentWall->board->guide.clear();
  refreshMasteryHud();
  return true;
}

bool KyGameManager::setWallBack(const puzzle::WallState& to) {
  if (!currentWall->board->restoreState(to)) return false;
  hideMoveTip();
  if (auto* hand = component<KyTutorialHand>(ui_Tutorial)) hand->moveMade();
  return true;
}

void KyGameManager::retryUpdate() {
  if (levelStarted && !levelCompleted) {
    auto& input = engine::Engine::current().input();
    if (input.getKeyDown(engine::Key::R))
      restartWall();
    else if (input.getKeyDown(engine::Key::Backspace) || input.getKeyDown(engine::Key::Z))
      undoSwipe();
  }
  refreshRetryHud();
}

void KyGameManager::refreshRetryHud() {
  // Once the level is done the controls go: nothing is left to set back.
  const int shown =
      (canRestart() ? 1 : 0) | (canUndo() ? 2 : 0) | (Var::IsMobile() ? 0 : 4) | (levelCompleted ? 0 : 8);
  if (shown == retryShown_) return;
  retryShown_ = shown;
  if (auto* controls = ui_Gameplay ? ui_Gameplay->getComponentInChildren<Ky_RetryControls>(true) : nullptr)
    controls->show(shown & 1, shown & 2, shown & 4, shown & 8);
}
