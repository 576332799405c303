#pragma once
// The engine's log: lines go to standard error with their level, and into an in-memory
// capture that tests and the headless driver read back.
#include <deque>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

const char* logLevelName(LogLevel level);

class Log {
 public:
  static void info(const std::string& text);
  static void warning(const std::string& text);
  static void error(const std::string& text);
  static void write(LogLevel level, const std::string& text);

  // Lines since the last drain, oldest first; the capture keeps at most the last 10,000.
  static std::vector<LogLine> drain();
  // Every line still in the capture, without clearing it.
  static std::vector<LogLine> peek();
  static void clear();
  // Standard error output can be silenced (tests, the driver's quiet mode); the capture always runs.
  static void setEcho(bool echo);
  static bool echo();
};

}  // namespace engine
