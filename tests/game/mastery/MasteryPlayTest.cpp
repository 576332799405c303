// Par, the swipe counter, stars and the move tip in the real gameplay scene on the real content.
#include <gtest/gtest.h>

#include "ads/AdsServices.h"
#include "board/KyMoveIndicator.h"
#include "engine/core/AtomicFile.h"
#include "engine/scene/World.h"
#include "kit/KyKit.h"
#include "level/StarsStore.h"
#include "level/WallPar.h"
#include "puzzle/Playability.h"
#include "puzzle/WallState.h"
#include "support/GameplayFixture.h"
#include "ui/Ky_LevelStars.h"
#include "ui/Ky_StarTotal.h"
#include "ui/Ky_SwipeCounter.h"
#include "ui/Ky_TipButton.h"

namespace {
using engine::RuntimePlatform;

// Drives the real gameplay scene and checks the score, the tip and the stars it reports, with a
// separate solver as the measure of par. A test starts a level with play() or launch(), swipes,
// then reads back gm.score, the counter's label, the move indicator or the stars store.
// followTips() repeats one cycle until the level is completed: wait for a wall that can be
// painted, ask for a tip, swipe it.
class MasteryTest : public testsupport::KitGameplayTest {
 protected:
  KyGameManager& play(int level, RuntimePlatform platform = RuntimePlatform::Desktop) {
    KyGameManager& gm = launch(level, platform);
    gm.onLevelStarted();
    frames(2);
    return gm;
  }
  std::optional<puzzle::Move> blockedWay(KyGameManager& gm) {
    // Wrapping in std::optional gives one optional whether fromPainter() returns a plain layout or
    // an optional one, so the loop can read it through *layout either way.
    const auto layout = std::optional(board(gm).state().fromPainter());
    for (puzzle::Move m : puzzle::kMoves)
      if (puzzle::slideCells(*layout, layout->startX, layout->startZ, m).empty()) return m;
    return std::nullopt;
  }
  std::string counterText() {
    auto* c = eng().world().findObjectOfType<Ky_SwipeCounter>(true);
    return c && c->label ? c->label->text : "";
  }
  // Waits for the next wall's turn to end (or the level to end).
  void untilPlayable(KyGameManager& gm) {
    // The limit of 240 frames keeps a wall that never becomes paintable from hanging the run. The
    // wait also ends on a completed level, so callers must look at levelCompleted again.
    for (int i = 0; i < 240 && !gm.levelCompleted && !(gm.currentWall && gm.currentWall->canPaint); ++i)
      frames(1);
  }
  // Plays the current level by following only the move tip; returns the swipes made.
  int followTips(KyGameManager& gm) {
    int swipes = 0;
    for (int guard = 0; guard < 400 && !gm.levelCompleted; ++guard) {
      untilPlayable(gm);
      if (gm.levelCompleted) break;
      EXPECT_TRUE(gm.showMoveTip()) << "no tip on " << gm.currentWall->gameObject().path();
      // EXPECT_TRUE records a failure but does not stop the loop, so it must end here before an
      // empty tipShown is dereferenced.
      if (!gm.tipShown) break;
      swipe(gm, *gm.tipShown);
      ++swipes;
      frames(2);
    }
    return swipes;
  }
};

TEST_F(MasteryTest, CounterCountsSwipesThatMovedThePainterOnly) {
  auto& gm = play(2);
  const std::optional<int> par = gm.score.wallPar();
  ASSERT_TRUE(par);
  // Nothing has been swiped yet, so the layout from the painter is still the wall's start and the
  // solver's fewest swipes must equal the par.
  EXPECT_EQ(par, puzzle::judgePlayability(board(gm).state().fromPainter(), 300000).fewestSwipes);
  EXPECT_EQ(counterText(), "SWIPES 0 \u00b7 PAR " + std::to_string(*par));
  const auto blocked = blockedWay(gm);
  ASSERT_TRUE(blocked) << "the start of level 2 has a side it cannot leave by";
  swipe(gm, *blocked);
  EXPECT_EQ(gm.score.wallSwipes(), 0) << "a failed move is not counted";
  // Makes a single swipe, in the first direction of kMoves that is not the blocked one. The start
  // must be open that way for the count to go from 0 to 1.
  for (puzzle::Move m : puzzle::kMoves)
    if (m != *blocked) {
      swipe(gm, m);
      break;
    }
  EXPECT_EQ(gm.score.wallSwipes(), 1);
  EXPECT_EQ(gm.score.levelSwipes(), 1);
  EXPECT_EQ(counterText(), "SWIPES 1 \u00b7 PAR " + std::to_string(*par));
}

TEST_F(MasteryTest, EachWallsParIsItsFewestSwipesFromItsStart) {
  auto& gm = launch(4);
  ASSERT_EQ(gm.house->walls.size(), 4u);
  int sum = 0;
  for (std::size_t i = 0; i < gm.house->walls.size(); ++i) {
    // wallPar() answers for the score's current wall, so the index has to move before each
    // comparison.
    gm.score.setCurrentWall(static_cast<int>(i));
    const auto proved =
        puzzle::judgePlayability(gm.house->walls[i]->board->state().fromPainter(), 1000000).fewestSwipes;
    ASSERT_TRUE(proved);
    EXPECT_EQ(gm.score.wallPar(), proved) << gm.housePaths[i];
    sum += *proved;
  }
  // An empty levelPar() would not equal an int, so this also shows that the level has a par at
  // all.
  EXPECT_EQ(gm.score.levelPar(), sum);
}

TEST_F(MasteryTest, TipOnDesktopComesAfterTenSecondsAndGoesWithTheNextSwipe) {
  auto& gm = play(3);
  auto* button = eng().world().findObjectOfType<Ky_TipButton>(true);
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->offered());
  gm.didSelectMoveTip();
  EXPECT_FALSE(gm.tipShown) << "not before ten seconds on the wall";
  // The extra 0.1 puts the clock clearly past the limit instead of right on it.
  seconds(KyGameManager::kTipFreeAfterSeconds + 0.1);
  EXPECT_TRUE(button->offered());
  gm.didSelectMoveTip();
  ASSERT_TRUE(gm.tipShown);
  auto* indicator = board(gm).gameObject().getComponent<KyMoveIndicator>();
  ASSERT_NE(indicator, nullptr);
  // Two empty optionals would compare equal too; the assertion on tipShown above rules that out.
  EXPECT_EQ(indicator->shown(), gm.tipShown);
  EXPECT_FALSE(indicator->cells().empty());
  swipe(gm, *gm.tipShown);
  EXPECT_FALSE(gm.tipShown) << "the tip lasts until the next swipe";
  EXPECT_FALSE(indicator->shown());
}

