#pragma once
// The pointer as the game's gestures read it, in one place: the first finger on phones, the left
// mouse button elsewhere. The wall's swipes and the house's manual turning both read it here.
#include <glm/vec3.hpp>

namespace engine {
class Input;
}

enum class GesturePhase { None, Began, Moved, Ended };

struct PointerGesture {
  GesturePhase phase = GesturePhase::None;
  glm::vec3 point{0.f};     // screen pixels, z = 0
  bool overWidget = false;  // the finger or the mouse rests on a UI widget: the gesture is the widget's
};

// This frame's gesture. A finger that is stationary or cancelled, or a mouse with no button
// change and no button held, gives None.
PointerGesture readPointerGesture(const engine::Input& input);
