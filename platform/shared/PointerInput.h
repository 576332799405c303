#pragma once
// Window events, queued as they arrive and handed to the engine one frame at a time. The mouse
// is the pointer: window coordinates (top-left origin) become framebuffer pixels with the
// origin at the bottom-left. A frame sees at most one change of the button, so a click shorter
// than a frame still reads as a press in one frame and a release in the next.
#include <deque>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace platform {

class PointerInput {
 public:
  // The window's size in screen coordinates and its framebuffer's in pixels.
  void setSizes(glm::vec2 window, glm::vec2 framebuffer);
  glm::vec2 toPixels(double x, double y) const;

  void cursor(double x, double y);
  void button(bool down);
  void key(engine::Key key);
  // A character the keyboard typed (a Unicode code point): it reaches the frame as UTF-8.
  void character(unsigned codepoint);
  // The mouse wheel, in notches (up positive): a frame gets all that turned since the last one.
  void scroll(double notches) { scroll_ += static_cast<float>(notches); }

  // Moves this frame's share of the queue into the frame (adding to what is there).
  void fill(engine::InputFrame& frame);
  bool buttonDown() const { return held_; }
  bool pending() const { return !events_.empty() || scroll_ != 0.f || !typed_.empty(); }

 private:
  struct Event {
    enum class Kind { Move, Down, Up, Key } kind;
    glm::vec2 position{0.f};
    engine::Key key = engine::Key::Escape;
  };
  std::deque<Event> events_;
  glm::vec2 window_{1.f}, framebuffer_{1.f};
  glm::vec2 last_{0.f};
  bool held_ = false;
  float scroll_ = 0.f;  // the button as the engine has been told
  std::string typed_;
};

}  // namespace platform
