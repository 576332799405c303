#include "platform/glfw/DesktopClipboard.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace platform {

bool DesktopClipboard::setText(const std::string& text) {
  glfwSetClipboardString(window_, text.c_str());
  return true;
}

void DesktopClipboard::readText(Reader then) {
  // Null when the clipboard holds no text (GLFW also logs a format error, which is not one here).
  const char* text = glfwGetClipboardString(window_);
  then(text ? std::string(text) : std::string());
}

}  // namespace platform
