#pragma once
// The keys the game listens to, from GLFW's key codes; the desktop window and the browser page
// share this. Include after GLFW's own header.
#include <optional>

#include "engine/input/Input.h"

namespace platform {

inline std::optional<engine::Key> gameKey(int glfwKey, int mods = 0) {
  switch (glfwKey) {
    case GLFW_KEY_TAB:
      return (mods & GLFW_MOD_SHIFT) ? engine::Key::BackTab : engine::Key::Tab;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER:
      return engine::Key::Enter;
    case GLFW_KEY_SPACE:
      return engine::Key::Space;
    case GLFW_KEY_UP:
      return engine::Key::Up;
    case GLFW_KEY_DOWN:
      return engine::Key::Down;
    case GLFW_KEY_LEFT:
      return engine::Key::Left;
    case GLFW_KEY_RIGHT:
      return engine::Key::Right;
    case GLFW_KEY_ESCAPE:
      return engine::Key::Escape;
    case GLFW_KEY_R:
      return engine::Key::R;
    case GLFW_KEY_Z:
      return engine::Key::Z;
    case GLFW_KEY_BACKSPACE:
      return engine::Key::Backspace;
    case GLFW_KEY_PAGE_UP:
      return engine::Key::PageUp;
    case GLFW_KEY_PAGE_DOWN:
      return engine::Key::PageDown;
    default:
      return std::nullopt;
  }
}

// The clipboard's shortcuts: Ctrl (or the Super key) with C or V. GLFW names keys by their place
// on a US keyboard, so a layout that moves the letters is asked what the key prints.
inline std::optional<engine::Key> shortcutKey(int glfwKey, int scancode, int mods) {
  if (!(mods & (GLFW_MOD_CONTROL | GLFW_MOD_SUPER))) return std::nullopt;
  const char* name = glfwGetKeyName(glfwKey, scancode);
  const char letter = name && name[0] && !name[1] ? name[0] : 0;
  if (letter == 'c' || letter == 'C' || (!letter && glfwKey == GLFW_KEY_C)) return engine::Key::Copy;
  if (letter == 'v' || letter == 'V' || (!letter && glfwKey == GLFW_KEY_V)) return engine::Key::Paste;
  return std::nullopt;
}

}  // namespace platform
