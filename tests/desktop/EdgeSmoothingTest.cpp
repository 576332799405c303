/*
 * Checks two small decisions about the edge smoothing pass: whether it runs for a given mode and
 * sample count, and how mode names are read back from text.
 */
#include <gtest/gtest.h>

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

}  // namespace
