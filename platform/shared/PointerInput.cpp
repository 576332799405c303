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

void PointerInput::character(unsigned c) {
  // Control characters come as keys (Enter, Backspace), and a code point past Unicode is no letter.
  if (c < 0x20 || c == 0x7f || (c >= 0xd800 && c < 0xe000) || c > 0x10ffff) return;
  if (c < 0x80) {
    typed_ += static_cast<char>(c);
  } else if (c < 0x800) {
    typed_ += static_cast<char>(0xc0 | (c >> 6));
    typed_ += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    typed_ += static_cast<char>(0xe0 | (c >> 12));
    typed_ += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    typed_ += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    typed_ += static_cast<char>(0xf0 | (c >> 18));
    typed_ += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    typed_ += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    typed_ += static_cast<char>(0x80 | (c & 0x3f));
  }
}

void PointerInput::fill(engine::InputFrame& frame) {
  frame.scroll += scroll_;
  scroll_ = 0.f;
  frame.text += typed_;
  typed_.clear();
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
