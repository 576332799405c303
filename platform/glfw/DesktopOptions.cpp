/*
 * Splits the command line in two: window options are parsed into DesktopOptions, and everything
 * else is copied in its order for the shared parser. Rules that join two options are checked after
 * the loop, because the options may come in either order. A failure returns false with a message
 * and may leave both outputs partly filled.
 */
#include "platform/glfw/DesktopOptions.h"

#include "platform/shared/OptionArgs.h"
#include "platform/shared/Options.h"

namespace platform {
namespace {
// Accepts 1 to 100000000. A number out of range has already been written to n when this returns
// false, so n counts only on success.
bool parseFrame(const std::string& v, long long& n) { return parseInt(v, n) && n >= 1 && n <= 100000000; }
}  // namespace

// The defaults named here are plain text: they have to be changed together with the initial values
// in DesktopOptions.
const char* desktopUsageText() {
  return "window options (without --headless):\n"
         "  --window WxH          window size, default 540x960 (any size and aspect; it can be resized)\n"
         "  --screenshot FILE     write a PNG of the window once --frames frames are drawn\n"
         "  --frames N            the frame --screenshot waits for (default 1)\n"
         "  --screenshot-at N:FILE  a PNG after frame N; may be repeated\n"
         "  --quit-after N        quit after frame N\n"
         "  --script FILE         run automation commands from FILE ('-': standard input, read as\n"
         "                        lines arrive) in the window; answers go to standard output\n"
         "  --step                with --script: no frames but those its commands run, as without a window\n"
         "  --dt S                step every frame by S seconds instead of the clock\n"
         "  --uncapped            no vsync and no frame pacing (benchmarks)\n"
         "  --stats               print frames per second, CPU time and draw calls at exit\n"
         "  --msaa N              samples per pixel, default 4, or none on a software renderer\n"
         "  --gl es|core|auto     the context: OpenGL ES 3.0, OpenGL 3.3 core, or ES then core\n";
}

bool splitDesktopOptions(int argc, const char* const* argv, DesktopOptions& out,
                         std::vector<std::string>& rest, std::string& error) {
  rest.clear();
  if (argc > 0) rest.emplace_back(argv[0]);
  // File and frame are kept apart until the end, since --frames may stand before or after
  // --screenshot. If either is repeated, the last one wins.
  std::string shotFile;
  long long shotFrame = 1;
  bool framesGiven = false;
  OptionArgs args(argc, argv);
  while (args.next()) {
    const std::string& arg = args.arg();
    const auto value = [&](std::string& v) { return args.value(v, error); };
    std::string v;
    if (arg == "--window") {
      if (!value(v)) return false;
      if (!parseSize(v, 64, 16384, out.windowWidth, out.windowHeight))
        return error = "--window needs WIDTHxHEIGHT, each 64 to 16384, not '" + v + "'", false;
    } else if (arg == "--screenshot") {
      if (!value(v)) return false;
      if (v.empty()) return error = "--screenshot needs a file name", false;
      shotFile = v;
    } else if (arg == "--frames") {
      if (!value(v)) return false;
      if (!parseFrame(v, shotFrame))
        return error = "--frames needs a frame number >= 1, not '" + v + "'", false;
      framesGiven = true;
    } else if (arg == "--screenshot-at") {
      if (!value(v)) return false;
      // The first colon splits, so the file name may hold more of them: "5:a:b.png" is frame 5 and
      // file "a:b.png".
      const auto colon = v.find(':');
      Screenshot s;
      // A colon at the very end means an empty file name: in "120:" it sits at 3, and 3 + 1
      // reaches the size of 4, so the value is refused.
      if (colon == std::string::npos || !parseFrame(v.substr(0, colon), s.frame) || colon + 1 >= v.size())
        return error = "--screenshot-at needs FRAME:FILE, not '" + v + "'", false;
      s.file = v.substr(colon + 1);
      out.screenshots.push_back(s);
    } else if (arg == "--quit-after") {
      if (!value(v)) return false;
      if (!parseFrame(v, out.quitAfter))
        return error = "--quit-after needs a frame number >= 1, not '" + v + "'", false;
    } else if (arg == "--script") {
      if (!value(v)) return false;
      if (v.empty()) return error = "--script needs a file name or '-'", false;
      out.script = v;
    } else if (arg == "--step") {
      out.step = true;
    } else if (arg == "--uncapped") {
      out.uncapped = true;
    } else if (arg == "--stats") {
      out.stats = true;
    } else if (arg == "--msaa") {
      long long n;
      if (!value(v)) return false;
      if (!parseInt(v, n) || n < 0 || n > 16) return error = "--msaa needs 0 to 16, not '" + v + "'", false;
      out.msaa = static_cast<int>(n);
      // Set even if the number equals the default, so "--msaa 4" keeps its samples on a software
      // renderer where leaving the option out does not.
      out.msaaGiven = true;
    } else if (arg == "--gl") {
      if (!value(v)) return false;
      if (v == "es")
        out.gl = DesktopOptions::Gl::Es;
      else if (v == "core")
        out.gl = DesktopOptions::Gl::Core;
      else if (v == "auto")
        out.gl = DesktopOptions::Gl::Auto;
      else
        return error = "--gl is es, core or auto, not '" + v + "'", false;
    } else {
      // Shared options pass through with their values; --dt also fixes the window's step.
      static const char* const withValue[] = {"--data-dir", "--content", "--seed", "--platform",
                                              "--screen",   "--dpi",     "--dt",   "--scene"};
      if (arg == "--dt") out.fixedStep = true;
      // The option and its value go on as two entries: "--seed 7" adds "--seed" and then "7".
      // Taking the value here keeps the loop from reading it as an option. If it is absent, the
      // name goes on alone.
      rest.push_back(arg);
      for (const char* name : withValue)
        if (arg == name && args.hasValue()) {
          args.value(v, error);
          rest.push_back(v);
        }
      // Skips the line that sets out.any, so shared options, --dt among them, do not count as
      // window options.
      continue;
    }
    out.any = true;
  }
  if (framesGiven && shotFile.empty()) return error = "--frames goes with --screenshot FILE", false;
  if (out.step && out.script.empty()) return error = "--step goes with --script", false;
  // Joins the others as one more entry: "--frames 30 --screenshot a.png" adds frame 30 with a.png,
  // and without --frames it is frame 1.
  if (!shotFile.empty()) out.screenshots.push_back({shotFrame, shotFile});
  return true;
}

}  // namespace platform
