#pragma once
// The automation driver: one command per line in, one line of JSON out. It plays the real
// game on the engine's fixed-step clock; tests and tools build on it.
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/shared/LineReader.h"

namespace engine {
class Engine;
}

namespace platform {

class Driver {
 public:
  using Json = nlohmann::ordered_json;
  Driver(engine::Engine& engine, float dt);

  // Runs one command line; never throws. Errors answer {"error": "..."}.
  Json execute(const std::string& line);
  // A line as the reader hands it on: one too long is answered with an error.
  Json execute(const LineReader::Line& line);
  // Reads commands until "quit" or the end of the input. Returns the process exit code.
  int run(std::istream& in, std::ostream& out);
  bool finished() const { return finished_; }

  // The whole observable state (the "state" command); with names, only those sections beside the
  // scene, frame and time (what is kept "since the last state" is taken only when named).
  Json state(const std::vector<std::string>& only = {});
  void advance(long long frames);

  // Dumps never fail on text that is not valid UTF-8.
  static std::string dump(const Json& j);
  // The answer's text for a line over LineReader::kMaxLine.
  static std::string tooLongText();

 private:
  Json dispatch(const std::vector<std::string>& words, const std::string& line);
  Json swipe(const std::vector<std::string>& words);

  engine::Engine& engine_;
  float dt_;
  bool finished_ = false;
};

}  // namespace platform
