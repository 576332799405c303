// housecoat: paint every wall of a little house.
#include <iostream>

#include "platform/headless/HeadlessApp.h"
#include "platform/headless/Options.h"

int main(int argc, char** argv) {
  platform::Options options;
  std::string error;
  if (!platform::parseOptions(argc, argv, options, error)) {
    std::cerr << "housecoat: " << error << "\n" << platform::usageText();
    return 2;
  }
  if (options.help) {
    std::cout << platform::usageText();
    return 0;
  }
  if (!options.headless) {
    std::cerr << "housecoat: this build has no window yet; starting the headless game.\n"
                 "housecoat: type commands such as 'state', 'frames 60', 'help' or 'quit'.\n";
  }
  return platform::runHeadless(options, argc > 0 ? argv[0] : nullptr);
}
