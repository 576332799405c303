/*
 * Sends each message down one path: the level helpers call write(), which prints to stderr while
 * echo is on and then stores the line in a shared capture. drain() and peek() both copy that
 * capture out, but peek() leaves it as it was.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
constexpr std::size_t kCaptureLimit = 10000;
// Built on first use, so logging during another file's static initialisation still finds a live
// deque.
std::deque<LogLine>& capture() {
  static std::deque<LogLine> lines;
  return lines;
}
bool& echoFlag() {
  static bool flag = true;
  return flag;
}
}  // namespace

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::info(const std::string& text) { write(LogLevel::Info, text); }
void Log::warning(const std::string& text) { write(LogLevel::Warning, text); }
void Log::error(const std::string& text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, const std::string& text) {
  if (echoFlag()) std::fprintf(stderr, "[%s] %s\n", logLevelName(level), text.c_str());
  auto& lines = capture();
  // With 10000 lines held, this push makes 10001 and the loop below drops the oldest.
  lines.push_back({level, text});
  while (lines.size() > kCaptureLimit) lines.pop_front();
}

std::vector<LogLine> Log::drain() {
  auto& lines = capture();
  std::vector<LogLine> out(lines.begin(), lines.end());
  lines.clear();
  return out;
}

std::vector<LogLine> Log::peek() {
  auto& lines = capture();
  return {lines.begin(), lines.end()};
}

void Log::clear() { capture().clear(); }
void Log::setEcho(bool echo) { echoFlag() = echo; }
bool Log::echo() { return echoFlag(); }

}  // namespace engine
