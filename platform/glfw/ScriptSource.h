#pragma once
// Where the windowed game's automation commands come from: a file, read whole at the start,
// or standard input, read as lines arrive without ever holding up a frame.
#include <deque>
#include <optional>
#include <string>

namespace platform {

class ScriptSource {
 public:
  // "-" is standard input. False with the reason when the file cannot be read.
  bool open(const std::string& where, std::string& error);
  // The next command line if one is ready now; blank lines are skipped.
  std::optional<std::string> next();
  // No more lines will come.
  bool ended() const { return ended_ && lines_.empty(); }
  bool fromStdin() const { return stdin_; }

 private:
  void readAvailable();
  std::deque<std::string> lines_;
  std::string partial_;
  bool stdin_ = false;
  bool ended_ = false;
};

}  // namespace platform
