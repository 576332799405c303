#pragma once
// Counts the atomic replaces of the files in one folder as the kernel sees them: each replace is
// a rename onto the file's name, which inotify reports as one IN_MOVED_TO. Independent of the
// save writer's own account of what it wrote. The temporary file's IN_MOVED_FROM is watched too:
// inotify folds identical events that follow each other into one, and the move away from the
// temporary name stands between two replaces of the same file.
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

namespace testsupport {

class ReplaceCounter {
 public:
  explicit ReplaceCounter(const std::filesystem::path& folder)
      : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) watch_ = ::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO);
  }
  ~ReplaceCounter() {
    if (fd_ >= 0) ::close(fd_);
  }
  ReplaceCounter(const ReplaceCounter&) = delete;
  ReplaceCounter& operator=(const ReplaceCounter&) = delete;

  bool watching() const { return fd_ >= 0 && watch_ >= 0; }

  // The replaces since the last call, by file name.
  std::map<std::string, int> take() {
    std::map<std::string, int> out;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        if ((e->mask & IN_MOVED_TO) && e->len > 0) ++out[e->name];
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    return out;
  }

 private:
  int fd_;
  int watch_ = -1;
};

}  // namespace testsupport
