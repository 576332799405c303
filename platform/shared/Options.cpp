/*
 * Turns the argument list into an Options and works out default folders. parseOptions() walks the
 * arguments through OptionArgs, and the strict number parsers check numeric values before they are
 * narrowed and stored. The folder functions stand apart: they read the environment and the file
 * system, not an Options, so a caller given --data-dir or --content must prefer that itself.
 */
#include "platform/shared/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/shared/OptionArgs.h"

namespace platform {
namespace fs = std::filesystem;

// Empty text is refused first, since strtoll would read it as 0 and still stop at the text's end.
// Leading blanks and a plus sign pass, as strtoll takes them; "12px" fails because the parse stops
// before the end. out is written only on success.
bool parseInt(const std::string& text, long long& out) {
  if (text.empty() || text.size() > 20) return false;
  // strtoll sets errno on overflow but does not clear it, so an older error would otherwise refuse
  // a good number.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) return false;
  out = v;
  return true;
}

// Works like parseInt(); the isfinite test is needed because strtod also accepts "inf" and "nan"
// as complete numbers.
bool parseFloat(const std::string& text, double& out) {
  if (text.empty() || text.size() > 64) return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

const char* usageText() {
  return "usage: housecoat [options]\n"
         "  --headless            run without a window, reading automation commands from standard input\n"
         "  --data-dir DIR        where progress is saved (default $XDG_DATA_HOME/housecoat or\n"
         "                        ~/.local/share/housecoat)\n"
         "  --content DIR         the content folder (default: content/ beside the program, else the source "
         "tree's)\n"
         "  --seed N              seed of the shared random generator (default: from the clock)\n"
         "  --platform P          desktop, android or ios: which platform the game believes it runs on\n"
         "  --screen WxH          screen size in pixels (default 1080x1920)\n"
         "  --dpi N               screen density in dots per inch (default 0: unknown)\n"
         "  --dt S                fixed step of the headless clock in seconds (default 1/60)\n"
         "  --scene NAME          first scene (default LoadingScene)\n"
         "  --help                this text\n";
}

// Fills out as it goes: later options override earlier ones, and values stored before a bad option
// stay, so "--headless --bogus" returns false with headless already true. Parsing goes on after
// --help.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
  OptionArgs args(argc, argv);
  while (args.next()) {
    const std::string& arg = args.arg();
    const auto value = [&](std::string& v) { return args.value(v, error); };
    std::string v;
    if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--data-dir") {
      if (!value(v)) return false;
      if (v.empty()) return error = "--data-dir needs a folder", false;
      out.dataDir = v;
    } else if (arg == "--content") {
      if (!value(v)) return false;
      out.contentDir = v;
    } else if (arg == "--seed") {
      long long n;
      if (!value(v)) return false;
      if (!parseInt(v, n) || n < 0) return error = "--seed needs a whole number >= 0, not '" + v + "'", false;
      out.seed = static_cast<std::uint64_t>(n);
      // Tells an explicit "--seed 0" from no seed at all, as both leave seed at 0.
      out.seedGiven = true;
    } else if (arg == "--platform") {
      if (!value(v)) return false;
      if (!engine::parsePlatform(v, out.platform))
        return error = "--platform is desktop, android or ios, not '" + v + "'", false;
    } else if (arg == "--screen") {
      if (!value(v)) return false;
      if (!parseSize(v, 1, 16384, out.screenWidth, out.screenHeight))
        return error = "--screen needs WIDTHxHEIGHT in pixels, not '" + v + "'", false;
    } else if (arg == "--dpi") {
      double d;
      if (!value(v)) return false;
      if (!parseFloat(v, d) || d < 0 || d > 10000)
        return error = "--dpi needs a number >= 0, not '" + v + "'", false;
      out.dpi = static_cast<float>(d);
    } else if (arg == "--dt") {
      double d;
      if (!value(v)) return false;
      // The step is kept as a float: one below the float's smallest normal would be lost
      // (or be zero) there, and the clock would never move.
      if (!parseFloat(v, d) || d > 1 || !(static_cast<float>(d) >= std::numeric_limits<float>::min()))
        return error = "--dt needs seconds in (0, 1], not '" + v + "'", false;
      out.dt = static_cast<float>(d);
    } else if (arg == "--scene") {
      if (!value(v)) return false;
      out.scene = v;
    } else {
      error = "unknown option '" + arg + "'";
      return false;
    }
  }
  return true;
}

// A relative XDG_DATA_HOME, such as "data", is passed over and HOME is tried next. The folder is
// not created here.
fs::path defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "housecoat";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/housecoat";
  return fs::current_path() / "housecoat-data";
}

fs::path findContentDir(const char* argv0) {
  std::error_code ec;
  if (argv0) {
    const fs::path exe = fs::weakly_canonical(fs::path(argv0), ec);
    if (!ec) {
      const fs::path beside = exe.parent_path() / "content";
      // Looking for Scenes inside keeps an unrelated folder called content from being picked.
      if (fs::is_directory(beside / "Scenes", ec)) return beside;
    }
  }
  // The quoted name is read from the environment at run time; the bare one below is a macro fixed
  // when the program is built. Neither folder is checked for existence.
  if (const char* env = std::getenv("HC_CONTENT_DIR"); env && *env) return env;
  return HC_CONTENT_DIR;
}

}  // namespace platform
