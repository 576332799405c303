#include "platform/shared/PointerInput.h"

namespace platform {

void PointerInput::setSizes(glm::vec2 window, glm::vec2 framebuffer) {
  if (window.x > 0.f && window.y > 0.f) window_ = window;
  if (framebuffer.x > 0.f && framebuffer.y > 0.f) framebuffer_ = framebuffer;
}

glm::vec2 PointerInput::toPixels(double x, double y) const {
  const glm::vec2 s = framebuffer_ / window_;
  return {static_cast<float>(x) * s.x, framebuffer_.y - static_cast<float>(y) * s.y};
}

void PointerInput::cursor(double x, double y) {
  last_ = toPixels(x, y);
  events_.push_back({Event::Kind::Move, last_});
}

void PointerInput::button(bool down) {
  // Where the cursor callback last put it: asking the window now may already be elsewhere.
  events_.push_back({down ? Event::Kind::Down : Event::Kind::Up, last_});
}

void PointerInput::key(engine::Key key) { events_.push_back({Event::Kind::Key, last_, key}); }

void PointerInput::fill(engine::InputFrame& frame) {
  frame.scroll += scroll_;
  scroll_ = 0.f;
  bool changed = false;
  while (!events_.empty()) {
    const Event& e = events_.front();
    if (e.kind == Event::Kind::Down || e.kind == Event::Kind::Up) {
      const bool down = e.kind == Event::Kind::Down;
      if (down == held_) {  // a repeat of what the engine knows: nothing to tell
        events_.pop_front();
        continue;
      }
      if (changed) break;  // the second change waits for the next frame
      changed = true;
      held_ = down;
      frame.hasMouse = true;
      frame.mousePosition = e.position;
      if (down)
        frame.mouseDown = true;
      else
        frame.mouseUp = true;
    } else if (e.kind == Event::Kind::Move) {
      frame.hasMouse = true;
      frame.mousePosition = e.position;
    } else {
      frame.keysDown.push_back(e.key);
    }
    events_.pop_front();
  }
  if (held_ && !frame.mouseDown) frame.mouseHeld = true;
}

}  // namespace platform
