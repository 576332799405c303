#pragma once
// Whether a frame has to be drawn and presented, or the picture already on screen is still
// right: a wall waiting for a swipe is drawn once, not sixty times a second. The game's clock
// and routines run either way; only the drawing is left out.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/CanvasDrawList.h"

namespace engine {
class Engine;
}

namespace platform {

// What could make this frame's picture differ from the one on screen.
struct FrameActivity {
  bool forced = false;        // the first frame, a screenshot, the window resized or uncovered
  bool input = false;         // a pointer or a key this frame
  int tweens = 0;             // running tweens
  int particles = 0;          // particles alive when last drawn
  bool immediateGui = false;  // something drew through onGUI this frame
  bool uiChanged = false;     // the canvas draws differently from the last picture
  bool sceneChanged = false;  // the render list changed since the last picture
};

// The decision itself: draw unless nothing at all is pending.
bool mustDraw(const FrameActivity& activity);
// What is pending, by name ("input", "tweens", ...), for the automation state.
std::vector<std::string> pendingNames(const FrameActivity& activity);

// Watches one engine from picture to picture.
class StillScreen {
 public:
  // This frame's activity; forced and particles come from the platform.
  FrameActivity observe(engine::Engine& engine, bool forced, int particlesAlive) const;
  // The frame was drawn: what it showed becomes what the next frames compare against.
  void drawn(engine::Engine& engine);

 private:
  bool everDrawn_ = false;
  std::uint64_t sceneVersion_ = 0;
  std::vector<engine::UiDrawItem> canvas_;
};

}  // namespace platform
