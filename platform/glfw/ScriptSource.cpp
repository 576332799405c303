#include "platform/glfw/ScriptSource.h"

#include <poll.h>
#include <unistd.h>

#include <fstream>

namespace platform {

bool ScriptSource::open(const std::string& where, std::string& error) {
  if (where == "-") {
    stdin_ = true;
    return true;
  }
  std::ifstream in(where);
  if (!in) {
    error = "cannot read the script '" + where + "'";
    return false;
  }
  for (std::string line; std::getline(in, line);) lines_.push_back(line);
  ended_ = true;
  return true;
}

void ScriptSource::readAvailable() {
  if (!stdin_ || ended_) return;
  for (;;) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP))) return;
    char buf[4096];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) {
      if (!partial_.empty()) lines_.push_back(partial_);
      partial_.clear();
      ended_ = true;
      return;
    }
    partial_.append(buf, static_cast<std::size_t>(n));
    for (std::size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
      lines_.push_back(partial_.substr(0, nl));
      partial_.erase(0, nl + 1);
    }
  }
}

std::optional<std::string> ScriptSource::next() {
  readAvailable();
  while (!lines_.empty()) {
    std::string line = lines_.front();
    lines_.pop_front();
    if (line.find_first_not_of(" \t\r") != std::string::npos) return line;
  }
  return std::nullopt;
}

}  // namespace platform
