/*
 * Keeps the input of the current frame and answers questions about it. beginFrame() replaces
 * touches, pressed keys, scroll and button edges, while the held button and the mouse position can
 * carry over. gesture() reduces either the first touch or the mouse, depending on the platform, to
 * a single pointer.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

const char* platformName(RuntimePlatform p) {
  switch (p) {
    case RuntimePlatform::Desktop:
      return "desktop";
    case RuntimePlatform::Android:
      return "android";
    case RuntimePlatform::IPhone:
      return "ios";
  }
  return "desktop";
}

// Accepts exactly the names platformName() returns; on other text out keeps its value.
bool parsePlatform(const std::string& text, RuntimePlatform& out) {
  if (text == "desktop")
    out = RuntimePlatform::Desktop;
  else if (text == "android")
    out = RuntimePlatform::Android;
  else if (text == "ios")
    out = RuntimePlatform::IPhone;
  else
    return false;
  return true;
}

void Input::beginFrame(const InputFrame& frame) {
  touches_ = frame.touches;
  // A frame without a mouse keeps the last known position.
  if (frame.hasMouse) mousePosition_ = frame.mousePosition;
  mouseDown_ = frame.mouseDown;
  mouseUp_ = frame.mouseUp;
  // Held follows the button: down starts it, up ends it, and it carries over between frames.
  if (frame.mouseDown) mouseHeld_ = true;
  if (frame.mouseHeld) mouseHeld_ = true;
  // Checked last so that a release wins: a press and release in one frame leaves the button not
  // held.
  if (frame.mouseUp) mouseHeld_ = false;
  keysDown_ = frame.keysDown;
  scroll_ = frame.scroll;
}

const Touch* Input::touch(int index) const {
  if (index < 0 || index >= touchCount()) return nullptr;
  return &touches_[static_cast<std::size_t>(index)];
}

PointerGesture Input::gesture() const {
  PointerGesture g;
  if (isMobile(platform_)) {
    const Touch* t = touch(0);
    // With no finger down the gesture keeps its default phase.
    if (!t) return g;
    g.point = {t->position.x, t->position.y, 0.f};
    g.pointerId = t->fingerId;
    switch (t->phase) {
      case TouchPhase::Began:
        g.phase = GesturePhase::Began;
        break;
      case TouchPhase::Moved:
        g.phase = GesturePhase::Moved;
        break;
      case TouchPhase::Ended:
        g.phase = GesturePhase::Ended;
        break;
      default:
        break;
    }
    return g;
  }
  g.point = {mousePosition_.x, mousePosition_.y, 0.f};
  // Down is tested first, so a press and release within one frame reads as Began. On a plain
  // release held is already cleared, which lets Ended through.
  if (mouseDown_)
    g.phase = GesturePhase::Began;
  else if (mouseHeld_)
    g.phase = GesturePhase::Moved;
  else if (mouseUp_)
    g.phase = GesturePhase::Ended;
  return g;
}

bool Input::getKeyDown(Key key) const {
  return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

void Input::consumeKey(Key key) {
  // Hides the key from later getKeyDown() calls until the next beginFrame() refills the list.
  keysDown_.erase(std::remove(keysDown_.begin(), keysDown_.end(), key), keysDown_.end());
}

}  // namespace engine
