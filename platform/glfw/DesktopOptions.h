#pragma once
// Options only the windowed game takes. They are picked out of the command line first; the
// rest goes to the options every platform shares (platform/shared/Options.h).
#include <string>
#include <vector>

namespace platform {

struct Screenshot {
  long long frame = 0;  // written once this frame has been drawn
  std::string file;
};

struct DesktopOptions {
  int windowWidth = 540;  // screen coordinates; the framebuffer may be larger on dense screens
  int windowHeight = 960;
  std::vector<Screenshot> screenshots;
  long long quitAfter = -1;  // quit once this frame has been drawn; -1: never
  std::string script;        // automation commands from a file, or "-" for standard input
  bool step = false;         // with a script: frames run only when its commands ask
  bool uncapped = false;     // no frame pacing and no vsync: as fast as it goes (benchmarks)
  bool stats = false;        // print frame rate and costs at exit
  int msaa = 4;              // samples per pixel; 0 or 1 for none
  bool msaaGiven = false;    // asked for: kept even on a software renderer
  enum class Gl { Auto, Es, Core } gl = Gl::Auto;
  bool fixedStep = false;  // --dt was given: every frame steps by it instead of the clock
  bool any = false;        // some window-only option was given
};

// Takes the window's options out of argv; `rest` keeps argv[0] and everything else in order.
// False with a message on a bad value.
bool splitDesktopOptions(int argc, const char* const* argv, DesktopOptions& out,
                         std::vector<std::string>& rest, std::string& error);
const char* desktopUsageText();

}  // namespace platform
