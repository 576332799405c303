#pragma once
// The page's touches, queued as the browser reports them and handed to the engine one frame at
// a time. Each finger is one engine touch with a small id (the lowest free, as phones number
// them) and one phase a frame: a touch that starts and ends between two frames still begins in
// one frame and ends in the next. Positions are pixels from the bottom-left.
//
// On a desktop the game reads the mouse, not touches, so there the first finger is handed over
// as the left button instead (a touch screen on a laptop plays like a mouse).
#include <glm/vec2.hpp>
#include <vector>

#include "engine/input/Input.h"

namespace platform {

class TouchInput {
 public:
  // The browser's identifier of a touch point and where it is, in pixels from the bottom-left.
  void began(long identifier, glm::vec2 position);
  void moved(long identifier, glm::vec2 position);
  void ended(long identifier, glm::vec2 position, bool canceled);

  // Adds this frame's touches to the frame (or the first finger as the mouse).
  void fill(engine::InputFrame& frame, bool asMouse);

  // A finger is on the screen, or was until a frame ago.
  bool active() const { return !fingers_.empty(); }

 private:
  struct Finger {
    long identifier;
    int id;              // the engine's finger id
    glm::vec2 down;      // where it came down
    glm::vec2 position;  // latest reported
    glm::vec2 told;      // what the engine was last told
    bool primary;        // the finger that drives the mouse on a desktop
    bool beganTold = false;
    bool ending = false;
    bool canceled = false;
    bool endTold = false;
  };
  Finger* find(long identifier);
  int freeId() const;

  std::vector<Finger> fingers_;  // in the order they touched
};

}  // namespace platform
