// The move tip where working it out takes more than a frame's slice: the HUD says the tip is
// thinking, the search goes on a slice a frame, and then the tip shows a fewest-swipe move. A
// swipe while it thinks drops it.
#include <gtest/gtest.h>

#include "puzzle/NextMove.h"
#include "support/GameplayFixture.h"
#include "ui/Ky_HudNote.h"

namespace {

class TipOverFramesTest : public testsupport::KitGameplayTest {
 protected:
  KyGameManager& play(int level) {
    KyGameManager& gm = launch(level);
    gm.onLevelStarted();
    frames(2);
    // So small a slice that even a catalogue wall takes many frames.
    gm.tipStepsPerFrame = 40;
    return gm;
  }
  std::string note() {
    auto* n = eng().world().findObjectOfType<Ky_HudNote>(true);
    return n ? n->shown() : "";
  }
  // A first swipe off the wall's stored solution, so the tip has to search.
  void leaveTheSolution(KyGameManager& gm) {
    const puzzle::WallState start = board(gm).state();
    const auto stored = board(gm).guide.at(start.layout(), start.x(), start.z(), start.paintedTiles());
    for (puzzle::Move m : puzzle::kMoves) {
      puzzle::WallState after = start;
      if ((stored && stored->first == m) || !after.apply(m) || after.unpaintedCount() == 0) continue;
      swipe(gm, m);
      return;
    }
  }
};

TEST_F(TipOverFramesTest, ThinksOverFramesThenShowsAFewestSwipeMove) {
  KyGameManager& gm = play(60);
  leaveTheSolution(gm);
  const puzzle::WallState here = board(gm).state();
  const auto exact = puzzle::finishFrom(here);
  ASSERT_TRUE(exact && exact->solved());

  EXPECT_TRUE(gm.showMoveTip());
  ASSERT_TRUE(gm.tipThinking) << "a 40-step slice settles no search on this wall";
  EXPECT_FALSE(gm.tipShown);
  int frameCount = 0;
  for (; frameCount < 2000 && gm.tipThinking; ++frameCount) {
    EXPECT_EQ(note(), KyGameManager::kTipThinkingText);
    frames(1);
  }
  EXPECT_GT(frameCount, 1);
  ASSERT_FALSE(gm.tipThinking);
  ASSERT_TRUE(gm.tipShown);
  EXPECT_NE(note(), KyGameManager::kTipThinkingText);

  // The move leaves one swipe fewer than the fewest from here.
  puzzle::WallState after = here;
  ASSERT_TRUE(after.apply(*gm.tipShown));
  const auto rest = puzzle::finishFrom(after);
  ASSERT_TRUE(rest && rest->solved());
  EXPECT_EQ(rest->moves, exact->moves - 1);
  // What the search found becomes the guide: the next tip is at once.
  swipe(gm, *gm.tipShown);
  EXPECT_TRUE(gm.showMoveTip());
  EXPECT_FALSE(gm.tipThinking);
  EXPECT_TRUE(gm.tipShown);
}

TEST_F(TipOverFramesTest, ASwipeWhileItThinksDropsIt) {
  KyGameManager& gm = play(60);
  leaveTheSolution(gm);
  EXPECT_TRUE(gm.showMoveTip());
  ASSERT_TRUE(gm.tipThinking);
  const puzzle::WallState here = board(gm).state();
  for (puzzle::Move m : puzzle::kMoves) {
    puzzle::WallState after = here;
    if (!after.apply(m)) continue;
    swipe(gm, m);
    break;
  }
  EXPECT_FALSE(gm.tipThinking);
  EXPECT_FALSE(gm.tipShown);
  EXPECT_NE(note(), KyGameManager::kTipThinkingText);
}

}  // namespace
