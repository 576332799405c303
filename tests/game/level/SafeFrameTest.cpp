// The lens that fits the house into the free part of the screen: checked by projecting the
// bounds with the lens it gives, as the renderer does.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "level/SafeFrame.h"

namespace {

// Where an image-plane point (x / z, y / z) lands on the screen, in pixels.
glm::vec2 onScreen(glm::vec2 t, const level::LensFit& fit, glm::vec2 screen) {
  const float f = 1.f / std::tan(glm::radians(fit.fieldOfView) * 0.5f);
  const float aspect = screen.x / screen.y;
  const glm::vec2 ndc(t.x * f / aspect + fit.lensShift.x, t.y * f + fit.lensShift.y);
  return (ndc + 1.f) * 0.5f * screen;
}

TEST(SafeFrameTest, TheHouseLandsInsideTheFreeRectangleAndTouchesItOnlyWhenWidened) {
  struct Case {
    const char* what;
    level::ViewBounds bounds;
    engine::UiRect free;
    glm::vec2 screen;
    bool widened;  // the scene's 16 degrees are not enough
  } cases[] = {
      {"a small house on a free portrait screen",
       {{-0.04f, -0.05f}, {0.04f, 0.07f}, true},
       {0, 0, 1080, 1920},
       {1080, 1920},
       false},
      {"a tall house in a short band",
       {{-0.05f, -0.1f}, {0.05f, 0.12f}, true},
       {40, 600, 1000, 800},
       {1080, 1920},
       true},
      {"a wide house in a narrow column",
       {{-0.2f, -0.05f}, {0.2f, 0.05f}, true},
       {900, 40, 400, 1000},
       {1920, 1080},
       true},
      {"a small house right of a landscape column",
       {{-0.02f, 0.01f}, {0.03f, 0.06f}, true},
       {980, 40, 700, 640},
       {1280, 720},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const level::LensFit fit = level::fitLens(c.bounds, c.free, c.screen, 16.f);
    const glm::vec2 lo = onScreen(c.bounds.min, fit, c.screen), hi = onScreen(c.bounds.max, fit, c.screen);
    EXPECT_GE(lo.x, c.free.x - 0.01f);
    EXPECT_GE(lo.y, c.free.y - 0.01f);
    EXPECT_LE(hi.x, c.free.x + c.free.w + 0.01f);
    EXPECT_LE(hi.y, c.free.y + c.free.h + 0.01f);
    // Centred in the free part.
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, c.free.x + c.free.w * 0.5f, 0.01f);
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, c.free.y + c.free.h * 0.5f, 0.01f);
    if (c.widened) {
      EXPECT_GT(fit.fieldOfView, 16.f);
      // Widened just enough: one direction fills the free part exactly.
      const bool fillsWidth = std::abs((hi.x - lo.x) - c.free.w) < 0.05f;
      const bool fillsHeight = std::abs((hi.y - lo.y) - c.free.h) < 0.05f;
      EXPECT_TRUE(fillsWidth || fillsHeight);
    } else {
      EXPECT_FLOAT_EQ(fit.fieldOfView, 16.f);
    }
  }
}

TEST(SafeFrameTest, NothingToFrameKeepsTheSceneLensAndAHopelessFitStopsAtTheWidest) {
  const level::LensFit none = level::fitLens({}, {0, 0, 100, 100}, {100, 100}, 16.f);
  EXPECT_FLOAT_EQ(none.fieldOfView, 16.f);
  EXPECT_EQ(none.lensShift, glm::vec2(0.f));
  const level::LensFit noRoom =
      level::fitLens({{-0.1f, -0.1f}, {0.1f, 0.1f}, true}, {0, 0, 0, 0}, {100, 100}, 16.f);
  EXPECT_FLOAT_EQ(noRoom.fieldOfView, 16.f);
  const level::LensFit tiny =
      level::fitLens({{-1.f, -1.f}, {1.f, 1.f}, true}, {0, 0, 10, 10}, {1000, 1000}, 16.f, 60.f);
  EXPECT_NEAR(tiny.fieldOfView, 60.f, 1e-3f);
}

// A camera 30 back and 8 up, looking down a little at a box off the axis.
glm::mat4 viewFrom(glm::vec3 eye) {
  const glm::quat rot = glm::quat(glm::radians(glm::vec3(10.f, 0.f, 0.f)));
  return glm::mat4_cast(glm::conjugate(rot)) * glm::translate(glm::mat4(1.f), -eye);
}

TEST(SafeFrameTest, TheSpinEnvelopeHoldsTheHouseAtEveryTurn) {
  const std::vector<level::HouseBox> boxes = {{"body", {-2.f, -1.f, -3.f}, {2.5f, 4.f, 3.f}},
                                              {"chimney", {1.f, 4.f, 0.5f}, {1.6f, 6.f, 1.1f}}};
  const glm::mat4 view = viewFrom({0.f, 8.f, -30.f});
  const level::ViewBounds envelope = level::spinBounds(view, {0.f, 0.f, 0.f}, boxes);
  ASSERT_TRUE(envelope.valid);
  const level::ViewBounds still = level::viewBounds(view, boxes);
  EXPECT_LT(envelope.min.x, still.min.x);  // wider than any one view of a box this deep
  for (int deg = 0; deg < 360; deg += 5) {
    // Turning the view round the house is turning the house the other way.
    const glm::mat4 turn =
        glm::rotate(glm::mat4(1.f), glm::radians(static_cast<float>(deg)), {0.f, 1.f, 0.f});
    const level::ViewBounds b = level::viewBounds(view * turn, boxes);
    SCOPED_TRACE(deg);
    EXPECT_GE(b.min.x, envelope.min.x - 1e-5f);
    EXPECT_GE(b.min.y, envelope.min.y - 1e-5f);
    EXPECT_LE(b.max.x, envelope.max.x + 1e-5f);
    EXPECT_LE(b.max.y, envelope.max.y + 1e-5f);
  }
}

