#include "engine/core/BoundedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

FileRead openFailure(int err) {
  return err == ENOENT || err == ENOTDIR ? FileRead::Missing : FileRead::Failed;
}

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string describeLimit(std::size_t limit) {
  if (limit % (1024 * 1024) == 0) return std::to_string(limit / (1024 * 1024)) + " MB";
  if (limit % 1024 == 0) return std::to_string(limit / 1024) + " KB";
  return std::to_string(limit) + " bytes";
}

FileRead readBoundedRegularFile(const std::filesystem::path& file, std::size_t limit, std::string& bytes,
                                std::string& error) {
  // A look before the open, so a device is never opened at all (opening some has effects).
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    error = file.string() + ": " + std::strerror(errno);
    return openFailure(errno);
  }
  if (!S_ISREG(st.st_mode)) {
    error = file.string() + " is not a regular file";
    return FileRead::NotRegular;
  }
  // Without blocking, so a FIFO swapped in after the look cannot hang the game; the descriptor's
  // own status is what counts from here.
  const Fd in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (in.fd < 0) {
    error = file.string() + ": " + std::strerror(errno);
    return openFailure(errno);
  }
  if (::fstat(in.fd, &st) != 0) {
    error = file.string() + ": " + std::strerror(errno);
    return FileRead::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    error = file.string() + " is not a regular file";
    return FileRead::NotRegular;
  }
  const auto tooLarge = [&] {
    error = file.string() + " is larger than " + describeLimit(limit);
    return FileRead::TooLarge;
  };
  if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > limit) return tooLarge();
  std::string read;
  read.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[16384];
  // One byte past the limit tells a file that grew while it was read.
  while (read.size() <= limit) {
    const std::size_t want = std::min(sizeof buffer, limit + 1 - read.size());
    const ssize_t n = ::read(in.fd, buffer, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = file.string() + ": " + std::strerror(errno);
      return FileRead::Failed;
    }
    if (n == 0) break;
    read.append(buffer, static_cast<std::size_t>(n));
  }
  if (read.size() > limit) return tooLarge();
  bytes = std::move(read);
  return FileRead::Ok;
}

}  // namespace engine
