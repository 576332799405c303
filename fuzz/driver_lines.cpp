// Any text as automation commands, one per line, to the driver of an engine in the quiet
// Sandbox scene. Each line answers one JSON object and the run goes on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "base/Var.h"
#include "engine/scene/World.h"
#include "fuzz/FuzzSupport.h"
#include "kit/KyKit.h"
#include "platform/shared/Driver.h"

namespace {
const std::filesystem::path& data() {
  static const auto dir = fuzzsupport::scratchDir("driver");
  return dir;
}

// Long runs of frames are valid commands but only make a fuzzer slow: they are cut short.
std::string bounded(const std::string& line) {
  std::istringstream in(line);
  std::string cmd, arg;
  in >> cmd >> arg;
  if (cmd != "frames" && cmd != "seconds" && cmd != "swipe") return line;
  if (cmd == "swipe") {
    std::string x0, y0, x1, y1, n;
    std::istringstream again(line);
    again >> cmd >> x0 >> y0 >> x1 >> y1 >> n;
    const double v = std::strtod(n.c_str(), nullptr);
    return n.empty() || (std::isfinite(v) && v <= 10)
               ? line
               : cmd + " " + x0 + " " + y0 + " " + x1 + " " + y1 + " 10";
  }
  const double v = std::strtod(arg.c_str(), nullptr);
  const double limit = cmd == "frames" ? 30 : 0.5;
  return std::isfinite(v) && v <= limit ? line : cmd + " 1";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  KyKit::resetKit();
  Var::interstitial_show_count = 0;
  fuzzsupport::quietLog();
  fuzzsupport::wipe(data());
  auto engine = fuzzsupport::gameEngine(data(), fuzzsupport::contentDir());
  if (!engine->world().loadSceneNow("Sandbox")) fuzzsupport::broken("the Sandbox scene loads");
  platform::Driver driver(*engine, 1.f / 60.f);

  std::istringstream in(fuzzsupport::bytesOf(bytes, size));
  int lines = 0;
  const auto busy = [&] { return engine->time().frameCount > 200; };
  for (std::string line;
       std::getline(in, line) && lines < 32 && !busy() && !driver.finished() && !engine->quitRequested();
       ++lines) {
    const auto answer = driver.execute(bounded(line));
    if (!answer.is_object()) fuzzsupport::broken("every command answers an object");
    // The answer must always be writable as one line of JSON.
    const std::string text = platform::Driver::dump(answer);
    if (text.empty() || text.find('\n') != std::string::npos) fuzzsupport::broken("an answer is one line");
  }
  return 0;
}
