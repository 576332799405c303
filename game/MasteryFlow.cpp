// The gameplay controller's par, swipe counter, stars and move tip: what it tells the HUD, the
// level-complete screen and the menu about how well a level is played.
#include "ads/TipVideo.h"
#include "base/Var.h"
#include "board/KyMoveIndicator.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/KyGameManager.h"
#include "game/LevelTallyOf.h"
#include "level/PlayableWalls.h"
#include "level/StarsStore.h"
#include "level/WallPar.h"
#include "puzzle/NextMove.h"
#include "ui/KyTutorialHand.h"
#include "ui/Ky_HudNote.h"
#include "ui/Ky_LevelStars.h"
#include "ui/Ky_LevelTally.h"
#include "ui/Ky_StarTotal.h"
#include "ui/Ky_SwipeCounter.h"
#include "ui/Ky_TipButton.h"

namespace {
// Gives null both for an unset layer and for a layer without a T, so callers test one pointer and
// a scene may leave the widget out.
template <class T>
T* inLayer(const engine::ObjRef& layer) {
  return layer ? layer->getComponentInChildren<T>(true) : nullptr;
}
}  // namespace

// Takes paths in house order and keeps one par entry per path, empty where no par is known, so one
// index serves walls, paths and pars. prepareHouse() calls this before the first wall becomes
// playable, which needs both lists.
void KyGameManager::beginLevelScore(const std::vector<std::string>& wallPaths) {
  builtPaths_ = wallPaths;
  std::vector<std::optional<int>> pars;
  for (const std::string& path : wallPaths) pars.push_back(level::wallPar(path));
  score.begin(pars);
  refreshMasteryHud();
}

void KyGameManager::wallBecamePlayable(const Ky_Wall_Manager& wall) {
  hideMoveTip();
  secondsOnWall = 0.f;
  if (wall.board) wall.board->guide.clear();
  beforeSwipes_.clear();
  if (house)
    for (std::size_t i = 0; i < house->walls.size(); ++i)
      if (house->walls[i].get() == &wall) {
        score.setCurrentWall(static_cast<int>(i));
        guideTipFromStart(i, wall);
      }
  refreshMasteryHud();
}

void KyGameManager::guideTipFromStart(std::size_t i, const Ky_Wall_Manager& wall) {
  if (!wall.board) return;
  wall.board->guide.clear();
  // A solution from the start, the catalogue's stored one or the one the playable-wall check
  // found for a wall the game did not ship: tips along it need no search.
  if (i < builtPaths_.size()) {
    std::vector<puzzle::Move> moves = level::wallSolution(builtPaths_[i]);
    if (moves.empty()) moves = level::checkWall(builtPaths_[i]).solution;
    if (!moves.empty()) puzzle::followFrom(wall.board->guide, wall.board->state(), moves);
  }
}

void KyGameManager::masteryUpdate(float dt) {
  if (currentWall && currentWall->canPaint) secondsOnWall += dt;
  const bool counterBehind = currentWall && currentWall->canPaint && counterWall_ != score.currentWall();
  if (counterBehind || tipOffered() != tipButtonShown_) refreshMasteryHud();
}

void KyGameManager::masterySwipe() {
  score.swiped();
  hideMoveTip();
  refreshMasteryHud();
}

bool KyGameManager::tipOffered() const {
  if (!levelStarted || levelCompleted || !currentWall || !currentWall->canPaint) return false;
  // On desktop 9.9 s is too early and 10 s is enough; a phone has no wait because the video is the
  // price.
  return Var::IsMobile() || secondsOnWall >= kTipFreeAfterSeconds;
}

void KyGameManager::didSelectMoveTip() {
  if (!tipOffered()) return;
  if (!Var::IsMobile()) {
    showMoveTip();
    return;
  }
  // On a phone the tip waits for a video watched to its end.
  engine::Ref<KyGameManager> self(this);
  const bool asked = engine::Engine::current().service<ads::TipVideo>().request([self] {
    if (self) self->showMoveTip();
  });
  // A press that does nothing says why.
  if (!asked)
    if (auto* note = inLayer<Ky_HudNote>(ui_Gameplay)) note->show(kNoTipVideoText);
}

