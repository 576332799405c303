#pragma once
// Where the windowed game's automation commands come from: a file, read whole at the start,
// or standard input, read as lines arrive without ever holding up a frame. Either way lines go
// through the driver's LineReader: one past its limit is handed on once, marked too long,
// and never held whole.
#include <deque>
#include <optional>
#include <string>

#include "platform/shared/LineReader.h"

namespace platform {

class ScriptSource {
 public:
  // "-" is standard input. False with the reason when the file cannot be read.
  bool open(const std::string& where, std::string& error);
  // Reads from this descriptor as lines arrive, as for standard input (tests use a pipe).
  void follow(int fd);
  // The next command line if one is ready now; blank lines are skipped.
  std::optional<LineReader::Line> next();
  // No more lines will come.
  bool ended() const { return ended_ && lines_.empty(); }
  bool fromStdin() const { return stdin_; }
  // Bytes of an unfinished line held now.
  std::size_t held() const { return reader_.held(); }

 private:
  void readAvailable();
  std::deque<LineReader::Line> lines_;
  LineReader reader_;
  int fd_ = -1;
  bool stdin_ = false;
  bool ended_ = false;
};

}  // namespace platform
