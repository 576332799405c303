// The counter read at a glance, the level's tally beside its stars, and the hint and the move tip
// kept apart, in the real gameplay scene on the real content.
#include <gtest/gtest.h>

#include <glm/common.hpp>

#include "ads/AdsServices.h"
#include "board/KyMoveIndicator.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/LevelTallyOf.h"
#include "kit/KyKit.h"
#include "support/GameplayFixture.h"
#include "ui/KyTutorialHand.h"
#include "ui/Ky_HudNote.h"
#include "ui/Ky_LevelTally.h"
#include "ui/Ky_SwipeCounter.h"

namespace {
using engine::RuntimePlatform;

// Most of these tests play a real level through the helpers here: play starts it, swipe sends a
// move and waits out the slide, and the checks then read the score, the labels, the note and the
// arrows on the wall. Arrows are counted as children of the board's tilesParent by object name,
// which is how the hint's and the tip's are told apart. board() looks up the current wall at each
// call, so it follows the game from wall to wall. The two text tests need no scene and check
// wording alone.
class GlanceTest : public testsupport::KitGameplayTest {
 protected:
  KyGameManager& play(int level, RuntimePlatform platform = RuntimePlatform::Desktop) {
    KyGameManager& gm = launch(level, platform);
    gm.onLevelStarted();
    frames(2);
    return gm;
  }
  KyBoderManager& board(KyGameManager& gm) { return *gm.currentWall->board; }
  void land(KyGameManager& gm) {
    // The limit keeps a painter that never stops from hanging the test; the extra frame lets
    // whatever answers the landing update.
    for (int i = 0; i < 120 && board(gm).painterIsMovingNow; ++i) frames(1);
    frames(1);
  }
  void swipe(KyGameManager& gm, puzzle::Move m) {
    // The cast relies on puzzle::Move and MOVE_SIDE giving the same number to the same direction.
    board(gm).MovePainter(static_cast<KyBoderManager::MOVE_SIDE>(m));
    land(gm);
  }
  // A move that leaves the painter's cell, other than `not_`.
  puzzle::Move movingWay(KyGameManager& gm, std::optional<puzzle::Move> not_ = std::nullopt) {
    // An empty slide means a wall or edge blocks that way. With no move to avoid, the first test
    // holds for each move, since a move never equals an empty optional.
    for (puzzle::Move m : puzzle::kMoves)
      if (m != not_ && !board(gm).state().slide(m).empty()) return m;
    // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
    // and some move is still handed back.
    ADD_FAILURE() << "the painter cannot move";
    return puzzle::kMoves[0];
  }
  // The bars of moves on the wall now: the hint's and the tip's, each by its name.
  int barsOnWall(KyGameManager& gm, const std::string& name) {
    int n = 0;
    // An object already marked destroyed can still be listed among the children, so it is left out
    // of the count.
    for (const engine::Transform* c : board(gm).tilesParent->transform().children())
      if (c->gameObject().name() == name && !c->gameObject().destroyed()) ++n;
    return n;
  }
  static puzzle::Move opposite(puzzle::Move m) {
    switch (m) {
      case puzzle::Move::Right:
        return puzzle::Move::Left;
      case puzzle::Move::Left:
        return puzzle::Move::Right;
      case puzzle::Move::Up:
        return puzzle::Move::Down;
      default:
        return puzzle::Move::Up;
    }
  }
  KyTutorialHand& hand() { return *eng().world().findObjectOfType<KyTutorialHand>(true); }
  Ky_HudNote& note() { return *eng().world().findObjectOfType<Ky_HudNote>(true); }
};

TEST(CounterText, SaysWhatItCountsUpToThreeDigits) {
  EXPECT_EQ(Ky_SwipeCounter::textFor(0, 5), "SWIPES 0 \u00b7 PAR 5");
  EXPECT_EQ(Ky_SwipeCounter::textFor(999, 999), "SWIPES 999 \u00b7 PAR 999");
  EXPECT_EQ(Ky_SwipeCounter::textFor(7, std::nullopt), "SWIPES 7");
}

TEST_F(GlanceTest, CounterChangesColourAndPulsesOnceWhenItPassesPar) {
  auto& gm = play(2);
  auto* counter = eng().world().findObjectOfType<Ky_SwipeCounter>(true);
  ASSERT_NE(counter, nullptr);
  const glm::vec4 normal = counter->label->color;
  const int par = *gm.score.wallPar();
  // Back and forth along one line: every swipe moves, the wall is never finished.
  const puzzle::Move there = movingWay(gm);
  const puzzle::Move back = opposite(there);
  // Two swipes past par: with a par of 5, swipes 1 to 5 keep the normal colour, 6 must pulse, and
  // 7 shows that the pulse does not repeat.
  for (int i = 1; i <= par + 2; ++i) {
    swipe(gm, i % 2 ? there : back);
    // The count belongs to one wall, so finishing it would spoil the comparison with i.
    ASSERT_FALSE(gm.currentWall->isFullyPainted);
    ASSERT_EQ(gm.score.wallSwipes(), i);
    if (i <= par) {
      EXPECT_EQ(counter->label->color, normal) << "at par or under, swipe " << i;
      EXPECT_EQ(counter->pulses(), 0);
    } else {
      EXPECT_EQ(counter->label->color, Ky_SwipeCounter::kOverParColor) << "over par, swipe " << i;
      EXPECT_EQ(counter->pulses(), 1) << "one pulse, on the swipe that passes par";
      // Were the two colours equal, the colour checks above would prove nothing.
      EXPECT_NE(Ky_SwipeCounter::kOverParColor, normal);
    }
  }
}

TEST(LevelTallyText, SaysWhatTheNextStarNeeds) {
  using level::WallScore;
  struct Case {
    std::vector<WallScore> walls;
    std::string total, next;
  };
  // Each wall is its swipes, its par and whether it was skipped. In the third case 9 + 4 = 13 is
  // over the two-star limit of 8 + 2 = 10, so the next star is the second. In the fourth only 3
  // swipes were made, yet the skip itself must go first. The last wall has no par, so there is
  // nothing to judge.
  const std::vector<Case> cases = {
      {{{5, 5, false}, {3, 3, false}}, "8 swipes \u00b7 level par 8", "top score: every wall in par"},
      // 9 of 8 is within two stars (8 + 2): the third needs each wall in its own par.
      {{{6, 5, false}, {3, 3, false}},
       "9 swipes \u00b7 level par 8",
       "\u2605\u2605\u2605 next time: every wall in par"},
      {{{9, 5, false}, {4, 3, false}},
       "13 swipes \u00b7 level par 8",
       "\u2605\u2605 next time: 10 swipes or fewer"},
      {{{0, 5, true}, {3, 3, false}},
       "3 swipes \u00b7 level par 8",
       "\u2605\u2605 next time: no skip, 10 swipes or fewer"},
      {{{1, std::nullopt, false}}, "1 swipe", ""},
  };
  for (const Case& c : cases) {
    const std::optional<LevelTally> t = levelTallyOf(c.walls);
    // An empty next line marks a case where no tally may come back at all.
    if (c.next.empty()) {
      EXPECT_FALSE(t) << "a level that cannot be judged shows no tally";
      continue;
    }
    ASSERT_TRUE(t);
    EXPECT_EQ(Ky_LevelTally::totalText(*t), c.total);
    EXPECT_EQ(Ky_LevelTally::nextStarText(*t), c.next) << c.total;
  }
}

TEST_F(GlanceTest, LevelCompleteShowsTheLevelsTotalAgainstItsPar) {
  auto& gm = play(2);
  const int par = *gm.score.levelPar();
  int swipes = 0;
  for (int guard = 0; guard < 400 && !gm.levelCompleted; ++guard) {
    // Between walls there may be no current wall, or one that cannot be painted yet, so frames run
    // until one can, up to 240.
    for (int i = 0; i < 240 && !gm.levelCompleted && !(gm.currentWall && gm.currentWall->canPaint); ++i)
      frames(1);
    // The level can complete during that wait, and then there is no move left to ask a tip for.
    if (gm.levelCompleted) break;
    // Following the tip at every swipe is what brings each wall in at par, which the top score
    // line below depends on.
    ASSERT_TRUE(gm.showMoveTip());
    swipe(gm, *gm.tipShown);
    // Counted here rather than read from the score, so the total shown is checked against an
    // independent number.
    ++swipes;
    frames(2);
  }
  ASSERT_TRUE(gm.levelCompleted);
  auto* tally = eng().world().findObjectOfType<Ky_LevelTally>(true);
  ASSERT_NE(tally, nullptr);
  EXPECT_TRUE(tally->gameObject().activeInHierarchy());
  EXPECT_EQ(tally->total->text, std::to_string(swipes) + " swipes \u00b7 level par " + std::to_string(par));
  EXPECT_EQ(tally->nextStar->text, "top score: every wall in par");
  auto* counter = eng().world().findObjectOfType<Ky_SwipeCounter>(true);
  EXPECT_FALSE(counter->label->gameObject().activeInHierarchy()) << "the wall's count gives way to the tally";
}

TEST_F(GlanceTest, HintArrowIsGoneTheFrameAfterAnyMoveAndDoesNotComeBack) {
  auto& gm = play(2);
  seconds(1.5);  // the hint of later levels comes after a second
  ASSERT_TRUE(hand().indicator->shown()) << "the hint shows a move";
  ASSERT_EQ(barsOnWall(gm, "MoveIndicator"), 1);
  // Another move than the one the hint shows.
  board(gm).MovePainter(static_cast<KyBoderManager::MOVE_SIDE>(movingWay(gm, hand().indicator->shown())));
  // A single frame, so the checks look at the start of the slide and not at the landing.
  frames(1);
  EXPECT_FALSE(hand().indicator->shown());
  EXPECT_EQ(barsOnWall(gm, "MoveIndicator"), 0) << "gone in the frame after the move";
  land(gm);
  seconds(1);
  EXPECT_EQ(barsOnWall(gm, "MoveIndicator"), 0) << "and not back on the wall after the landing";
  // The tip then draws one arrow, its own.
  seconds(KyGameManager::kTipFreeAfterSeconds);
  ASSERT_TRUE(gm.showMoveTip());
  EXPECT_EQ(barsOnWall(gm, "MoveIndicator"), 0);
  EXPECT_EQ(barsOnWall(gm, "MoveTip"), 1);
}

TEST_F(GlanceTest, OnLevelOneTheHandFollowsEveryMoveAndMakesWayForTheTip) {
  auto& gm = play(1);
  ASSERT_TRUE(hand().indicator->shown());
  // Copied before the move, because the indicator stops showing it once the painter slides.
  const puzzle::Move hinted = *hand().indicator->shown();
  board(gm).MovePainter(static_cast<KyBoderManager::MOVE_SIDE>(hinted));
  frames(1);
  EXPECT_EQ(barsOnWall(gm, "MoveIndicator"), 0) << "the shown move goes as it is made";
  land(gm);
  frames(1);
  EXPECT_TRUE(hand().indicator->shown()) << "the next move is shown from the landing";
  seconds(KyGameManager::kTipFreeAfterSeconds);
  ASSERT_TRUE(gm.showMoveTip());
  frames(2);
  EXPECT_FALSE(hand().indicator->shown()) << "the tip never lies on the hint";
  EXPECT_EQ(barsOnWall(gm, "MoveIndicator"), 0);
  // The tip has a KyMoveIndicator of its own on the board's object, separate from the one the hand
  // holds; its look tells them apart.
  auto* tip = board(gm).gameObject().getComponent<KyMoveIndicator>();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->look, KyMoveIndicator::Look::Tip);
  EXPECT_EQ(note().shown(), KyGameManager::kTipExplainedText) << "the first tip says what it is";
  // The stored 1 records that the explanation has been given, and the last check of this test
  // covers the tip after it.
  EXPECT_EQ(eng().prefs().getInt(KyGameManager::kTipExplainedPref, 0), 1);
  swipe(gm, *gm.tipShown);
  frames(1);
  EXPECT_TRUE(hand().indicator->shown()) << "the hand is back once the tip has gone";
  // Cleared by hand, so that an empty note after the second tip means the tip wrote nothing.
  note().hide();
  seconds(KyGameManager::kTipFreeAfterSeconds);
  ASSERT_TRUE(gm.showMoveTip());
  EXPECT_EQ(note().shown(), "") << "only the first tip explains itself";
}