bool KyGameManager::showMoveTip() {
  hideMoveTip();
  if (!currentWall || !currentWall->board || !currentWall->canPaint) return false;
  KyBoderManager& board = *currentWall->board;
  const puzzle::MoveTip tip = puzzle::nextMove(board.state(), &board.guide);
  if (!tip.move) return false;
  auto* indicator = board.gameObject().getComponent<KyMoveIndicator>();
  if (!indicator) indicator = &board.gameObject().addComponent<KyMoveIndicator>();
  indicator->look = KyMoveIndicator::Look::Tip;
  // The hint keeps off the wall while the tip shows, so the two never lie on each other.
  if (auto* hand = component<KyTutorialHand>(ui_Tutorial)) hand->setMakingWay(true);
  if (!indicator->show(*tip.move)) {
    if (auto* hand = component<KyTutorialHand>(ui_Tutorial)) hand->setMakingWay(false);
    return false;
  }
  tipShown = tip.move;
  // The first tip ever says what it is.
  auto& prefs = engine::Engine::current().prefs();
  if (prefs.getInt(kTipExplainedPref, 0) == 0) {
    prefs.setInt(kTipExplainedPref, 1);
    if (auto* note = inLayer<Ky_HudNote>(ui_Gameplay)) note->show(kTipExplainedText, 4.f);
  }
  return true;
}

void KyGameManager::hideMoveTip() {
  if (tipShown)
    if (auto* hand = component<KyTutorialHand>(ui_Tutorial)) hand->setMakingWay(false);
  tipShown.reset();
  if (house)
    for (auto& w : house->walls)
      if (w && w->board)
        if (auto* indicator = w->board->gameObject().getComponent<KyMoveIndicator>()) indicator->hide();
}

void KyGameManager::masteryLevelCompleted(int finishedLevel) {
  hideMoveTip();
  const std::optional<int> stars = score.stars();
  auto& store = engine::Engine::current().service<level::StarsStore>();
  // The house is kept with the stars, so the level can be played again as it was.
  bool skipped = false;
  for (const auto& w : score.walls()) skipped = skipped || w.skipped;
  store.recordPlay(finishedLevel, stars, skipped ? std::nullopt : std::optional<int>(score.levelSwipes()),
                   housePaths);
  if (auto* shown = inLayer<Ky_LevelStars>(ui_LevelCompleted)) shown->show(stars);
  if (auto* tally = inLayer<Ky_LevelTally>(ui_LevelCompleted)) tally->show(levelTallyOf(score.walls()));
  refreshMasteryHud();
}

void KyGameManager::refreshMasteryHud() {
  // While the house turns, the counter still shows what the finished wall took; it moves on to
  // the next wall once that wall can be painted (and at once on the level's first wall).
  if (!currentWall || currentWall->canPaint || score.currentWall() < counterWall_ || !levelStarted)
    counterWall_ = score.currentWall();
  if (auto* counter = inLayer<Ky_SwipeCounter>(ui_Gameplay)) {
    const auto& walls = score.walls();
    const auto shown = static_cast<std::size_t>(counterWall_);
    if (shown < walls.size() && counterWall_ != score.currentWall())
      counter->show(walls[shown].swipes, walls[shown].par);
    else
      counter->show(score.wallSwipes(), score.wallPar());
    // The level-complete screen's tally takes over from the wall's count.
    if (counter->label) counter->label->gameObject().setActive(!levelCompleted);
  }
  tipButtonShown_ = tipOffered();
  if (auto* tip = inLayer<Ky_TipButton>(ui_Gameplay)) tip->setOffered(tipButtonShown_, Var::IsMobile());
  if (auto* total = inLayer<Ky_StarTotal>(ky_Menu))
    total->show(engine::Engine::current().service<level::StarsStore>().total());
}
