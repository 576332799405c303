#pragma once
#include "platform/shared/Options.h"

namespace platform {

// Runs the game without a window, driven by commands on standard input. Returns the exit code.
int runHeadless(const Options& options, const char* argv0);

}  // namespace platform
