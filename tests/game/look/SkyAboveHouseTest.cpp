// Round the finished house the camera rises and looks down; on every shape of screen a strip of
// sky stays at the top of the picture behind the house: the top of the screen looks past the far
// edge of the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>

#include "engine/render/RenderComponents.h"
#include "support/GameplayFixture.h"

namespace {

class SkyAboveHouseTest : public testsupport::GameplayTest {};

TEST_F(SkyAboveHouseTest, TheTopOfThePictureLooksPastTheGroundRoundTheFinishedHouse) {
  struct Case {
    const char* what;
    int width, height;
    engine::RuntimePlatform platform;
  } cases[] = {
      {"turned phone", 844, 390, engine::RuntimePlatform::Android},
      {"desktop", 1280, 720, engine::RuntimePlatform::Desktop},
      {"phone", 390, 844, engine::RuntimePlatform::Android},
      {"tablet", 820, 1180, engine::RuntimePlatform::IPhone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& gm = launch(1, c.platform);
    eng().input().setScreen(c.width, c.height, 160.f);
    gm.onLevelStarted();
    for (int w = 0; w < 4; ++w) {
      seconds(1);
      gm.afterSkipWallVideoReward();  // the wall painted at once, as a watched video does
      frames(2);
    }
    ASSERT_TRUE(gm.levelCompleted);
    seconds(4);  // the camera has risen
    auto* cam = eng().world().findWithTag("MainCamera")->getComponent<engine::Camera>();
    ASSERT_NE(cam, nullptr);
    const engine::Transform& t = cam->transform();
    EXPECT_LT(t.forward().y, -0.3f) << "the camera looks down on the house";
    // The ray through the middle of the screen's top edge, by the lens's definition.
    const float halfHeight = std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    const glm::vec3 top = t.forward() + t.up() * ((1.f - cam->lensShift.y) * halfHeight) +
                          t.right() * ((0.f - cam->lensShift.x) * halfHeight * c.width / c.height);
    // Where that ray meets the ground's plane, if it does: off the ground, where only sky shows.
    const engine::Transform& ground = find("Ground")->transform();
    const glm::vec3 g = ground.position(), half = ground.lossyScale() * 0.5f;
    const glm::vec3 ray = glm::normalize(top);
    if (ray.y < 0.f) {
      const glm::vec3 hit = t.position() + ray * ((g.y - t.position().y) / ray.y);
      EXPECT_TRUE(std::abs(hit.x - g.x) > half.x + 1.f || std::abs(hit.z - g.z) > half.z + 1.f)
          << "the top of the screen meets the ground at (" << hit.x << ", " << hit.z << ")";
    }
  }
}

}  // namespace
