#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/shared/DynamicResolution.h"

namespace {
using drawingbuffer::DynamicResolution;

// Plays `seconds` of frames whose interval the GPU model gives for the scale of the moment (on
// a 60 Hz display: never sooner than a display frame); answers the scale at the end.
double play(DynamicResolution& dr, double& nowMs, double seconds, const std::function<double(double)>& gpuMs,
            bool pointerDown = false) {
  const double end = nowMs + seconds * 1000.0;
  while (nowMs < end) {
    nowMs += std::max(1000.0 / 60.0, gpuMs(dr.scale()));
    dr.frameDrawn(nowMs, pointerDown);
  }
  return dr.scale();
}

// A GPU slow at filling: its frame grows with the buffer's pixels (the scale squared).
double fillBound(double scale) { return 5.0 + 6.0 * scale * scale; }

TEST(DynamicResolution, SlowFramesStepDownToWhereTheyAreOnTimeAndNoLower) {
  DynamicResolution dr;
  dr.setRange(1.0, 2.76);
  EXPECT_DOUBLE_EQ(dr.scale(), 2.76) << "a new range starts at its top";
  double now = 0;
  const double settled = play(dr, now, 30, fillBound);
  EXPECT_LE(fillBound(settled), 1000.0 / 60.0 * 1.1) << "frames on time at " << settled;
  EXPECT_GT(fillBound(settled / 0.8), 1000.0 / 60.0 * 1.1) << "one step up would be late: " << settled;
  // A GPU too slow for any scale stops at the screen's CSS pixels.
  DynamicResolution slow;
  slow.setRange(1.0, 3.0);
  double t = 0;
  EXPECT_DOUBLE_EQ(play(slow, t, 30, [](double) { return 50.0; }), 1.0);
}

TEST(DynamicResolution, OnTimeFramesKeepOrRegainTheTop) {
  DynamicResolution dr;
  dr.setRange(1.0, 2.5);
  double now = 0;
  EXPECT_DOUBLE_EQ(play(dr, now, 10, [](double) { return 10.0; }), 2.5);
  EXPECT_EQ(dr.stepsDown(), 0);
  // A burst of slow frames (a busy moment) steps down; when it passes, the scale climbs back.
  play(dr, now, 4, [](double) { return 40.0; });
  EXPECT_LT(dr.scale(), 2.5);
  EXPECT_DOUBLE_EQ(play(dr, now, 20, [](double) { return 10.0; }), 2.5);
}

TEST(DynamicResolution, AStepUpThatComesLateIsNotRetriedAtOnce) {
  DynamicResolution dr;
  dr.setRange(1.0, 2.76);
  double now = 0;
  play(dr, now, 30, fillBound);
  const int upsAfterSettling = dr.stepsUp();
  // A minute more on the same GPU: a failed step up waits longer each time, so only a few.
  play(dr, now, 60, fillBound);
  EXPECT_LE(dr.stepsUp() - upsAfterSettling, 4) << "the scale swings: " << dr.stepsUp() << " steps up";
  EXPECT_LE(fillBound(dr.scale()), 1000.0 / 60.0 * 1.25);
}

TEST(DynamicResolution, PausesPointersAndTheSwitchHoldTheScale) {
  DynamicResolution dr;
  dr.setRange(1.0, 2.0);
  double now = 0;
  // Frames far apart are a resting page, not a slow one.
  play(dr, now, 10, [](double) { return 400.0; });
  EXPECT_DOUBLE_EQ(dr.scale(), 2.0);
  // A finger on the screen keeps the pixels it drags over.
  play(
      dr, now, 10, [](double) { return 40.0; }, true);
  EXPECT_DOUBLE_EQ(dr.scale(), 2.0);
  // Off: always the top, whatever the frames.
  dr.setAuto(false);
  play(dr, now, 10, [](double) { return 40.0; });
  EXPECT_DOUBLE_EQ(dr.scale(), 2.0);
  dr.setAuto(true);
  play(dr, now, 10, [](double) { return 40.0; });
  EXPECT_DOUBLE_EQ(dr.scale(), 1.0);
}

TEST(DynamicResolution, ANewRangeKeepsTheScaleWithinIt) {
  DynamicResolution dr;
  dr.setRange(1.0, 3.0);
  double now = 0;
  play(dr, now, 30, [](double) { return 50.0; });
  ASSERT_DOUBLE_EQ(dr.scale(), 1.0);
  dr.setRange(1.5, 2.0);  // the screen turned, say
  EXPECT_DOUBLE_EQ(dr.scale(), 1.5);
  // A device whose own ratio is below 1: the range is that one ratio.
  DynamicResolution low;
  low.setRange(0.75, 0.75);
  EXPECT_DOUBLE_EQ(low.scale(), 0.75);
  double t = 0;
  EXPECT_DOUBLE_EQ(play(low, t, 10, [](double) { return 50.0; }), 0.75);
}

}  // namespace
