#include <gtest/gtest.h>

#include "platform/gles/EdgeSmoothing.h"

namespace {
using render::EdgeSmoothingMode;

// Which screens get the pass: by default exactly those without multisampling.
TEST(EdgeSmoothing, ModeAndScreenSamplesDecideThePass) {
  const struct {
    EdgeSmoothingMode mode;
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
    EdgeSmoothingMode read = m == EdgeSmoothingMode::On ? EdgeSmoothingMode::Off : EdgeSmoothingMode::On;
    ASSERT_TRUE(render::parseEdgeSmoothingMode(render::edgeSmoothingModeName(m), read));
    EXPECT_EQ(read, m);
  }
  for (const char* bad : {"", "ON", "yes", "1", "auto "}) {
    EdgeSmoothingMode kept = EdgeSmoothingMode::Off;
    EXPECT_FALSE(render::parseEdgeSmoothingMode(bad, kept)) << "'" << bad << "'";
    EXPECT_EQ(kept, EdgeSmoothingMode::Off) << "a refused name changes nothing";
  }
}

}  // namespace
