#pragma once
// Where the windowed game's automation commands come from: a file or a named pipe, or standard
// input, each read as lines are needed without ever holding up a frame (a pipe with no writer
// yet simply has no lines). Either way lines go through the driver's LineReader: one past its
// limit is handed on once, marked too long, and never held whole. What is neither a regular file
// nor a pipe (a device, a folder) is refused.
#include <deque>
#include <optional>
#include <string>

#include "platform/shared/LineReader.h"

namespace platform {

class ScriptSource {
 public:
  ScriptSource() = default;
  ~ScriptSource();
  ScriptSource(const ScriptSource&) = delete;
  ScriptSource& operator=(const ScriptSource&) = delete;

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
  bool ownFd_ = false;  // opened here, closed here
  bool stdin_ = false;
  bool ended_ = false;
};

}  // namespace platform
