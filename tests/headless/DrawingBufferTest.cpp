// The browser's drawing buffer keeps within its pixel budget on dense screens, and keeps every
// pixel where the screen is within it.
#include <gtest/gtest.h>

#include "platform/shared/DrawingBuffer.h"

namespace {

TEST(DrawingBuffer, DenseScreensAreCappedToTheBudgetKeepingTheShape) {
  const struct {
    double w, h, ratio;
    int wantW, wantH;  // 0: only the budget and the shape are checked
  } cases[] = {
      {390, 844, 1, 390, 844},      // a phone at ratio 1: every pixel
      {390, 844, 2, 780, 1688},     // 1.3 M pixels: within the budget
      {390, 844, 3, 0, 0},          // 2.96 M pixels: capped
      {1920, 1080, 2, 0, 0},        // a dense desktop monitor
      {1280, 720, 1.5, 1920, 1080}  // 2.07 M: within
  };
  for (const auto& c : cases) {
    const auto s = drawingbuffer::fit(c.w, c.h, c.ratio);
    EXPECT_LE(static_cast<double>(s.width) * s.height, drawingbuffer::kPixelBudget) << c.w << "x" << c.h;
    EXPECT_LE(s.pixelsPerCssPixel, c.ratio + 1e-9);
    EXPECT_NEAR(static_cast<double>(s.width) / s.height, c.w / c.h, 0.01) << "the shape is kept";
    if (c.wantW) {
      EXPECT_EQ(s.width, c.wantW);
      EXPECT_EQ(s.height, c.wantH);
    } else {
      // Capped, but not by more than it must.
      EXPECT_GT(static_cast<double>(s.width) * s.height, 0.99 * drawingbuffer::kPixelBudget);
    }
  }
}

TEST(DrawingBuffer, MultisamplingOnlyWhereThePixelsAreFew) {
  EXPECT_EQ(drawingbuffer::samplesFor(drawingbuffer::fit(390, 844, 1), 4), 4);
  EXPECT_EQ(drawingbuffer::samplesFor(drawingbuffer::fit(360, 640, 2), 4), 4);  // 0.92 M pixels
  EXPECT_EQ(drawingbuffer::samplesFor(drawingbuffer::fit(390, 844, 2), 4), 0);  // 1.3 M
  EXPECT_EQ(drawingbuffer::samplesFor(drawingbuffer::fit(390, 844, 3), 4), 0);
}

TEST(DrawingBuffer, TinyOrEmptyCanvasesGetAPixel) {
  const auto s = drawingbuffer::fit(0, 0, 0);
  EXPECT_EQ(s.width, 1);
  EXPECT_EQ(s.height, 1);
}

}  // namespace
