#include "engine/core/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "engine/core/Log.h"

namespace engine {

SaveLock::SaveLock(const std::filesystem::path& folder, int waitMs) {
#ifndef __EMSCRIPTEN__  // in the browser one page owns the saves at a time
  const std::filesystem::path file = (folder.empty() ? std::filesystem::path(".") : folder) / kFileName;
  // Never through a planted link: the lock file is ours, in the data folder.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return;  // a read-only folder or the like: the write will say what is wrong
  for (int waited = 0;; ++waited) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return;
    }
    if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= waitMs) break;
    const timespec pause{0, 1'000'000};  // a millisecond
    ::nanosleep(&pause, nullptr);
  }
  ::close(fd);
  Log::warning("saves: " + file.string() + " stayed locked by another copy; saving without waiting");
#else
  (void)folder;
#endif
}

SaveLock::~SaveLock() {
  if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

}  // namespace engine