TEST_F(GlanceTest, PhoneTipWithoutAVideoSaysSoForAMoment) {
  auto& gm = play(3, RuntimePlatform::Android);
  auto* net = ads::AdsServices::of(eng()).localNetwork();
  ASSERT_NE(net, nullptr);
  // With the tip placement forced to not ready, the request below finds no video to play.
  net->forceReady(ads::AdNetwork::kTipPlacement, false);
  gm.didSelectMoveTip();
  frames(1);
  EXPECT_EQ(note().shown(), KyGameManager::kNoTipVideoText);
  // The player gets the note instead of a tip, so no move may be recorded as shown.
  EXPECT_FALSE(gm.tipShown);
  seconds(Ky_HudNote::kSeconds + 0.1);
  EXPECT_EQ(note().shown(), "") << "for a moment only";
}

// Where the painter's cell lies on the screen, in pixels.
engine::UiRect cellOnScreen(const KyBoderManager& b, glm::ivec2 c) {
  const glm::mat4 m = b.tilesParent->transform().localToWorldMatrix();
  // Starting from reversed extremes lets the first projected corner set both bounds.
  glm::vec2 lo(1e9f), hi(-1e9f);
  // All four corners are projected because a square cell seen in perspective is no upright
  // rectangle on screen; the box round them is.
  for (float dx : {0.f, 1.f})
    for (float dz : {0.f, 1.f}) {
      const auto p = worldToScreenPoint(glm::vec3(m * glm::vec4(c.x + dx, 0.05f, c.y + dz, 1.f)));
      // A corner without a screen point adds nothing to the box.
      if (!p) continue;
      lo = glm::min(lo, *p);
      hi = glm::max(hi, *p);
    }
  return engine::UiRect::fromCorners(lo, hi);
}

