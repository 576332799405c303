// A board set back to an earlier state of its wall shows that state and plays on from it as if
// it had never left it.
#include <gtest/gtest.h>

#include "board/KyManagerpoint.h"
#include "support/BoardFixture.h"

namespace {
using testsupport::BoardTest;

class RestoreTest : public BoardTest {
 protected:
  // MovePainter only starts a slide; the tiles and the landing follow on timers. The longest slide
  // asked for here crosses three tiles and needs (3 + 1) x 0.035 = 0.14 s, so after 0.4 s the
  // painter is at rest and the next move is not ignored.
  void slide(KyBoderManager& b, KyBoderManager::MOVE_SIDE side) {
    b.MovePainter(side);
    run(0.4);
  }
  static glm::vec3 painterAt(const KyBoderManager& b) { return b.painter->transform().localPosition(); }
  static const engine::Material& material(const KyBoderManager& b, int x, int z) {
    return b.GetTile(x, z)->getComponent<engine::MeshRenderer>()->material();
  }
};

TEST_F(RestoreTest, SetsTilesPainterAndCountBackAndPlaysOnTheSame) {
  writeWall("w", {"....", ".#..", "S..."});
  auto& b = *makeWall("w").board;
  // Read before the first slide, which paints (1, 0); it is the colour (3, 2) must return to.
  const glm::vec4 bare = material(b, 1, 0).color;
  slide(b, KyBoderManager::RIGHT);
  const puzzle::WallState saved = b.state();
  const auto savedGrid = grid(b);
  const glm::vec3 savedAt = painterAt(b);
  slide(b, KyBoderManager::UP);
  slide(b, KyBoderManager::LEFT);
  // Without this difference the comparisons after the restore would pass even if it did nothing.
  ASSERT_NE(grid(b), savedGrid);

  ASSERT_TRUE(b.restoreState(saved));
  EXPECT_EQ(grid(b), savedGrid);
  EXPECT_EQ(b.state(), saved);
  EXPECT_EQ(b.unpaintedCount(), saved.unpaintedCount());
  EXPECT_EQ(b.painter->x_pos, 3);
  EXPECT_EQ(b.painter->z_pos, 0);
  EXPECT_NEAR(glm::distance(painterAt(b), savedAt), 0.f, 1e-5f);
  EXPECT_EQ(material(b, 3, 2).color, bare) << "a tile painted after the state is bare again";
  EXPECT_EQ(material(b, 3, 2).gloss, 0.f);
  // (1, 0) was painted before the state was taken, so a restore that bared every tile would fail
  // here.
  EXPECT_EQ(material(b, 1, 0).gloss, KyBoderManager::kPaintedGloss);

  // Played on, the same moves paint the same tiles.
  slide(b, KyBoderManager::UP);
  slide(b, KyBoderManager::LEFT);
  EXPECT_EQ(grid(b), (std::vector<std::string>{"oooo", ".#.o", "oooo"}));
  EXPECT_EQ(b.painter->x_pos, 0);
  EXPECT_EQ(b.painter->z_pos, 2);
}

TEST_F(RestoreTest, StopsASlideInProgressForGood) {
  writeWall("w", {"S....."});
  auto& b = *makeWall("w").board;
  const puzzle::WallState start = b.state();
  b.MovePainter(KyBoderManager::RIGHT);
  // Five tiles need (5 + 1) x 0.035 = 0.21 s. At 0.06 s the tiles due at 0 and 0.035 s are painted
  // and three are still to come.
  run(0.06);
  ASSERT_TRUE(b.painterIsMovingNow);
  ASSERT_TRUE(b.restoreState(start));
  EXPECT_FALSE(b.painterIsMovingNow);
  // Runs past 0.21 s, by when a paint timer or landing left alive would have shown itself.
  run(0.5);
  EXPECT_EQ(grid(b), (std::vector<std::string>{"o....."})) << "no paint step of the stopped slide comes";
  EXPECT_EQ(b.painter->x_pos, 0) << "nor its landing";
  EXPECT_NEAR(painterAt(b).x, 0.5f, 1e-5f);
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(b.GetTile(x, 0)->transform().localScale(), glm::vec3(1.f)) << "tile " << x << " is whole";
    EXPECT_NEAR(b.GetTile(x, 0)->transform().localPosition().x, x + 0.5f, 1e-5f);
  }
  // And the board takes the next move at once.
  b.MovePainter(KyBoderManager::RIGHT);
  run(0.4);
  EXPECT_EQ(grid(b), (std::vector<std::string>{"oooooo"}));
  EXPECT_TRUE(b.isFullyPainted());
}

TEST_F(RestoreTest, RefusesAStateOfOtherCells) {
  writeWall("a", {"S..."});
  // The same size as a, with only (2, 0) blocked, so the size alone cannot tell the two apart.
  writeWall("b", {"S.#."});
  auto& a = *makeWall("a").board;
  auto& other = *makeWall("b").board;
  // Takes a off its start, so that a refusal which still reset something would show.
  slide(a, KyBoderManager::RIGHT);
  const auto before = grid(a);
  EXPECT_FALSE(a.restoreState(other.state()));
  EXPECT_EQ(grid(a), before);
  EXPECT_EQ(a.painter->x_pos, 3);
  EXPECT_FALSE(a.restoreState(puzzle::WallState()));
}

}  // namespace
