// The painter leans into a slide and squashes on landing through its skin's inner pivot only;
// the painter object itself moves, turns and bounces exactly as before.
#include <gtest/gtest.h>

#include "board/PainterJuice.h"
#include "support/GameplayFixture.h"

namespace {

// These tests play a real level: each picks a direction by asking the board for slidePath, calls
// MovePainter, then steps time and reads transforms while the motion is under way and again once
// it has settled. The first holds the skin pivot's scale against the painter's own, which must not
// change during the slide. The second follows the first tile of a slide as it fills. Both let a
// second pass after onLevelStarted before they measure.
class PainterJuiceTest : public testsupport::GameplayTest {};

void expectNear(glm::vec3 got, glm::vec3 want, float tol, const char* what) {
  // EXPECT rather than ASSERT, so one call reports each axis that is off.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " axis " << i;
}

TEST_F(PainterJuiceTest, StretchesAlongTheSlideAndSquashesOnLandingInsideTheSkin) {
  auto& gm = launch(1);
  gm.onLevelStarted();
  seconds(1.0);
  KyBoderManager& board = *gm.currentWall->board;
  KyManagerpoint& painter = *board.painterController;
  engine::GameObject* pivot = painterjuice::pivotOf(painter);
  ASSERT_NE(pivot, nullptr) << "the skin has an inner pivot";
  ASSERT_NE(pivot, &board.painter->gameObject());
  // The longest slide from here, so the middle of it can be looked at.
  KyBoderManager::MOVE_SIDE side = KyBoderManager::UNKNOWN;
  std::size_t longest = 0;
  // The strict comparison keeps the first of equally long slides, in the order listed.
  for (auto s : {KyBoderManager::RIGHT, KyBoderManager::LEFT, KyBoderManager::UP, KyBoderManager::DOWN})
    if (board.slidePath(s).size() > longest) longest = board.slidePath(s).size(), side = s;
  // A single cell would leave no middle to look at, and stopping here also keeps UNKNOWN from
  // reaching MovePainter.
  ASSERT_GE(longest, 2u);
  const glm::vec3 painterScale = board.painter->transform().localScale();
  board.MovePainter(side);
  seconds(0.08);
  ASSERT_TRUE(board.painterIsMovingNow);
  expectNear(pivot->transform().localScale(), painterjuice::stretchedScale(painter, side), 1e-3f,
             "mid-slide");
  expectNear(board.painter->transform().localScale(), painterScale, 1e-6f, "the painter's own scale");
  ASSERT_TRUE(painter.paintParticles);
  EXPECT_EQ(painter.paintParticles->rate, painterjuice::kTrailRate) << "a trail of drops behind the slide";
  // The pivot stretches along its local x for a sideways slide and its local y for an upright one.
  const bool across = side == KyBoderManager::RIGHT || side == KyBoderManager::LEFT;
  const glm::vec3 s = pivot->transform().localScale();
  const float restRate = painter.restParticleRate;
  EXPECT_GT(restRate, 0.f);
  EXPECT_LT(restRate, painterjuice::kTrailRate);
  EXPECT_GT(across ? s.x : s.y, 1.1f) << "longer along the way it slides";

  // Landing: squashed against the stop, then back to rest while the painter bounces as ever.
  while (board.painterIsMovingNow) frames(1);
  // Read in the very frame the slide is seen to have ended, before more time lets the squash
  // relax.
  const glm::vec3 landed = pivot->transform().localScale();
  EXPECT_EQ(painter.paintParticles->rate, restRate) << "the trail ends with the slide";
  EXPECT_LT(across ? landed.x : landed.y, 0.95f);
  EXPECT_GT(board.painter->transform().localScale().x, 1.05f) << "the landing bounce is the painter's own";
  seconds(0.6);
  expectNear(pivot->transform().localScale(), glm::vec3(1.f), 1e-3f, "at rest");
  expectNear(board.painter->transform().localScale(), glm::vec3(1.f), 1e-3f, "the painter at rest");
}

TEST_F(PainterJuiceTest, AFreshTileFillsFromTheEdgeThePainterCameInByAndEndsWhereItWas) {
  auto& gm = launch(1);
  gm.onLevelStarted();
  seconds(1.0);
  KyBoderManager& board = *gm.currentWall->board;
  for (auto side : {KyBoderManager::RIGHT, KyBoderManager::LEFT, KyBoderManager::UP, KyBoderManager::DOWN}) {
    const auto path = board.slidePath(side);
    // An empty path means the painter is blocked that way, and a tile already painted has no fill
    // to watch.
    if (path.empty() || path.front()->isPainted) continue;
    Ky_Tile_Manager& tile = *path.front();
    const glm::vec3 rest = tile.transform().localPosition(), restScale = tile.transform().localScale();
    const bool alongX = side == KyBoderManager::RIGHT || side == KyBoderManager::LEFT;
    // Tiles lie in the board's x and z, so an upright slide runs along axis 2, and 2 - axis always
    // gives the other one.
    const int axis = alongX ? 0 : 2;
    // The sign points the way of travel, so centre - sign * size / 2 is the entry edge. A tile of
    // size 1 resting at 0.5 and entered rightwards has that edge at 0; filled to 0.4 its centre
    // must be at 0.2.
    const float sign = side == KyBoderManager::RIGHT || side == KyBoderManager::UP ? 1.f : -1.f;
    board.MovePainter(side);
    frames(1);
    EXPECT_TRUE(tile.isPainted) << "painted at its timer, as ever";
    const glm::vec3 p = tile.transform().localPosition(), s = tile.transform().localScale();
    EXPECT_LT(s[axis], restScale[axis] * 0.9f) << "still filling";
    EXPECT_EQ(s[2 - axis], restScale[2 - axis]) << "full across the slide";
    // The edge the painter came in by is where the tile's edge always is.
    EXPECT_NEAR(p[axis] - sign * s[axis] / 2, rest[axis] - sign * restScale[axis] / 2, 1e-5f);
    seconds(0.5);
    // Exact equality on purpose: the fill must end on the resting values themselves, or tiles
    // would drift.
    EXPECT_EQ(tile.transform().localPosition(), rest);
    EXPECT_EQ(tile.transform().localScale(), restScale);
    // One direction that qualifies is enough; the failure below is reached only when none does.
    return;
  }
  FAIL() << "no slide from the start reaches an unpainted tile";
}

}  // namespace
