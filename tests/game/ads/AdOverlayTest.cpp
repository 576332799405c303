// The video overlay's look and the input it takes, without a window: its layout on screens of
// every shape, what is drawn, and which of the platform's input the game still sees.
#include <gtest/gtest.h>

#include "ads/AdInputGuard.h"
#include "ads/AdNetwork.h"
#include "ads/AdOverlayView.h"

namespace {
using ads::AdInputGuard;
using ads::AdOverlay;
using engine::InputFrame;
using engine::Touch;
using engine::TouchPhase;

// Touching edges count as inside, but a part without width or height does not, so a layout that
// squeezes a part to nothing cannot pass as fitting.
bool inside(const engine::UiRect& inner, const engine::UiRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h && inner.w > 0.f && inner.h > 0.f;
}

TEST(AdOverlayView, EveryPartFitsTheScreenInOrderFromTopToBottom) {
  // Covers tall, wide, small and nearly square screens, because a layout that fits by width alone
  // can overflow in height.
  const std::pair<float, float> screens[] = {
      {1080, 1920}, {540, 960}, {1920, 1080}, {320, 480}, {2048, 2732}};
  for (auto [w, h] : screens) {
    const ads::AdOverlayLayout l = ads::layoutAdOverlay(w, h);
    const std::string at = std::to_string(int(w)) + "x" + std::to_string(int(h));
    EXPECT_EQ(l.screen, (engine::UiRect{0, 0, w, h})) << at;
    for (const auto* part : {&l.label, &l.video, &l.countdown, &l.close})
      EXPECT_TRUE(inside(*part, l.screen)) << at;
    // The vertical axis points up: y is a part's lower edge and y + h its upper one. Each check
    // asks that the higher part starts at or above the top of the next, so they may touch but not
    // overlap.
    EXPECT_GE(l.label.y, l.video.y + l.video.h) << at;
    EXPECT_GE(l.video.y, l.countdown.y + l.countdown.h) << at;
    EXPECT_GE(l.countdown.y, l.close.y + l.close.h) << at;
    // The picture keeps 16:9, so a width of 960 needs a height of 540. The tolerance only absorbs
    // float rounding.
    EXPECT_NEAR(l.video.w * 9.f / 16.f, l.video.h, 0.01f) << at;
  }
}

TEST(AdOverlayView, DrawsTheDimPlacementCountdownAndCloseOnlyWhileShowing) {
  EXPECT_TRUE(ads::adOverlayItems(AdOverlay{}, 1080, 1920).empty());
  // The last number of each overlay is the time left, and it is rounded up to whole seconds: 4.01
  // still reads 5 s and 0.2 reads 1 s, so 0 s appears only when the time has run out.
  const struct {
    AdOverlay overlay;
    const char* title;
    const char* countdown;
  } cases[] = {
      {{true, "rewardedVideo", 5.f, 5.f}, "Rewarded video", "5 s"},
      {{true, "video", 5.f, 4.01f}, "Video", "5 s"},
      {{true, "video", 5.f, 0.2f}, "Video", "1 s"},
      {{true, "video", 5.f, 0.f}, "Video", "0 s"},
  };
  for (const auto& c : cases) {
    const auto items = ads::adOverlayItems(c.overlay, 1080, 1920);
    ASSERT_FALSE(items.empty());
    // First the whole screen, dimmed: everything else lies over it.
    EXPECT_EQ(items[0].rect, (engine::UiRect{0, 0, 1080, 1920}));
    // The x component is red and w is opacity, so this asks for a dark layer that covers more than
    // half but not fully.
    EXPECT_LT(items[0].color.x, 0.1f);
    EXPECT_GT(items[0].color.w, 0.5f);
    EXPECT_LT(items[0].color.w, 1.f) << "the game stays faintly seen";
    std::vector<std::string> texts;
    for (const auto& i : items)
      if (i.kind == engine::UiDrawKind::Text) texts.push_back(i.text);
    // Comparing the whole list fixes the drawing order and rules out extra text, and shows that
    // the placement id is turned into a readable title.
    EXPECT_EQ(texts, (std::vector<std::string>{"ADVERTISEMENT", c.title, c.countdown, "Close"}));
    const auto close = ads::layoutAdOverlay(1080, 1920).close;
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const auto& i) {
      return i.kind == engine::UiDrawKind::Image && i.rect == close;
    })) << "the close control is drawn where a release closes the video";
  }
}

class AdInputGuardTest : public ::testing::Test {
 protected:
  // One fixed layout serves both the guard and the positions the tests press, so a press on the
  // close control hits the rectangle the guard checks.
  ads::AdOverlayLayout layout = ads::layoutAdOverlay(1080, 1920);
  AdInputGuard guard;
  engine::Input seen;  // what the game saw last frame
  glm::vec2 closeCentre() const { return layout.close.center(); }
  // One frame: the guard's share of the queued input, then what the game sees of the rest.
  bool frame(InputFrame queued, bool showing) {
    // The order matters. The guard edits the queued frame in place and compares it with what the
    // game saw last time, so it must run before beginFrame replaces that state. The frame is taken
    // by value, which leaves the caller's copy unchanged.
    const bool close = guard.filter(queued, seen, showing, layout);
    seen.beginFrame(queued);
    return close;
  }
  static InputFrame touch(TouchPhase phase, glm::vec2 at, int finger = 0) {
    InputFrame f;
    f.touches.push_back(Touch{finger, at, phase});
    return f;
  }
  // The held flag stays false here, so a test that drags with the button down has to set it
  // itself.
  static InputFrame mouse(bool down, bool up, glm::vec2 at) {
    InputFrame f;
    f.hasMouse = true;
    f.mousePosition = at;
    f.mouseDown = down;
    f.mouseUp = up;
    return f;
  }
};

