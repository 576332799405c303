// Starting a wall again and taking swipes back, in the real gameplay scene on the real content:
// the wall, the count, the stars, the tip and the tutorial's hand all follow.
#include <gtest/gtest.h>

#include "board/KyMoveIndicator.h"
#include "engine/scene/World.h"
#include "kit/KyKit.h"
#include "level/StarsStore.h"
#include "support/GameplayFixture.h"
#include "ui/KyTutorialHand.h"
#include "ui/Ky_RetryControls.h"
#include "ui/Ky_SwipeCounter.h"

namespace {
using engine::RuntimePlatform;

// Plays walls by the move tip, then takes swipes back or restarts, and checks that the board, the
// score and the controls agree afterwards. tip() asks the manager for the best move and waste()
// picks a different one that still moves the painter, so a test can leave the shortest way on
// purpose. Board states are copied before a swipe and compared after the undo or restart.
// finishWallByTips() stops as soon as its wall is painted, which leaves the house turning;
// untilPlayable() waits that turn out.
class RetryTest : public testsupport::KitGameplayTest {
 protected:
  KyGameManager& play(int level) {
    KyGameManager& gm = launch(level);
    gm.onLevelStarted();
    frames(2);
    return gm;
  }
  void untilPlayable(KyGameManager& gm) {
    for (int i = 0; i < 240 && !gm.levelCompleted && !(gm.currentWall && gm.currentWall->canPaint); ++i)
      frames(1);
  }
  puzzle::Move tip(KyGameManager& gm) {
    EXPECT_TRUE(gm.showMoveTip());
    // The fallback keeps a missing tip from dereferencing an empty optional; the failure is
    // already recorded by the line above.
    return gm.tipShown.value_or(puzzle::Move::Right);
  }
  // A move that leaves the painter's cell and is not the tip's: a wasted swipe.
  std::optional<puzzle::Move> waste(KyGameManager& gm) {
    // Asking for the best move has a side effect: the tip is shown when waste() returns.
    const puzzle::Move best = tip(gm);
    for (puzzle::Move m : puzzle::kMoves)
      if (m != best && !board(gm).state().slide(m).empty()) return m;
    return std::nullopt;
  }
  // Plays the current wall to its end by the tip; the swipes it took.
  int finishWallByTips(KyGameManager& gm) {
    // Held separately because gm.currentWall moves on once the wall is finished, and the loop
    // would then look at the next wall.
    Ky_Wall_Manager* wall = gm.currentWall.get();
    int n = 0;
    while (!wall->isFullyPainted && n < 200) {
      swipe(gm, tip(gm));
      ++n;
    }
    frames(2);
    return n;
  }
  KyTutorialHand& hand() { return *eng().world().findObjectOfType<KyTutorialHand>(true); }
};

TEST_F(RetryTest, AWastedSwipeTakenBackStillFinishesInParWithThreeStars) {
  auto& gm = play(2);
  EXPECT_FALSE(gm.canUndo()) << "nothing to take back before the first swipe";
  swipe(gm, tip(gm));
  const puzzle::WallState before = board(gm).state();
  const auto wasted = waste(gm);
  ASSERT_TRUE(wasted) << "a move other than the best one";
  swipe(gm, *wasted);
  ASSERT_EQ(gm.score.wallSwipes(), 2);
  // Without a real change, the comparison after the undo would pass even if the undo did nothing.
  ASSERT_NE(board(gm).state(), before);
  ASSERT_TRUE(gm.canUndo());
  ASSERT_TRUE(gm.undoSwipe());
  EXPECT_EQ(board(gm).state(), before) << "the tiles it painted bare again, the painter where it stood";
  EXPECT_EQ(gm.score.wallSwipes(), 1);
  while (!gm.levelCompleted) {
    untilPlayable(gm);
    if (gm.levelCompleted) break;
    finishWallByTips(gm);
  }
  // The count went 1, 2 and back to 1, so following the tips from there ends exactly at par. A
  // wasted swipe still counted would leave the first wall one over.
  for (const auto& w : gm.score.walls()) EXPECT_EQ(w.swipes, *w.par);
  EXPECT_EQ(eng().service<level::StarsStore>().lastStars(), 3);
}

TEST_F(RetryTest, UndoStepsBackOneSwipeAPressToTheWallsStart) {
  auto& gm = play(3);
  const puzzle::WallState start = board(gm).state();
  std::vector<puzzle::WallState> seen{start};
  for (int i = 0; i < 3; ++i) {
    swipe(gm, tip(gm));
    seen.push_back(board(gm).state());
  }
  // Drops the state the board is in now, leaving the start and the states after swipes 1 and 2.
  // The first undo must then match the last of these three, with a count of 3 - 1 = 2, and the
  // following ones give 1 and 0.
  seen.pop_back();
  while (!seen.empty()) {
    ASSERT_TRUE(gm.undoSwipe());
    EXPECT_EQ(board(gm).state(), seen.back());
    EXPECT_EQ(gm.score.wallSwipes(), static_cast<int>(seen.size()) - 1);
    seen.pop_back();
  }
  EXPECT_EQ(board(gm).state(), start);
  EXPECT_FALSE(gm.undoSwipe()) << "never past the wall's start";
  EXPECT_FALSE(gm.canRestart());
}

TEST_F(RetryTest, ARestartMidWallEndsInAFinishedWallInPar) {
  auto& gm = play(3);
  const puzzle::WallState start = board(gm).state();
  Ky_Wall_Manager* first = gm.currentWall.get();
  swipe(gm, tip(gm));
  swipe(gm, *waste(gm));
  ASSERT_TRUE(gm.canRestart());
  // A key does the same as the control: R restarts.
  key(engine::Key::R);
  EXPECT_EQ(board(gm).state(), start) << "every tile bare again, the painter on its start";
  EXPECT_EQ(gm.score.wallSwipes(), 0);
  EXPECT_FALSE(gm.tipShown);
  // Equals par only if the restart cleared both the two earlier swipes and the tiles they painted.
  EXPECT_EQ(finishWallByTips(gm), *gm.score.walls()[0].par);
  EXPECT_TRUE(first->isFullyPainted);
  EXPECT_TRUE(first->wallSuccessfullyCompleted);
}

TEST_F(RetryTest, ARestartDuringLevelOnesTutorialEndsInAFinishedWall) {
  auto& gm = play(1);
  const puzzle::WallState start = board(gm).state();
  ASSERT_TRUE(hand().indicator->shown());
  const glm::ivec2 startCell = hand().indicator->fromCell();
  // Copied as a value, because the hand shows another move once the painter has left the start.
  const puzzle::Move firstHint = *hand().indicator->shown();
  swipe(gm, firstHint);
  // The hint is read anew here: it now belongs to the cell where the first swipe ended.
  swipe(gm, *hand().indicator->shown());
  ASSERT_TRUE(gm.restartWall());
  frames(1);
  EXPECT_EQ(board(gm).state(), start);
  ASSERT_TRUE(hand().indicator->shown()) << "the hand follows the restart";
  EXPECT_EQ(hand().indicator->fromCell(), startCell);
  EXPECT_EQ(hand().indicator->shown(), firstHint);
  // And an undo: the hand shows the move from where the painter stands again.
  swipe(gm, firstHint);
  // Backspace takes back one swipe. Only one was made since the restart, so the wall is at its
  // start again.
  key(engine::Key::Backspace);
  frames(1);
  EXPECT_EQ(board(gm).state(), start);
  EXPECT_EQ(hand().indicator->fromCell(), startCell);
  Ky_Wall_Manager* wall = gm.currentWall.get();
  for (int n = 0; n < 50 && !wall->isFullyPainted; ++n) {
    ASSERT_TRUE(hand().indicator->shown()) << "move " << n;
    swipe(gm, *hand().indicator->shown());
    frames(1);
  }
  EXPECT_TRUE(wall->isFullyPainted);
}

TEST_F(RetryTest, WhileTheHouseTurnsTheCounterShowsWhatTheFinishedWallTook) {
  auto& gm = play(3);
  auto* counter = eng().world().findObjectOfType<Ky_SwipeCounter>(true);
  ASSERT_NE(counter, nullptr);
  // Taken before the wall is played, since wallPar() speaks of the next wall as soon as this one
  // is finished.
  const int par = *gm.score.wallPar();
  const int took = finishWallByTips(gm);
  ASSERT_FALSE(gm.currentWall->canPaint) << "the house is turning";
  // The score already stands on the next wall with 0 swipes, so the label has to come from the
  // finished wall's count and par.
  EXPECT_EQ(counter->label->text, Ky_SwipeCounter::textFor(took, par));
  EXPECT_EQ(gm.score.wallSwipes(), 0) << "the score itself is on the next wall";
  untilPlayable(gm);
  ASSERT_TRUE(gm.currentWall->canPaint);
  frames(1);
  EXPECT_EQ(counter->label->text, Ky_SwipeCounter::textFor(0, gm.score.wallPar()));
}

TEST_F(RetryTest, NeitherActsWhileSlidingTurningOrOnceTheLevelIsDone) {
  auto& gm = play(3);
  auto* controls = eng().world().findObjectOfType<Ky_RetryControls>(true);
  ASSERT_NE(controls, nullptr);
  auto pressable = [](const engine::ObjRef& o) { return o->getComponent<engine::Button>()->interactable; };
  EXPECT_FALSE(pressable(controls->undoButton));
  swipe(gm, tip(gm));
  frames(1);
  EXPECT_TRUE(pressable(controls->undoButton));
  EXPECT_TRUE(pressable(controls->restartButton));
  // While the painter slides.
  board(gm).MovePainter(static_cast<KyBoderManager::MOVE_SIDE>(tip(gm)));
  frames(1);
  ASSERT_TRUE(board(gm).painterIsMovingNow);
  EXPECT_FALSE(gm.restartWall());
  EXPECT_FALSE(gm.undoSwipe());
  frames(1);
  EXPECT_FALSE(pressable(controls->undoButton));
  // The slide has to end before the wall is played on, as the next tip must start from a resting
  // painter.
  for (int i = 0; i < 120 && board(gm).painterIsMovingNow; ++i) frames(1);
  // While the house turns to the next wall.
  finishWallByTips(gm);
  ASSERT_FALSE(gm.currentWall->canPaint) << "the house is turning";
  EXPECT_FALSE(gm.canRestart());
  EXPECT_FALSE(gm.canUndo());
  untilPlayable(gm);
  EXPECT_FALSE(gm.canUndo()) << "a new wall starts with nothing to take back";
  // A skipped wall stays skipped.
  swipe(gm, tip(gm));
  // One swipe was made on this second wall, so there would be something to take back if the skip
  // did not forbid it.
  skipWall(gm);
  EXPECT_FALSE(gm.undoSwipe());
  EXPECT_FALSE(gm.restartWall());
  EXPECT_TRUE(gm.score.walls()[1].skipped);
  while (!gm.levelCompleted) {
    untilPlayable(gm);
    if (gm.levelCompleted) break;
    finishWallByTips(gm);
  }
  EXPECT_FALSE(gm.canRestart());
  EXPECT_FALSE(gm.canUndo());
  // Finishing the remaining walls must not clear the skip mark on index 1.
  EXPECT_TRUE(gm.score.walls()[1].skipped);
  // On the level-complete screen the controls are gone, not left there dimmed.
  frames(1);
  EXPECT_FALSE(controls->restartButton->activeInHierarchy());
  EXPECT_FALSE(controls->undoButton->activeInHierarchy());
}

}  // namespace
