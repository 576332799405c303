#pragma once
// Command-line options of the housecoat executable.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/input/Input.h"

namespace platform {

struct Options {
  bool headless = false;
  bool help = false;
  std::filesystem::path dataDir;     // empty: the default data folder
  std::filesystem::path contentDir;  // empty: found beside the program or in the source tree
  std::uint64_t seed = 0;
  bool seedGiven = false;
  engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop;
  int screenWidth = 1080;
  int screenHeight = 1920;
  float dpi = 0.f;
  float dt = 1.f / 60.f;
  std::string scene = "LoadingScene";
};

// False with a message on a bad option; the caller prints it with the usage.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);
const char* usageText();

// --data-dir, else $XDG_DATA_HOME/housecoat, else ~/.local/share/housecoat, else ./housecoat-data.
std::filesystem::path defaultDataDir();
// --content, else content/ beside the program, else the source tree's content/.
std::filesystem::path findContentDir(const char* argv0);

// Strict number parsing for options and driver commands: the whole text must be the number.
bool parseInt(const std::string& text, long long& out);
bool parseFloat(const std::string& text, double& out);

}  // namespace platform
