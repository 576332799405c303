/*
 * Hands out script lines one at a time. A file is read whole when opened; standard input is read
 * piecemeal, without waiting, so frames can go on between commands.
 */
#include "platform/glfw/ScriptSource.h"

#include <poll.h>
#include <unistd.h>

#include <fstream>

namespace platform {

bool ScriptSource::open(const std::string& where, std::string& error) {
  if (where == "-") {
    follow(STDIN_FILENO);
    stdin_ = true;
    return true;
  }
  std::ifstream in(where, std::ios::binary);
  if (!in) {
    error = "cannot read the script '" + where + "'";
    return false;
  }
  char buf[4096];
  // The last block is usually short, which fails the read but still leaves bytes to feed.
  while (in.read(buf, sizeof buf) || in.gcount() > 0)
    reader_.feed(std::string_view(buf, static_cast<std::size_t>(in.gcount())), lines_);
  reader_.finish(lines_);
  ended_ = true;
  return true;
}

void ScriptSource::follow(int fd) {
  fd_ = fd;
  ended_ = false;
}

void ScriptSource::readAvailable() {
  if (fd_ < 0 || ended_) return;
  // Only until a line is ready: a flood of input waits in the pipe, not in memory.
  while (lines_.empty()) {
    pollfd p{fd_, POLLIN, 0};
    // A timeout of 0 asks without waiting.
    if (::poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP))) return;
    char buf[4096];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n <= 0) {
      // At the end of input, finish() lets a last line without a newline through.
      reader_.finish(lines_);
      ended_ = true;
      return;
    }
    reader_.feed(std::string_view(buf, static_cast<std::size_t>(n)), lines_);
  }
}

std::optional<LineReader::Line> ScriptSource::next() {
  readAvailable();
  while (!lines_.empty()) {
    LineReader::Line line = std::move(lines_.front());
    lines_.pop_front();
    // Blank lines are skipped, but an overlong one is passed on for the caller to answer.
    if (line.tooLong || line.text.find_first_not_of(" \t\r") != std::string::npos) return line;
  }
  return std::nullopt;
}

}  // namespace platform