TEST_F(MasteryTest, PhoneTipNeedsAFinishedVideo) {
  auto& gm = play(3, RuntimePlatform::Android);
  auto* net = ads::AdsServices::of(eng()).localNetwork();
  ASSERT_NE(net, nullptr);
  auto* button = eng().world().findObjectOfType<Ky_TipButton>(true);
  EXPECT_TRUE(button->offered()) << "on a phone the tip is offered at once, behind a video";
  net->forceReady(ads::AdNetwork::kTipPlacement, true);
  // Both results take the same path: the press opens the overlay for the tip placement, the result
  // is set by hand, and two frames pass before the tip is checked.
  for (auto result : {ads::ShowResult::Skipped, ads::ShowResult::Failed}) {
    gm.didSelectMoveTip();
    EXPECT_TRUE(net->overlay().showing);
    EXPECT_EQ(net->overlay().placement, ads::AdNetwork::kTipPlacement);
    net->setResult(result);
    frames(2);
    EXPECT_FALSE(gm.tipShown) << ads::showResultName(result) << " gives no tip";
  }
  net->forceReady(ads::AdNetwork::kTipPlacement, false);
  gm.didSelectMoveTip();
  frames(2);
  EXPECT_FALSE(net->overlay().showing) << "a video that is not ready is not asked for";
  EXPECT_FALSE(gm.tipShown);
  net->forceReady(ads::AdNetwork::kTipPlacement, true);
  gm.didSelectMoveTip();
  net->setResult(ads::ShowResult::Finished);
  frames(2);
  EXPECT_TRUE(gm.tipShown) << "a watched video pays for the tip";
  EXPECT_FALSE(gm.score.walls()[0].skipped) << "and skips nothing";
}

TEST_F(MasteryTest, FollowingTipsFinishesALevelAtParWithThreeStarsKeptOverAWorseReplay) {
  auto& gm = play(2);
  const int par = *gm.score.levelPar();
  EXPECT_EQ(followTips(gm), par);
  ASSERT_TRUE(gm.levelCompleted);
  for (const auto& w : gm.score.walls()) EXPECT_EQ(w.swipes, *w.par);
  auto& store = eng().service<level::StarsStore>();
  EXPECT_EQ(store.lastStars(), 3);
  EXPECT_EQ(store.best(2), 3);
  auto* stars = eng().world().findObjectOfType<Ky_LevelStars>(true);
  ASSERT_NE(stars, nullptr);
  EXPECT_EQ(stars->shown(), 3);
  EXPECT_TRUE(stars->gameObject().activeInHierarchy());

  // A worse replay of the same level: skipping its first wall gives one star; the best stays.
  auto& again = play(2);
  // A skipped wall holds the level to one star, however well the other walls are played, which
  // makes this replay surely worse than the first.
  skipWall(again);
  untilPlayable(again);
  followTips(again);
  ASSERT_TRUE(again.levelCompleted);
  auto& store2 = eng().service<level::StarsStore>();
  EXPECT_EQ(store2.lastStars(), 1);
  EXPECT_EQ(store2.best(2), 3);
  std::string bytes;
  // Reads the file itself, so the best is proved to be on disk and not just in the store's memory.
  ASSERT_TRUE(engine::readWholeFile(dataDir_ / level::StarsStore::kFileName, bytes));
  EXPECT_EQ(level::StarsStore::decode(bytes)->at(2), 3);

  launch(3);
  auto* total = eng().world().findObjectOfType<Ky_StarTotal>(true);
  ASSERT_NE(total, nullptr);
  // Level 2 is the one level with stars here, so its best of 3 is the whole total; the replay's
  // one star is not added.
  EXPECT_EQ(total->label->text, "\u2605 3");
}

}  // namespace
