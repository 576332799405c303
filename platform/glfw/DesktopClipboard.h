#pragma once
// The window's clipboard through GLFW: what the desktop's other programs copy and paste.
#include "kit/Clipboard.h"

struct GLFWwindow;

namespace platform {

class DesktopClipboard : public Clipboard {
 public:
  explicit DesktopClipboard(GLFWwindow* window) : window_(window) {}
  bool setText(const std::string& text) override;
  void readText(Reader then) override;

 private:
  GLFWwindow* window_;
};

}  // namespace platform
