#pragma once
// What the player did this frame, as the platform reported it. Positions are pixels with the
// origin at the bottom-left corner, y growing upwards.
#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { Desktop, Android, IPhone };
const char* platformName(RuntimePlatform p);
bool parsePlatform(const std::string& text, RuntimePlatform& out);
// A phone: touches, no keys, no mouse.
inline bool isMobile(RuntimePlatform p) {
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhone;
}

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.f};
  TouchPhase phase = TouchPhase::Began;
};

// Tab and BackTab (Shift+Tab), Enter and Space move and press the keyboard focus (engine/ui/Focus.h).
// Copy and Paste: the desktop's shortcuts (Ctrl+C, Ctrl+V), not letters.
// R, Backspace and Z start the wall again and take a swipe back.
enum class Key {
  Up,
  Down,
  Left,
  Right,
  Escape,
  Tab,
  BackTab,
  Enter,
  Space,
  Copy,
  Paste,
  R,
  Z,
  Backspace,
  PageUp,
  PageDown
};
inline constexpr Key kAllKeys[] = {
    Key::Up,    Key::Down, Key::Left,  Key::Right, Key::Escape, Key::Tab,       Key::BackTab, Key::Enter,
    Key::Space, Key::Copy, Key::Paste, Key::R,     Key::Z,      Key::Backspace, Key::PageUp,  Key::PageDown};

enum class GesturePhase { None, Began, Moved, Ended };

// The pointer as the game's gestures read it (the wall's swipes, the house's manual turning, the
// editor's drags): the first finger on phones, the left mouse button elsewhere.
struct PointerGesture {
  static constexpr int kMouse = -1;  // the mouse's pointer id, as the UI's event system numbers it
  GesturePhase phase = GesturePhase::None;
  glm::vec3 point{0.f};    // screen pixels, z = 0
  int pointerId = kMouse;  // the finger, or kMouse
};

// One frame's worth of raw events, queued by the platform (or the driver) before the frame runs.
struct InputFrame {
  std::vector<Touch> touches;
  bool hasMouse = false;  // a mouse event arrived: position below is fresh
  glm::vec2 mousePosition{0.f};
  bool mouseDown = false;  // left button went down this frame
  bool mouseHeld = false;  // left button is down
  bool mouseUp = false;    // left button went up this frame
  std::vector<Key> keysDown;
  float scroll = 0.f;  // the mouse wheel's turn this frame, in notches; up (away from the player) positive
};

class Input {
 public:
  // Called by the engine at the start of a frame with what the platform queued.
  void beginFrame(const InputFrame& frame);

  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch* touch(int index) const;

  glm::vec2 mousePosition() const { return mousePosition_; }
  bool getMouseButtonDown() const { return mouseDown_; }
  bool getMouseButton() const { return mouseHeld_; }
  bool getMouseButtonUp() const { return mouseUp_; }
  bool getKeyDown(Key key) const;
  bool anyKeyDown() const { return !keysDown_.empty(); }
  // The mouse wheel's turn this frame, in notches; up positive.
  float scrollDelta() const { return scroll_; }
  // This frame's gesture. A finger that is stationary or cancelled, or a mouse with no button
  // change and no button held, gives None. Whether it rests on a widget is the UI's to say
  // (EventSystem::isOverWidget).
  PointerGesture gesture() const;
  // Takes a key out of this frame once something has acted on it, so later readers do not act twice.
  void consumeKey(Key key);

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  float dpi() const { return dpi_; }  // may be 0 when the device does not say
  void setScreen(int width, int height, float dpi) {
    screenWidth_ = width;
    screenHeight_ = height;
    dpi_ = dpi;
  }

  // Screen edges the device keeps for itself (a notch, rounded corners, a home bar), in pixels:
  // x left, y bottom, z right, w top. The UI is laid out inside them; the world fills the screen.
  glm::vec4 safeInsets() const { return safeInsets_; }
  void setSafeInsets(glm::vec4 insets) { safeInsets_ = glm::max(insets, glm::vec4(0.f)); }

  RuntimePlatform platform() const { return platform_; }
  void setPlatform(RuntimePlatform p) { platform_ = p; }

 private:
  std::vector<Touch> touches_;
  glm::vec2 mousePosition_{0.f};
  bool mouseDown_ = false, mouseHeld_ = false, mouseUp_ = false;
  std::vector<Key> keysDown_;
  float scroll_ = 0.f;
  int screenWidth_ = 1080, screenHeight_ = 1920;
  float dpi_ = 0.f;
  glm::vec4 safeInsets_{0.f};
  RuntimePlatform platform_ = RuntimePlatform::Desktop;
};

}  // namespace engine