TEST(SafeFrameTest, PointsBehindTheCameraAreNotFramed) {
  const glm::mat4 view = viewFrom({0.f, 0.f, 0.f});
  EXPECT_FALSE(level::viewBounds(view, {{"body", {-1.f, -1.f, -5.f}, {1.f, 1.f, -4.f}}}).valid);
}

TEST(SafeFrameTest, TheFreeRectangleGlidesToANewScreensAndStays) {
  level::FreeRectEase ease;
  const engine::UiRect menu{0, 600, 1000, 800}, play{0, 400, 1000, 1200};
  EXPECT_EQ(ease.step(menu, 1.f / 60.f), menu);  // the first screen is taken as it is
  const engine::UiRect half = ease.step(play, level::FreeRectEase::kSeconds * 0.5f);
  EXPECT_NEAR(half.y, 500.f, 0.01f);  // halfway by time is halfway by the symmetric ease
  EXPECT_NEAR(half.h, 1000.f, 0.01f);
  EXPECT_EQ(ease.step(play, level::FreeRectEase::kSeconds), play);
  EXPECT_EQ(ease.step(play, 1.f / 60.f), play);
}

}  // namespace

namespace {

// A camera at height looking down at the origin from 41 away, as round the finished house.
glm::mat4 lookingDown(float height) {
  const glm::vec3 eye(0.f, height, -41.f);
  return glm::lookAtLH(eye, glm::vec3(0.f), glm::vec3(0.f, 1.f, 0.f));
}

TEST(SafeFrameTest, AHorizonLimitWidensTheViewUntilSkyShowsAboveTheHouse) {
  struct Case {
    const char* what;
    float height;  // of the camera over the house
    engine::UiRect free;
    glm::vec2 screen;
    bool binds;  // without the limit the horizon would be drawn too high
  } cases[] = {
      {"a turned phone, risen", 17.25f, {420, 20, 400, 350}, {844, 390}, true},
      {"a desktop, risen", 17.25f, {640, 40, 600, 640}, {1280, 720}, true},
      {"a level camera", 0.f, {420, 20, 400, 350}, {844, 390}, false},
  };
  const level::ViewBounds house{{-0.06f, -0.07f}, {0.06f, 0.08f}, true};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const glm::mat4 view = lookingDown(c.height);
    const std::optional<float> horizon = level::horizonHeight(view);
    ASSERT_TRUE(horizon.has_value());
    // The horizon is seen as far above the view's middle as the camera looks down.
    EXPECT_NEAR(*horizon, c.height / 41.f, 1e-4f);
    const level::HorizonLimit limit{*horizon, 0.84f};
    const level::LensFit plain = level::fitLens(house, c.free, c.screen, 16.f);
    const level::LensFit fit = level::fitLens(house, c.free, c.screen, 16.f, 60.f, limit);
    const float f = 1.f / std::tan(glm::radians(fit.fieldOfView) * 0.5f);
    const float drawn = fit.lensShift.y + f * *horizon;  // the horizon's device height
    EXPECT_LE(drawn, 0.84f + 1e-4f);
    const glm::vec2 lo = onScreen(house.min, fit, c.screen), hi = onScreen(house.max, fit, c.screen);
    if (c.binds) {
      // Set down on the floor of the free part, with the horizon just at the limit: widened no
      // more than the sky needs.
      EXPECT_NEAR(lo.y, c.free.y, 0.05f);
      EXPECT_NEAR(drawn, 0.84f, 1e-3f);
      EXPECT_GT(fit.fieldOfView, plain.fieldOfView + 1.f);
    } else {
      EXPECT_NEAR(fit.fieldOfView, plain.fieldOfView, 1e-4f);
      EXPECT_NEAR(fit.lensShift.y, plain.lensShift.y, 1e-4f);
      EXPECT_NEAR((lo.y + hi.y) * 0.5f, c.free.y + c.free.h * 0.5f, 0.05f);
    }
    // The house stays inside the free part, across its middle.
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, c.free.x + c.free.w * 0.5f, 0.05f);
    EXPECT_GE(lo.x, c.free.x - 0.01f);
    EXPECT_LE(hi.x, c.free.x + c.free.w + 0.01f);
    EXPECT_GE(lo.y, c.free.y - 0.01f);
    EXPECT_LE(hi.y, c.free.y + c.free.h + 0.01f);
  }
}

TEST(SafeFrameTest, TheSkyStartsAtTheFarEdgeOfTheGroundOrTheHorizon) {
  // Risen 17.25 over the house and 41 back, looking at it; the ground 3 below the house, 400 across.
  const glm::mat4 view = lookingDown(17.25f);
  const float pitch = std::atan(17.25f / 41.f);
  const auto over = level::skyLineHeight(view, {0.f, -3.f, 0.f}, {200.f, 200.f});
  ASSERT_TRUE(over.has_value());
  // The edge straight ahead is 200 + 41 away and 20.25 below the camera.
  EXPECT_NEAR(*over, std::tan(pitch - std::atan(20.25f / 241.f)), 1e-4f);
  // Off a small ground the sky starts at the horizon.
  const auto off = level::skyLineHeight(view, {0.f, -3.f, 0.f}, {10.f, 10.f});
  ASSERT_TRUE(off.has_value());
  EXPECT_NEAR(*off, std::tan(pitch), 1e-4f);
}

}  // namespace
