// The HUD's four wall marks follow the house round: done, in play, to come.
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "level/HouseComponents.h"
#include "support/GameplayFixture.h"
#include "ui/KyWallMarkers.h"

namespace {

using Mark = KyWallMarkers::Mark;

class WallMarkersTest : public testsupport::GameplayTest {};

// Skips the walls one at a time and, before each skip, holds the marks against the expected row,
// the house's own walls and the images on screen.
TEST_F(WallMarkersTest, MarksFollowTheWallsInPlayOrder) {
  auto& gm = launch(1);
  gm.onLevelStarted();
  seconds(1.0);
  engine::GameObject* shown = find("Canvas/HUD/WallMarkers");
  ASSERT_NE(shown, nullptr) << "the marks come in with the HUD";
  auto* markers = shown->getComponent<KyWallMarkers>();
  ASSERT_NE(markers, nullptr);
  // Fatal, since the loops below index four slots.
  ASSERT_EQ(markers->markers.size(), 4u);
  // Row n is the state after n walls. After two, for example, the first two are done, the third is
  // in play and the fourth is to come; after four none is current.
  const std::vector<std::vector<Mark>> expected = {{Mark::Current, Mark::ToCome, Mark::ToCome, Mark::ToCome},
                                                   {Mark::Done, Mark::Current, Mark::ToCome, Mark::ToCome},
                                                   {Mark::Done, Mark::Done, Mark::Current, Mark::ToCome},
                                                   {Mark::Done, Mark::Done, Mark::Done, Mark::Current},
                                                   {Mark::Done, Mark::Done, Mark::Done, Mark::Done}};
  const glm::vec4 paint = Var::getWallColor(Var::getEnviromentColor());  // level 1's, kept after it
  for (std::size_t step = 0; step < expected.size(); ++step) {
    EXPECT_EQ(markers->marks(), expected[step]) << "after " << step << " walls";
    // The walls the marks read are the house's, in its slot order.
    for (std::size_t i = 0; i < 4; ++i) {
      const Ky_Wall_Manager& wall = *gm.house->walls[i];
      EXPECT_EQ(expected[step][i] == Mark::Done, wall.isFullyPainted) << "slot " << i + 1;
      const auto* image = markers->markers[i]->getComponent<engine::Image>();
      const float scale = markers->markers[i]->transform().localScale().x;
      // Only finished marks have a set colour here, the wall paint; the others are told apart by
      // scale.
      if (expected[step][i] == Mark::Done) {
        EXPECT_EQ(image->color, paint);
      }
      EXPECT_EQ(scale, expected[step][i] == Mark::Current ? KyWallMarkers::kCurrentScale : 1.f);
    }
    // Five states need four skips, so nothing is skipped after the last row. The second that
    // follows lets the game move on to the next wall.
    if (step + 1 < expected.size()) {
      skipWall(gm);
      seconds(1.0);
    }
  }
}

}  // namespace
