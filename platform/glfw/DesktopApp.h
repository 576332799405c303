#pragma once
#include "platform/glfw/DesktopOptions.h"
#include "platform/shared/Options.h"

namespace platform {

// Runs the game in a window until it quits or the window is closed. Returns the exit code:
// 1 when no window or graphics context can be had.
int runDesktop(const Options& options, const DesktopOptions& desktop, const char* argv0);

}  // namespace platform
