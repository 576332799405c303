/*
 * Works out the next move on the wall in play and shows it through the indicator. update begins a
 * search when the board or the painter's cell differs from the remembered one, advances it a slice
 * per frame, and shows or clears the move once it has an answer. moveMade and onDisable forget the
 * position, so the next search starts afresh.
 */
#include "ui/KyTutorialHand.h"

#include "board/Ky_Wall_Manager.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "puzzle/NextMove.h"

namespace {
// The wall the player is painting now: only one takes input at a time.
KyBoderManager* boardInPlay() {
  for (auto* wall : engine::Engine::current().world().findObjectsOfType<Ky_Wall_Manager>()) {
    if (!wall->canPaint || wall->isFullyPainted || !wall->board) continue;
    KyBoderManager* board = wall->board.get();
    if (board->painter && board->painter->gameObject().activeInHierarchy()) return board;
  }
  return nullptr;
}
}  // namespace

void KyTutorialHand::onDisable() {
  if (indicator) indicator->clear();
  solved_ = false;
  search_.reset();
  board_ = nullptr;
}

void KyTutorialHand::moveMade() {
  if (indicator) indicator->clear();
  solved_ = false;
  search_.reset();
  board_ = nullptr;
}

void KyTutorialHand::letGo() {
  letGo_ = true;
  moveMade();
}

void KyTutorialHand::setMakingWay(bool way) {
  makingWay_ = way;
  // Stepping aside forgets the position, so once the flag drops update searches again and the hand
  // comes back by itself.
  if (way) moveMade();
}

void KyTutorialHand::update() {
  if (!indicator) return;
  if (letGo_ || makingWay_) return;
  KyBoderManager* board = boardInPlay();
  // Nothing to teach between walls, nor while a slide runs: the next move is known at landing.
  if (!board || board->painterIsMovingNow) {
    if (solved_) indicator->clear();
    solved_ = false;
    search_.reset();
    board_ = nullptr;
    return;
  }
  const glm::ivec2 cell{board->state().x(), board->state().z()};
  // solved_ means a search was begun for this position, not that it has finished.
  if (!solved_ || board != board_ || cell != cell_) {
    board_ = board;
    cell_ = cell;
    solved_ = true;
    search_.emplace(puzzle::nextMoveSearch(board->state(), &board->guide));
  }
  if (!search_ || !search_->think(puzzle::kTipStepsPerFrame)) return;
  puzzle::teach(board->guide, board->state(), *search_);
  if (const auto move = search_->tip().move)
    indicator->showMove(*board, static_cast<KyBoderManager::MOVE_SIDE>(*move));
  else
    indicator->clear();
  // With the search gone and solved_ still true, later frames return early until the position
  // changes or is forgotten.
  search_.reset();
}

void KyTutorialHand::registerType(engine::ComponentRegistry& r) {
  r.add<KyTutorialHand>("KyTutorialHand").field("indicator", &KyTutorialHand::indicator);
}
