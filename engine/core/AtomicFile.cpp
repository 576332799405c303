#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

bool makeParent(const fs::path& file, std::string& error) {
  const fs::path parent = file.parent_path();
  if (parent.empty()) return true;
  std::error_code ec;
  fs::create_directories(parent, ec);
  if (ec) {
    error = "cannot create folder " + parent.string() + ": " + ec.message();
    return false;
  }
  return true;
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool readWholeFile(const fs::path& file, std::string& bytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string read;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int saved = errno;
      ::close(fd);
      errno = saved;
      return false;
    }
    if (n == 0) break;
    read.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  bytes = std::move(read);
  return true;
}

bool writeFileAtomically(const fs::path& file, const std::string& text, std::string& error) {
  if (!makeParent(file, error)) return false;
  const fs::path parent = file.parent_path();
  fs::path tmp = file;
  tmp += ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errnoText("cannot open " + tmp.string());
    return false;
  }
  auto abandon = [&](const std::string& what) {
    error = errnoText(what);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  };
  if (!writeAll(fd, text)) return abandon("cannot write " + tmp.string());
  // The data must be on disk before the rename publishes it, or a power cut could leave an
  // empty file under the real name.
  if (::fsync(fd) != 0) return abandon("cannot sync " + tmp.string());
  if (::close(fd) != 0) {
    error = errnoText("cannot close " + tmp.string());
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    error = errnoText("cannot replace " + file.string());
    ::unlink(tmp.c_str());
    return false;
  }
  // Makes the rename itself durable. Some file systems (the browser's among them) cannot sync a
  // folder; the new file is already in place, so that is not worth failing the write over.
  const int dir = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    if (::fsync(dir) != 0) {
      // See above: nothing useful to do.
    }
    ::close(dir);
  }
  return true;
}

bool appendLineDurably(const fs::path& file, const std::string& line, std::string& error) {
  if (!makeParent(file, error)) return false;
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errnoText("cannot open " + file.string());
    return false;
  }
  // One write call per line, so lines from one process never interleave mid-way.
  const bool written = writeAll(fd, line + "\n");
  if (!written || ::fsync(fd) != 0) {
    error = errnoText((written ? "cannot sync " : "cannot write ") + file.string());
    ::close(fd);
    return false;
  }
  ::close(fd);
  return true;
}

}  // namespace engine
