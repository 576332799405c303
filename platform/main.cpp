// housecoat: paint every wall of a little house.
#include <iostream>
#include <string>
#include <vector>

#include "platform/glfw/DesktopApp.h"
#include "platform/glfw/DesktopOptions.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/shared/Options.h"

// The command line is read in two passes: splitDesktopOptions fills the window's own options and
// leaves the other words in rest, which parseOptions then reads. A line refused in either pass, or
// window options given with --headless, exits with 2; otherwise the chosen runner's result is the
// exit code.
int main(int argc, char** argv) {
  platform::DesktopOptions desktop;
  std::vector<std::string> rest;
  std::string error;
  if (!platform::splitDesktopOptions(argc, argv, desktop, rest, error)) {
    std::cerr << "housecoat: " << error << "\n" << platform::usageText() << platform::desktopUsageText();
    return 2;
  }
  // These pointers borrow the strings in rest, so rest must stay unchanged while shared is in use.
  std::vector<const char*> shared;
  for (const auto& a : rest) shared.push_back(a.c_str());
  platform::Options options;
  if (!platform::parseOptions(static_cast<int>(shared.size()), shared.data(), options, error)) {
    std::cerr << "housecoat: " << error << "\n" << platform::usageText() << platform::desktopUsageText();
    return 2;
  }
  if (options.help) {
    std::cout << platform::usageText() << platform::desktopUsageText();
    return 0;
  }
  if (options.headless) {
    if (desktop.any) {
      std::cerr << "housecoat: the window options need the window: drop --headless\n";
      return 2;
    }
    return platform::runHeadless(options, argc > 0 ? argv[0] : nullptr);
  }
  return platform::runDesktop(options, desktop, argc > 0 ? argv[0] : nullptr);
}
