#include "platform/glfw/ScriptSource.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool ScriptSource::open(const std::string& where, std::string& error) {
  if (where == "-") {
    follow(STDIN_FILENO);
    stdin_ = true;
    return true;
  }
  // Not blocking: a pipe with no writer yet must not hold up the start (nor the window).
  const int fd = ::open(where.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read the script '" + where + "': " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode))) {
    ::close(fd);
    // A device (/dev/zero never ends), a folder or a socket is no script.
    error = "the script '" + where + "' is not a file or a pipe";
    return false;
  }
  // Read as standard input is, a line at a time as the commands are needed.
  follow(fd);
  ownFd_ = true;
  return true;
}

ScriptSource::~ScriptSource() {
  if (ownFd_ && fd_ >= 0) ::close(fd_);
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
    if (::poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP))) return;
    char buf[4096];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;  // a pipe with nothing in it yet
    if (n <= 0) {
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