TEST_F(AdInputGuardTest, NothingReachesTheGameWhileTheVideoShows) {
  // Puts two fingers, a mouse press and two keys into one frame, so that letting through any
  // single kind of input is noticed.
  InputFrame every = touch(TouchPhase::Began, {540, 900});
  every.touches.push_back(Touch{1, {100, 100}, TouchPhase::Moved});
  every.hasMouse = true;
  every.mousePosition = {300, 300};
  every.mouseDown = every.mouseHeld = true;
  every.keysDown = {engine::Key::Right, engine::Key::Escape};
  EXPECT_FALSE(frame(every, true));
  EXPECT_TRUE(seen.touches().empty());
  EXPECT_FALSE(seen.getMouseButtonDown());
  EXPECT_FALSE(seen.getMouseButton());
  EXPECT_FALSE(seen.getKeyDown(engine::Key::Right));
  EXPECT_FALSE(seen.getKeyDown(engine::Key::Escape));
  // A press that began under the video now belongs to the overlay, and the guard remembers that
  // until it is released.
  EXPECT_TRUE(guard.capturing());
}

TEST_F(AdInputGuardTest, WithNoVideoEverythingPassesUntouched) {
  InputFrame f = touch(TouchPhase::Began, {540, 900});
  f.keysDown = {engine::Key::Left};
  InputFrame queued = f;
  // The guard is called directly, not through frame, so the queue can be compared with its
  // untouched copy afterwards.
  EXPECT_FALSE(guard.filter(queued, seen, false, layout));
  EXPECT_EQ(queued.touches.size(), 1u);
  EXPECT_EQ(queued.keysDown, f.keysDown);
  EXPECT_FALSE(guard.capturing());
}

TEST_F(AdInputGuardTest, APressTheGameHoldsIsEndedWhereTheGameLastSawIt) {
  frame(mouse(true, false, {200, 800}), false);
  ASSERT_TRUE(seen.getMouseButton());
  // The pointer has moved 400 units since the game last saw it. Passing on the release at x 600
  // would look like a swipe, so the game gets it at x 200, a distance of zero.
  InputFrame drag = mouse(false, false, {600, 800});  // dragged on after the video began
  drag.mouseHeld = true;
  frame(drag, true);
  EXPECT_TRUE(seen.getMouseButtonUp());
  EXPECT_EQ(seen.mousePosition(), glm::vec2(200, 800)) << "released where it was, so nothing swipes";
  EXPECT_FALSE(seen.getMouseButton());

  // Both objects start afresh, because the guard still holds the unfinished mouse drag. The touch
  // variant ends as Canceled, not as a normal release.
  seen = engine::Input{};
  guard = AdInputGuard{};
  frame(touch(TouchPhase::Began, {200, 800}, 3), false);
  frame(touch(TouchPhase::Moved, {600, 800}, 3), true);
  ASSERT_EQ(seen.touches().size(), 1u);
  EXPECT_EQ(seen.touches()[0].phase, TouchPhase::Canceled);
  EXPECT_EQ(seen.touches()[0].position, glm::vec2(200, 800));
}

TEST_F(AdInputGuardTest, AGestureHeldPastTheVideosEndStaysTheOverlaysUntilLetGo) {
  frame(touch(TouchPhase::Began, {540, 900}), true);
  // Showing is already false here, so the decision rests on who owned the start of the gesture,
  // not on whether a video is visible now.
  frame(touch(TouchPhase::Moved, {700, 900}), false);  // the video ended meanwhile
  EXPECT_TRUE(seen.touches().empty());
  EXPECT_TRUE(guard.capturing());
  frame(touch(TouchPhase::Ended, {840, 900}), false);
  EXPECT_TRUE(seen.touches().empty()) << "the end of a swipe begun under the video";
  EXPECT_FALSE(guard.capturing());
  frame(touch(TouchPhase::Began, {540, 900}), false);
  EXPECT_EQ(seen.touches().size(), 1u) << "the next gesture is the game's";
}

TEST_F(AdInputGuardTest, OnlyAReleaseOnTheCloseControlClosesTheVideo) {
  // This point is near the top of the screen, while the close control is the lowest part of the
  // layout.
  const glm::vec2 away{540, 1700};
  struct Case {
    const char* what;
    std::vector<InputFrame> frames;
    bool closes;
  };
  // Both the press and the kind of ending matter: a release counts only on the control, and a
  // cancelled touch does not count even there.
  const Case cases[] = {
      {"tap on it", {touch(TouchPhase::Began, closeCentre()), touch(TouchPhase::Ended, closeCentre())}, true},
      {"click on it", {mouse(true, false, closeCentre()), mouse(false, true, closeCentre())}, true},
      {"tap elsewhere", {touch(TouchPhase::Began, away), touch(TouchPhase::Ended, away)}, false},
      {"click elsewhere", {mouse(true, false, away), mouse(false, true, away)}, false},
      {"pressed on it, let go elsewhere",
       {mouse(true, false, closeCentre()), mouse(false, true, away)},
       false},
      {"a cancelled touch on it",
       {touch(TouchPhase::Began, closeCentre()), touch(TouchPhase::Canceled, closeCentre())},
       false},
  };
  for (const auto& c : cases) {
    // Resetting both keeps a gesture or a held button in one case from affecting the next.
    guard = AdInputGuard{};
    seen = engine::Input{};
    bool closed = false;
    // The call to frame stands first so that it always runs. With closed in front, the
    // short-circuit would skip the remaining frames after a close.
    for (const auto& f : c.frames) closed = frame(f, true) || closed;
    EXPECT_EQ(closed, c.closes) << c.what;
  }
}

}  // namespace
