// High contrast: the paint's deep shade, the fixtures' shade, both applied to a built house and
// taken back exactly.
#include <gtest/gtest.h>

#include "base/Accessibility.h"
#include "board/KyBoderManager.h"
#include "board/KyManagerpoint.h"
#include "support/GameplayFixture.h"

namespace {

TEST(HighContrastPaint, EveryPaintKeepsItsHueAtTheDeepLuminance) {
  for (auto paint : {Var::PINK, Var::BLUE, Var::RED, Var::PURPLE, Var::GREEN, Var::YELLOW}) {
    const glm::vec4 c = Var::getWallColor(paint);
    EXPECT_EQ(accessibility::shownPaint(c, false), c) << "off: the paint itself, " << paint;
    const glm::vec4 deep = accessibility::shownPaint(c, true);
    EXPECT_NEAR(accessibility::relativeLuminance(deep), accessibility::kPaintLuminance, 0.002f) << paint;
    // The same order of channels: a red stays a red, a yellow a dark gold.
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b)
        if (c[a] > c[b] + 0.02f) {
          EXPECT_GT(deep[a], deep[b]) << paint << " channels " << a << "," << b;
        }
    EXPECT_EQ(deep.w, c.w);
  }
  const glm::vec4 ink{0.05f, 0.05f, 0.05f, 1.f};  // already deep: left as it is
  EXPECT_EQ(accessibility::shownPaint(ink, true), ink);
}

class HighContrastBoardTest : public testsupport::GameplayTest {};

TEST_F(HighContrastBoardTest, TheBuiltHouseTakesTheLookAndGivesItBack) {
  auto& gm = launch(5);  // yellow, the paint closest to a bare tile
  frames(2);
  gm.onLevelStarted();
  seconds(1);
  KyBoderManager& board = *gm.house->walls[0]->board;
  Ky_Tile_Manager* painted = nullptr;
  for (auto& t : board.tiles)
    if (t->isPainted && !t->isUsed) painted = t.get();
  ASSERT_NE(painted, nullptr) << "the start tile is painted";
  auto colourOf = [](engine::Component& c) {
    return c.getComponent<engine::MeshRenderer>()->material().color;
  };
  const glm::vec4 yellow = Var::getWallColor(Var::YELLOW);
  EXPECT_EQ(colourOf(*painted), yellow);
  std::vector<std::pair<engine::MeshRenderer*, glm::vec4>> fixtures;
  for (engine::Transform* child : board.environmentParent->transform().children())
    for (auto* r : child->gameObject().getComponentsInChildren<engine::MeshRenderer>(true))
      fixtures.emplace_back(r, r->material().color);
  ASSERT_FALSE(fixtures.empty());

  accessibility::setHighContrast(true);
  board.refreshLook();
  EXPECT_EQ(colourOf(*painted), accessibility::shownPaint(yellow, true));
  for (auto& [r, before] : fixtures)
    if (before.x + before.y + before.z > 0.1f) {
      EXPECT_NE(r->material().color, before) << r->gameObject().path();
    }
  // A tile painted now takes the deep shade too.
  const auto moves = {KyBoderManager::RIGHT, KyBoderManager::LEFT, KyBoderManager::UP, KyBoderManager::DOWN};
  for (auto m : moves) {
    board.MovePainter(m);
    seconds(0.6);
  }
  for (auto& t : board.tiles)
    if (t->isPainted && !t->isUsed) {
      EXPECT_EQ(colourOf(*t), accessibility::shownPaint(yellow, true));
    }

  accessibility::setHighContrast(false);
  board.refreshLook();
  for (auto& t : board.tiles)
    if (t->isPainted && !t->isUsed) {
      EXPECT_EQ(colourOf(*t), yellow);
    }
  for (auto& [r, before] : fixtures) EXPECT_EQ(r->material().color, before) << r->gameObject().path();
}

}  // namespace
