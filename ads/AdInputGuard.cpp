/*
 * Takes the frame's queued input away from the game while a video covers the screen, and reports a
 * release on the close control. Capture begins with the first showing frame, which cancels for the
 * game whatever it still held, and lasts until the video is gone and the button and fingers are
 * up.
 */
#include "ads/AdInputGuard.h"

namespace ads {

bool AdInputGuard::filter(engine::InputFrame& queued, const engine::Input& seen, bool showing,
                          const AdOverlayLayout& layout) {
  if (!showing && !capturing_) return false;
  engine::InputFrame given;
  if (!capturing_) {
    capturing_ = true;
    // End what the game holds, at the point it last saw, so the release moves nothing.
    mouseDown_ = seen.getMouseButton();
    if (mouseDown_) {
      given.hasMouse = true;
      given.mousePosition = seen.mousePosition();
      given.mouseUp = true;
    }
    fingers_.clear();
    for (const engine::Touch& t : seen.touches())
      if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled) {
        fingers_.insert(t.fingerId);
        given.touches.push_back({t.fingerId, t.position, engine::TouchPhase::Canceled});
      }
  }
  bool closePressed = false;
  // A frame without a mouse event has no position of its own, so the last seen one stands in.
  const glm::vec2 mouse = queued.hasMouse ? queued.mousePosition : seen.mousePosition();
  if (queued.mouseDown) mouseDown_ = true;
  if (queued.mouseUp) {
    if (mouseDown_ && layout.close.contains(mouse)) closePressed = true;
    mouseDown_ = false;
  }
  for (const engine::Touch& t : queued.touches) {
    if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) {
      if (t.phase == engine::TouchPhase::Ended && layout.close.contains(t.position)) closePressed = true;
      fingers_.erase(t.fingerId);
    } else {
      fingers_.insert(t.fingerId);
    }
  }
  closePressed = closePressed && showing;
  // After the first captured frame this is empty, so the game sees nothing.
  queued = given;
  if (!showing && !mouseDown_ && fingers_.empty()) capturing_ = false;
  return closePressed;
}

}  // namespace ads
