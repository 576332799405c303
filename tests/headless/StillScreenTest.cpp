// When a frame may keep the picture already on screen, and what brings drawing back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RenderComponents.h"
#include "engine/render/RenderList.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Gui.h"
#include "platform/shared/StillScreen.h"
#include "support/UiFixture.h"

namespace {
using platform::FrameActivity;

struct SignalCase {
  const char* name;
  FrameActivity activity;
  bool draw;
};

// Starts from a quiet frame and sets one signal, so each row shows what that signal does by
// itself. The lambdas passed in capture nothing, which lets them convert to a plain function
// pointer.
FrameActivity with(void (*set)(FrameActivity&)) {
  FrameActivity a;
  set(a);
  return a;
}

class MustDrawTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(MustDrawTest, DrawsForAnythingThatCanChangeThePicture) {
  EXPECT_EQ(platform::mustDraw(GetParam().activity), GetParam().draw) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Signals, MustDrawTest,
    ::testing::Values(SignalCase{"nothing", FrameActivity{}, false},
                      SignalCase{"forced", with([](FrameActivity& a) { a.forced = true; }), true},
                      SignalCase{"input", with([](FrameActivity& a) { a.input = true; }), true},
                      SignalCase{"particles", with([](FrameActivity& a) { a.particles = 3; }), true},
                      SignalCase{"onGUI", with([](FrameActivity& a) { a.immediateGui = true; }), true},
                      SignalCase{"ui", with([](FrameActivity& a) { a.uiChanged = true; }), true},
                      SignalCase{"scene", with([](FrameActivity& a) { a.sceneChanged = true; }), true},
                      // Its effect, if any, is seen through the scene or the canvas.
                      SignalCase{"a tween alone", with([](FrameActivity& a) { a.tweens = 2; }), false}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "a tween alone"
      // becomes a_tween_alone.
      std::string n = info.param.name;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

// While off, its onGUI still exists but draws nothing, so the resting frames show that having such
// a component is no reason to draw.
struct Overlay : engine::Component {
  bool on = false;
  void onGUI() override {
    if (on) engine::Gui::drawFullScreen();
  }
};

class StillScreenTest : public testsupport::UiTest {
 protected:
  // One frame as a window runs it: observe, then draw when told to.
  bool frame() {
    // The order matters: the frame applies the changes, observe compares them with the last
    // picture, and drawn is called only if a picture was due, which makes that state the new
    // reference. The last argument of observe is the count of particles the platform reports.
    frames(1);
    const FrameActivity a = still.observe(eng(), false, 0);
    pending = platform::pendingNames(a);
    const bool draw = platform::mustDraw(a);
    if (draw) still.drawn(eng());
    return draw;
  }
  // Carries the last drawn state from one call of frame to the next, so the order of calls within
  // a test is part of what it checks.
  platform::StillScreen still;
  // Refreshed by each frame and used in failure messages to name what still asked for drawing.
  std::vector<std::string> pending;
};

TEST_F(StillScreenTest, ASceneAtRestIsDrawnOnceThenAgainForEachChange) {
  auto& cameraObject = world().createObject("camera");
  cameraObject.addComponent<engine::Camera>();
  // The tile hangs below the pivot so that the first change can move it without touching its own
  // transform.
  auto& pivot = world().createObject("pivot");
  auto& tile = world().createObject("tile", &pivot);
  auto& mesh = tile.addComponent<engine::MeshRenderer>();
  auto& root = canvas();
  auto* image = box(root, "Badge", {0, 0, 10, 10}).getComponent<engine::Image>();
  auto& overlay = world().createObject("overlay").addComponent<Overlay>();

  EXPECT_TRUE(frame()) << "the first picture";
  EXPECT_FALSE(frame()) << "pending: " << ::testing::PrintToString(pending);
  EXPECT_FALSE(frame());

  // Each change draws at once, and the frame after it is still again.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"a parent moves",
       [&] {
         // Only the parent's transform is written; the tile's place in the world changes through
         // it.
         pivot.transform().setLocalPosition({0, 1, 0});
       }},
      {"a material changes",
       [&] {
         mesh.setColor({1, 0, 0, 1});
       }},
      {"the camera turns",
       [&] {
         cameraObject.transform().setLocalEulerAngles({0, 10, 0});
       }},
      {"a mesh goes", [&] { tile.setActive(false); }},
      {"a canvas image is tinted",
       [&] {
         // The field is written directly, with no call that could announce the change.
         image->color = {0, 1, 0, 1};
       }},
      {"the screen is resized", [&] { setScreen(720, 1280); }},
  };
  // The changes pile up on one scene in this order; the tile, for instance, stays hidden for the
  // tint and the resize. The second frame shows that each change is settled by a single drawing.
  for (const auto& [what, change] : changes) {
    change();
    EXPECT_TRUE(frame()) << what;
    EXPECT_FALSE(frame()) << what << ", then still; pending: " << ::testing::PrintToString(pending);
  }

  // An onGUI drawer draws every frame it draws anything.
  overlay.on = true;
  EXPECT_TRUE(frame());
  EXPECT_TRUE(frame());
  overlay.on = false;
  EXPECT_FALSE(frame());
}

TEST_F(StillScreenTest, AnEmittingEmitterAndInputKeepDrawing) {
  world().createObject("camera").addComponent<engine::Camera>();
  auto& emitter = world().createObject("spray").addComponent<engine::ParticleEmitter>();
  // At a step of a sixtieth of a second this rate gives one new particle a frame.
  emitter.rate = 60.f;
  EXPECT_TRUE(frame());
  EXPECT_TRUE(frame()) << "new particles every frame";
  emitter.stop();
  // The result is left open, since the frame right after the stop may still draw; only the one
  // after it has to be still.
  frame();
  EXPECT_FALSE(frame());
  // Set once, yet the second frame draws as well, because the held state lasts until the release
  // is queued below.
  eng().pendingInput().mouseDown = true;
  eng().pendingInput().mouseHeld = true;
  EXPECT_TRUE(frame()) << "a press";
  EXPECT_TRUE(frame()) << "the button held";
  eng().pendingInput().mouseUp = true;
  EXPECT_TRUE(frame()) << "the release";
  EXPECT_FALSE(frame()) << "released, nothing else moved; pending: " << ::testing::PrintToString(pending);
  // Particles still in the air after their emitter stopped are the platform's to report.
  EXPECT_TRUE(platform::mustDraw(still.observe(eng(), false, 4)));
}

TEST_F(StillScreenTest, AHiddenPulseIsNotAReasonToDraw) {
  world().createObject("camera").addComponent<engine::Camera>();
  auto& hidden = world().createObject("prompt");
  hidden.setActive(false);
  // Loops without end, so if a running tween counted by itself the screen would not come to rest.
  engine::Tweens::get().scaleLocal(hidden, glm::vec3(1.2f), 0.5f).loops(-1, engine::LoopType::Yoyo);
  auto& shown = world().createObject("shown");
  EXPECT_TRUE(frame());
  EXPECT_FALSE(frame());
  EXPECT_EQ(engine::Tweens::get().countShowing(), 0);
  engine::Tweens::get().scaleLocal(shown, glm::vec3(2.f), 0.5f);
  // The hidden pulse is still running, but only the tween on the active object is counted.
  EXPECT_EQ(engine::Tweens::get().countShowing(), 1);
}

}  // namespace
