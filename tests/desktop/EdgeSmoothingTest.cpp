#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gles/EdgeSmoothing.h"

namespace {
using render::EdgeSmoothingMode;

// Which screens get the pass: by default exactly those without multisampling.
TEST(EdgeSmoothing, ModeAndScreenSamplesDecideThePass) {
  const struct {
    EdgeSmoothingMode mode;
    // Both 0 and 1 mean a screen without multisampling, so Auto treats them alike.
    int samples;
    bool want;
  } cases[] = {
      {EdgeSmoothingMode::Auto, 0, true},  {EdgeSmoothingMode::Auto, 1, true},
      {EdgeSmoothingMode::Auto, 2, false}, {EdgeSmoothingMode::Auto, 4, false},
      {EdgeSmoothingMode::On, 0, true},    {EdgeSmoothingMode::On, 4, true},
      {EdgeSmoothingMode::Off, 0, false},  {EdgeSmoothingMode::Off, 4, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(render::edgeSmoothingWanted(c.mode, c.samples), c.want)
        << render::edgeSmoothingModeName(c.mode) << " with " << c.samples << " samples";
}

// A dense screen's pixels are too fine for stairs to show: by default it goes without the pass,
// unless asked for; a screen at or below its CSS pixels keeps it.
TEST(EdgeSmoothing, ADenseScreenGoesWithoutThePassByDefault) {
  const struct {
    EdgeSmoothingMode mode;
    double density;
    bool want;
  } cases[] = {
      {EdgeSmoothingMode::Auto, 1.0, true},   {EdgeSmoothingMode::Auto, 0.75, true},
      {EdgeSmoothingMode::Auto, 1.99, true},  {EdgeSmoothingMode::Auto, 2.0, false},
      {EdgeSmoothingMode::Auto, 2.76, false}, {EdgeSmoothingMode::On, 3.0, true},
      {EdgeSmoothingMode::Off, 1.0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(render::edgeSmoothingWanted(c.mode, 0, c.density), c.want)
        << render::edgeSmoothingModeName(c.mode) << " at " << c.density << " pixels per CSS pixel";
}

TEST(EdgeSmoothing, ModesReadBackByNameAndNothingElseIsOne) {
  for (EdgeSmoothingMode m : {EdgeSmoothingMode::Auto, EdgeSmoothingMode::On, EdgeSmoothingMode::Off}) {
    // Starts from a different mode than the one expected, so a reader that returns true without
    // writing its result is caught.
    EdgeSmoothingMode read = m == EdgeSmoothingMode::On ? EdgeSmoothingMode::Off : EdgeSmoothingMode::On;
    ASSERT_TRUE(render::parseEdgeSmoothingMode(render::edgeSmoothingModeName(m), read));
    EXPECT_EQ(read, m);
  }
  // Names must match exactly: capitals and a trailing space are refused.
  for (const char* bad : {"", "ON", "yes", "1", "auto "}) {
    EdgeSmoothingMode kept = EdgeSmoothingMode::Off;
    EXPECT_FALSE(render::parseEdgeSmoothingMode(bad, kept)) << "'" << bad << "'";
    EXPECT_EQ(kept, EdgeSmoothingMode::Off) << "a refused name changes nothing";
  }
}

// On a screen without multisampling the pass runs round the scene's shapes only: the pixels a
// box lands on, or the whole screen when the box reaches behind the eye.
TEST(EdgeSmoothing, TheRegionIsWhereABoxLandsOnTheScreen) {
  using render::PixelRect;
  // The camera 10 units back looking along +z, 90 degrees up and down, on a 200 x 100 screen.
  const glm::mat4 proj = glm::perspective(glm::radians(90.f), 2.f, 0.1f, 100.f);
  const glm::mat4 view = glm::lookAt(glm::vec3(0, 0, -10), glm::vec3(0), glm::vec3(0, 1, 0));
  const glm::mat4 vp = proj * view;
  // A flat box 10 units ahead, where the screen is 40 units wide and 20 high: whole pixels
  // round 75.5 to 124.5 across and 38.5 to 61.5 up.
  EXPECT_EQ(render::screenRectOf(vp, {-4.9f, -2.3f, 0}, {4.9f, 2.3f, 0}, 200, 100),
            (PixelRect{75, 38, 50, 24}));
  EXPECT_EQ(render::screenRectOf(vp, {-1, -1, -20}, {1, 1, 0}, 200, 100), (PixelRect{0, 0, 200, 100}))
      << "a box round the eye";
  EXPECT_TRUE(render::screenRectOf(vp, {200, -1, 0}, {300, 1, 1}, 200, 100).empty()) << "off to one side";
  // Looking along +z, the world's -x is on the right of the screen.
  EXPECT_EQ(render::screenRectOf(vp, {-100, -1.1f, 0}, {0, 1.1f, 0}, 200, 100), (PixelRect{100, 44, 100, 12}))
      << "kept on the screen";

  EXPECT_EQ(render::unite({10, 10, 5, 5}, {0, 12, 2, 10}), (PixelRect{0, 10, 15, 12}));
  EXPECT_EQ(render::unite({}, {3, 4, 5, 6}), (PixelRect{3, 4, 5, 6}));
  EXPECT_EQ(render::grown({1, 90, 10, 5}, 4, 200, 100), (PixelRect{0, 86, 15, 13}));
  EXPECT_TRUE(render::grown({}, 4, 200, 100).empty());
}

}  // namespace