engine::UiRect subtreeOnScreen(const engine::GameObject& o) {
  engine::UiRect r = engine::uiScreenRect(o);
  for (const engine::Transform* c : o.transform().children()) {
    // An inactive child is not drawn, so it and everything under it stay out of the box.
    if (!c->gameObject().activeSelf()) continue;
    const engine::UiRect k = subtreeOnScreen(c->gameObject());
    // The box grows to hold both, so the result covers the object and its active descendants at
    // every depth.
    r = engine::UiRect::fromCorners(glm::min(r.min(), k.min()), glm::max(r.max(), k.max()));
  }
  return r;
}

bool overlap(const engine::UiRect& a, const engine::UiRect& b) {
  // Strict comparisons, so boxes that only touch do not overlap: one from 0 to 10 and one starting
  // at 10 are apart.
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST_F(GlanceTest, TheHandNeverCoversThePainter) {
  for (glm::ivec2 screen : {glm::ivec2(1080, 1920), glm::ivec2(844, 390), glm::ivec2(390, 844)}) {
    // Set ahead of play, so that the level is launched at this size.
    screen_ = screen;
    auto& gm = play(1);
    int shownFrames = 0;
    for (int move = 0; move < 3 && !gm.currentWall->isFullyPainted; ++move) {
      // One whole loop of the hand at 60 frames a second, so each phase of its path is looked at.
      for (int f = 0; f < static_cast<int>(KyMoveIndicator::kCycleSeconds * 60.f); ++f) {
        frames(1);
        const KyMoveIndicator& shown = *hand().indicator;
        // A hidden pointer covers nothing, and such frames must not count as shown.
        if (!shown.shown() || !shown.pointerShown()) continue;
        ++shownFrames;
        const glm::ivec2 at{board(gm).painter->x_pos, board(gm).painter->z_pos};
        const engine::UiRect p = subtreeOnScreen(*shown.pointer), c = cellOnScreen(board(gm), at);
        ASSERT_FALSE(overlap(p, c)) << "pointer " << p.x << "," << p.y << " " << p.w << "x" << p.h << " cell "
                                    << c.x << "," << c.y << " " << c.w << "x" << c.h << " at " << screen.x
                                    << "x" << screen.y << ", move " << move << ", frame " << f;
      }
      // Making the shown move brings the painter to a new cell, so the next round tests another
      // position.
      if (auto m = hand().indicator->shown()) swipe(gm, *m);
    }
    // Without this a hand that never appeared would pass; the wide screen is not held to it.
    if (screen.y > screen.x) {
      EXPECT_GT(shownFrames, 0) << "the hand shows on a tall screen";
    }
  }
}

}  // namespace
