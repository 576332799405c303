/*
 * Feeds raw cursor, button and key events to PointerInput and checks the frames that come out.
 * Events collect between frames, and each fill moves what is due into a fresh InputFrame. A press
 * and its release never share a frame here, so a fast click takes more than one fill, and
 * pending() tells whether something is still waiting.
 */
#include <gtest/gtest.h>

#include "platform/shared/PointerInput.h"

namespace {
using engine::InputFrame;
using platform::PointerInput;

TEST(PointerInput, WindowCoordinatesBecomePixelsFromTheBottomLeft) {
  struct Case {
    glm::vec2 window, framebuffer;
    double x, y;
    glm::vec2 want;
  };
  // Window y grows downward and pixel y upward. In the dense case y 200 is scaled by 1920 / 960 to
  // 400, then flipped: 1920 - 400 = 1520.
  const Case cases[] = {
      {{540, 960}, {540, 960}, 0, 0, {0, 960}},
      {{540, 960}, {540, 960}, 540, 960, {540, 0}},
      {{540, 960}, {540, 960}, 100, 200, {100, 760}},
      {{540, 960}, {1080, 1920}, 100, 200, {200, 1520}},  // a dense screen: two pixels a point
  };
  for (const Case& c : cases) {
    PointerInput p;
    p.setSizes(c.window, c.framebuffer);
    EXPECT_EQ(p.toPixels(c.x, c.y), c.want);
  }
}

TEST(PointerInput, ADragIsDownHeldAndUpAcrossFrames) {
  PointerInput p;
  p.setSizes({100, 100}, {100, 100});
  p.cursor(10, 90);
  p.button(true);
  InputFrame f1;
  p.fill(f1);
  EXPECT_TRUE(f1.hasMouse);
  EXPECT_TRUE(f1.mouseDown);
  EXPECT_FALSE(f1.mouseUp);
  EXPECT_EQ(f1.mousePosition, glm::vec2(10, 10));

  p.cursor(50, 90);
  p.cursor(80, 90);
  InputFrame f2;
  p.fill(f2);
  EXPECT_FALSE(f2.mouseDown);
  EXPECT_TRUE(f2.mouseHeld);
  EXPECT_EQ(f2.mousePosition, glm::vec2(80, 10)) << "the last position of the frame";

  InputFrame f3;
  p.fill(f3);
  EXPECT_TRUE(f3.mouseHeld) << "a still button stays held";
  // No event came since the last fill, so hasMouse is false although the button is still held.
  EXPECT_FALSE(f3.hasMouse);

  p.button(false);
  InputFrame f4;
  p.fill(f4);
  EXPECT_TRUE(f4.mouseUp);
  EXPECT_FALSE(f4.mouseHeld);
  // The release brought no position of its own, so the last cursor position is kept.
  EXPECT_EQ(f4.mousePosition, glm::vec2(80, 10));
}

TEST(PointerInput, AClickInsideOneFrameIsSplitOverTwo) {
  PointerInput p;
  p.setSizes({100, 100}, {100, 100});
  p.cursor(30, 40);
  p.button(true);
  p.button(false);
  p.button(true);  // a double click between two frames
  p.button(false);
  // Two clicks make four button changes, and each needs a frame of its own.
  bool downs[4] = {}, ups[4] = {};
  for (int i = 0; i < 4; ++i) {
    InputFrame f;
    p.fill(f);
    downs[i] = f.mouseDown;
    ups[i] = f.mouseUp;
    EXPECT_FALSE(f.mouseDown && f.mouseUp) << "frame " << i;
    EXPECT_EQ(f.mousePosition, glm::vec2(30, 60));
  }
  EXPECT_TRUE(downs[0] && ups[1] && downs[2] && ups[3]);
  EXPECT_FALSE(p.pending());
}

TEST(PointerInput, KeysArriveInOrderAndRepeatedButtonsAreDropped) {
  PointerInput p;
  p.key(engine::Key::Right);
  p.key(engine::Key::Up);
  p.button(false);  // released without a press: nothing to say
  InputFrame f;
  p.fill(f);
  EXPECT_EQ(f.keysDown, (std::vector<engine::Key>{engine::Key::Right, engine::Key::Up}));
  EXPECT_FALSE(f.mouseUp);
  EXPECT_FALSE(f.mouseHeld);
}

}  // namespace
