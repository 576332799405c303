#include "engine/core/DurableAppend.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/KeepAside.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      if (fd >= 0) ::close(fd);
      fd = other.fd;
      other.fd = -1;
    }
    return *this;
  }
  ~Fd() {
    if (fd >= 0) ::close(fd);  // closing lets go of the lock too
  }
};

// Where the file's complete lines end: just after its last newline, 0 when the whole file is one
// torn line, -2 when its last kLongestLine bytes hold no newline (no tail the game wrote), -1 on
// a read error.
off_t endOfLastLine(int fd, off_t size) {
  char buffer[4096];
  off_t end = size;
  const off_t floor = size > static_cast<off_t>(kLongestLine) ? size - static_cast<off_t>(kLongestLine) : 0;
  while (end > floor) {
    const off_t start = std::max<off_t>(floor, end - static_cast<off_t>(sizeof buffer));
    const auto want = static_cast<std::size_t>(end - start);
    const ssize_t n = ::pread(fd, buffer, want, start);
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(want)) return -1;
    for (std::size_t i = want; i > 0; --i)
      if (buffer[i - 1] == '\n') return start + static_cast<off_t>(i);
    end = start;
  }
  return floor == 0 ? 0 : -2;
}

enum class Opened { Ok, Failed, Again };

// Opens file for appending, locked, when it is a regular file of one name.
Opened openForAppend(const fs::path& file, Fd& out, struct stat& st, std::string& error) {
  // O_NOFOLLOW: a symbolic link at the name is refused (ELOOP), not followed. O_NONBLOCK: a FIFO
  // opens at once instead of waiting for a reader, and is then refused below.
  out = Fd(::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
  if (out.fd < 0) {
    error = (errno == ELOOP ? "refusing the symbolic link " : "cannot open ") + file.string() + ": " +
            std::strerror(errno);
    return Opened::Failed;
  }
  if (::fstat(out.fd, &st) != 0) {
    error = "cannot inspect " + file.string() + ": " + std::strerror(errno);
    return Opened::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "refusing " + file.string() + ": not a regular file";
    return Opened::Failed;
  }
  if (st.st_nlink > 1) {
    error = "refusing " + file.string() + ": it has " + std::to_string(st.st_nlink) +
            " names (a hard link to a file that may lie outside the data folder)";
    return Opened::Failed;
  }
  // Two copies of the game appending at once must not cut each other's lines; a file system
  // without locks (the browser's) has one writer anyway.
  ::flock(out.fd, LOCK_EX);
  if (::fstat(out.fd, &st) != 0) {
    error = "cannot inspect " + file.string() + ": " + std::strerror(errno);
    return Opened::Failed;
  }
  // Another copy rotated or set the file aside while this one waited for the lock.
  if (st.st_nlink == 0) return Opened::Again;
  return Opened::Ok;
}

}  // namespace

bool appendLineDurably(const fs::path& file, const std::string& line, std::string& error, std::string* note) {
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
  Fd out;
  struct stat st {};
  off_t size = 0;
  for (int attempt = 0;; ++attempt) {
    const Opened opened = openForAppend(file, out, st, error);
    if (opened == Opened::Failed) return false;
    if (opened == Opened::Again) {
      if (attempt < 3) continue;
      error = "refusing " + file.string() + ": other copies keep moving it";
      return false;
    }
    size = st.st_size;
    if (size >= static_cast<off_t>(kLogLimit) && attempt < 3) {
      // Full: the file becomes "<file>.1" and a new one starts.
      fs::path older = file;
      older += ".1";
      if (std::rename(file.c_str(), older.c_str()) != 0) return fail("cannot rotate");
      if (note)
        *note =
            "rotated " + file.string() + " to " + older.string() + " at " + std::to_string(size) + " bytes";
      continue;
    }
    if (size > 0) {
      char last = '\n';
      if (::pread(out.fd, &last, 1, size - 1) != 1) return fail("cannot read");
      if (last != '\n') {
        const off_t whole = endOfLastLine(out.fd, size);
        if (whole == -1) return fail("cannot read");
        if (whole == -2 && attempt < 3) {
          // No newline near the end: not a line the game was writing. Kept whole, aside.
          fs::path aside;
          std::string why;
          if (!keepFileAside(file, aside, why, ".torn")) {
            error = "cannot keep " + file.string() + " aside: " + why;
            return false;
          }
          if (note)
            *note = file.string() + " ended in " + std::to_string(kLongestLine) +
                    " bytes or more without a newline; kept it as " + aside.string();
          continue;
        }
        if (whole < 0) return fail("cannot repair");
        if (::ftruncate(out.fd, whole) != 0) return fail("cannot cut the torn last line of");
        size = whole;
      }
    }
    break;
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
  return true;
}

}  // namespace engine
