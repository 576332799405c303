// The tutorial's hand points where the wall is drawn, on every shape of screen: its screen point
// for a cell is the point where the camera, with its widened view and shifted lens, shows that
// cell, worked out here from the camera's own axes, and it is the point the renderer's matrices
// put it at.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>

#include "board/KyMoveIndicator.h"
#include "engine/render/Projection.h"
#include "engine/render/RenderList.h"
#include "engine/ui/RectTransform.h"
#include "support/GameplayFixture.h"

namespace {

// A pinhole camera by its definition: the point's offsets along the camera's right and up over
// its depth, scaled by the half-height of the view at depth 1, then moved by the lens shift (in
// half-screens). No matrix.
glm::vec2 pinhole(const engine::Camera& cam, glm::vec3 world, glm::vec2 screen, bool withShift = true) {
  const engine::Transform& t = cam.transform();
  const glm::vec3 d = world - t.position();
  const float depth = glm::dot(d, t.forward());
  const float halfHeight = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
  const float halfWidth = halfHeight * screen.x / screen.y;
  glm::vec2 ndc(glm::dot(d, t.right()) / (depth * halfWidth), glm::dot(d, t.up()) / (depth * halfHeight));
  if (withShift) ndc += cam.lensShift;
  return (ndc * 0.5f + 0.5f) * screen;
}

class HandProjectionTest : public testsupport::GameplayTest {};

TEST_F(HandProjectionTest, TheHandIsWhereEveryScreenShapeShowsItsCells) {
  struct Case {
    const char* what;
    int width, height;
    engine::RuntimePlatform platform;
    glm::vec4 insets;  // left, bottom, right, top: the UI sits inside them, the house does not
  } cases[] = {
      {"phone portrait", 390, 844, engine::RuntimePlatform::Android, {}},
      {"phone landscape", 844, 390, engine::RuntimePlatform::IPhone, {}},
      {"desktop", 1280, 800, engine::RuntimePlatform::Desktop, {}},
      {"tablet", 820, 1180, engine::RuntimePlatform::IPhone, {}},
      {"notched phone portrait", 1170, 2532, engine::RuntimePlatform::IPhone, {0.f, 102.f, 0.f, 141.f}},
      {"notched phone landscape", 2532, 1170, engine::RuntimePlatform::IPhone, {141.f, 63.f, 141.f, 0.f}},
  };
  float biggestShiftOnScreen = 0.f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& gm = launch(1, c.platform);
    eng().input().setScreen(c.width, c.height, 160.f);
    eng().input().setSafeInsets(c.insets);
    gm.onLevelStarted();
    seconds(1.5);  // the framing glides to the new screen
    const glm::vec2 screen(static_cast<float>(c.width), static_cast<float>(c.height));
    auto* hand = find("Canvas/Tutorial")->getComponent<KyMoveIndicator>();
    ASSERT_NE(hand, nullptr);
    ASSERT_TRUE(hand->move().has_value());
    const KyBoderManager& board = *gm.currentWall->board;
    auto* cam = eng().world().findWithTag("MainCamera")->getComponent<engine::Camera>();
    ASSERT_NE(cam, nullptr);
    auto cellWorld = [&](glm::ivec2 cell) {
      return glm::vec3(board.tilesParent->transform().localToWorldMatrix() *
                       glm::vec4(cell.x + 0.5f, 0.05f, cell.y + 0.5f, 1.f));
    };
    const glm::vec2 from = pinhole(*cam, cellWorld(hand->fromCell()), screen);
    const glm::vec2 to = pinhole(*cam, cellWorld(hand->toCell()), screen);
    // The cells are on the screen, and the painter's cell under the hand's start.
    for (glm::vec2 p : {from, to}) {
      EXPECT_GT(p.x, 0.f);
      EXPECT_LT(p.x, screen.x);
      EXPECT_GT(p.y, 0.f);
      EXPECT_LT(p.y, screen.y);
    }
    biggestShiftOnScreen = std::max(
        biggestShiftOnScreen, glm::distance(from, pinhole(*cam, cellWorld(hand->fromCell()), screen, false)));

    // The renderer's path: the gathered camera's view and the engine's projection at the
    // screen's aspect.
    auto& list = eng().service<engine::RenderList>();
    list.gather();
    ASSERT_FALSE(list.cameras().empty());
    const engine::CameraItem& item = list.cameras().front();
    const glm::mat4 viewProj = engine::cameraProjection(item, screen.x / screen.y) * item.view;
    const auto drawn = engine::projectToScreen(viewProj, cellWorld(hand->fromCell()), screen);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_LT(glm::distance(*drawn, from), 0.5f);

    // Over one loop the hand starts beside the painter's cell and reaches the landing cell, and the
    // drawn hand is where the indicator says.
    float nearestFrom = 1e9f, nearestTo = 1e9f;
    glm::vec2 start{0.f};  // where the hand comes nearest the painter
    for (int i = 0; i < static_cast<int>(KyMoveIndicator::kCycleSeconds * 60) + 2; ++i) {
      frames(1);
      if (glm::distance(hand->screenPosition(), from) < nearestFrom) start = hand->screenPosition();
      nearestFrom = std::min(nearestFrom, glm::distance(hand->screenPosition(), from));
      nearestTo = std::min(nearestTo, glm::distance(hand->screenPosition(), to));
      const glm::vec2 rect =
          find("Canvas/Tutorial/Hand")->getComponent<engine::RectTransform>()->screenRect().center();
      ASSERT_LT(glm::distance(rect, hand->screenPosition()), 2.f);
    }
    // It starts on the slide, just clear of the painter, so it never covers it.
    EXPECT_GT(nearestFrom, 2.f);
    EXPECT_LT(glm::distance(from, start) + glm::distance(start, to) - glm::distance(from, to), 1.f);
    EXPECT_LT(nearestTo, 1.f);
  }
  // The shapes where the lens is shifted put the house far from where an unshifted lens would.
  EXPECT_GT(biggestShiftOnScreen, 50.f);
}

}  // namespace
