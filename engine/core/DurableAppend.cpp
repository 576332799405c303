#include "engine/core/DurableAppend.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Where the file's complete lines end: just after its last newline, or 0. -1 on a read error.
off_t endOfLastLine(int fd, off_t size) {
  char buffer[4096];
  off_t end = size;
  while (end > 0) {
    const off_t start = std::max<off_t>(0, end - static_cast<off_t>(sizeof buffer));
    const auto want = static_cast<std::size_t>(end - start);
    const ssize_t n = ::pread(fd, buffer, want, start);
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(want)) return -1;
    for (std::size_t i = want; i > 0; --i)
      if (buffer[i - 1] == '\n') return start + static_cast<off_t>(i);
    end = start;
  }
  return 0;
}

}  // namespace

bool appendLineDurably(const fs::path& file, const std::string& line, std::string& error) {
  const auto fail = [&](const std::string& what) {
    error = what + " " + file.string() + ": " + std::strerror(errno);
    return false;
  };
  if (const fs::path parent = file.parent_path(); !parent.empty()) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) {
      error = "cannot create folder " + parent.string() + ": " + ec.message();
      return false;
    }
  }
  // O_NOFOLLOW: a symbolic link at the name is refused (ELOOP), not followed. O_NONBLOCK: a FIFO
  // opens at once instead of waiting for a reader, and is then refused below.
  const Fd out{::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644)};
  if (out.fd < 0) return fail(errno == ELOOP ? "refusing the symbolic link" : "cannot open");
  struct stat st {};
  if (::fstat(out.fd, &st) != 0) return fail("cannot inspect");
  if (!S_ISREG(st.st_mode)) {
    error = "refusing " + file.string() + ": not a regular file";
    return false;
  }
  // Two copies of the game appending at once must not cut each other's lines; a file system
  // without locks (the browser's) has one writer anyway.
  const bool locked = ::flock(out.fd, LOCK_EX) == 0;
  if (::fstat(out.fd, &st) != 0) return fail("cannot inspect");
  off_t size = st.st_size;
  if (size > 0) {
    char last = '\n';
    if (::pread(out.fd, &last, 1, size - 1) != 1) return fail("cannot read");
    if (last != '\n') {
      const off_t whole = endOfLastLine(out.fd, size);
      if (whole < 0) return fail("cannot read");
      if (::ftruncate(out.fd, whole) != 0) return fail("cannot cut the torn last line of");
      size = whole;
    }
  }
  // One write call per line, so lines from one process never interleave mid-way.
  const std::string text = line + "\n";
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(out.fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int saved = errno;
      // Whole or not at all: what did get written comes off again.
      if (done > 0 && ::ftruncate(out.fd, size) != 0) {
        // The torn tail is cut before the next line instead.
      }
      errno = saved;
      return fail("cannot write");
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(out.fd) != 0) return fail("cannot sync");
  if (locked) ::flock(out.fd, LOCK_UN);
  return true;
}

}  // namespace engine
