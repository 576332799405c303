#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <random>
#include <system_error>

#include "engine/core/BoundedRead.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kTmpMark = ".tmp.";
constexpr std::size_t kRandomChars = 8;
constexpr std::size_t kWholeFileLimit = 16 * 1024 * 1024;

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

std::string randomChars() {
  static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 rng = [] {
    std::random_device device;
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return std::mt19937_64((static_cast<std::uint64_t>(device()) << 32) ^ device() ^ now ^
                           static_cast<std::uint64_t>(::getpid()));
  }();
  std::string out;
  for (std::size_t i = 0; i < kRandomChars; ++i) out += kAlphabet[rng() % (sizeof kAlphabet - 1)];
  return out;
}

// Creates a temporary file of a fresh name beside file; -1 with errno set when none could be made.
int createTemporary(const fs::path& file, fs::path& tmp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmp = file;
    tmp += kTmpMark + std::to_string(::getpid()) + "." + randomChars();
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// "<anything>.tmp.<pid>.<random>": the pid of the writer, or 0 when the name is not one of ours.
long temporaryOwner(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.size() - dot - 1 != kRandomChars) return 0;
  for (std::size_t i = dot + 1; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return 0;
  const std::size_t mark = name.rfind(kTmpMark, dot);
  if (mark == std::string::npos || mark == 0 || mark + std::strlen(kTmpMark) >= dot) return 0;
  const std::string pid = name.substr(mark + std::strlen(kTmpMark), dot - mark - std::strlen(kTmpMark));
  if (pid.empty() || pid.size() > 10) return 0;
  for (char c : pid)
    if (c < '0' || c > '9') return 0;
  const long long id = std::stoll(pid);
  return id <= std::numeric_limits<pid_t>::max() ? static_cast<long>(id) : 0;
}

// A writer that is this process (which writes nothing while the folder is swept) or is gone.
bool ownerIsGone(long pid) {
  if (pid == static_cast<long>(::getpid())) return true;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

bool readWholeFile(const fs::path& file, std::string& bytes) {
  std::string error;
  switch (readBoundedRegularFile(file, kWholeFileLimit, bytes, error)) {
    case FileRead::Ok:
      return true;
    case FileRead::Missing:
      errno = ENOENT;
      return false;
    case FileRead::NotRegular:
      errno = EINVAL;
      return false;
    case FileRead::TooLarge:
      errno = EFBIG;
      return false;
    case FileRead::Failed:
      if (errno == 0) errno = EIO;
      return false;
  }
  return false;
}

bool isTemporaryName(const std::string& name) { return temporaryOwner(name) > 0; }

bool writeFileAtomically(const fs::path& file, const std::string& text, std::string& error) {
  if (!makeParent(file, error)) return false;
  const fs::path parent = file.parent_path();
  fs::path tmp;
  const int fd = createTemporary(file, tmp);
  if (fd < 0) {
    error = errnoText("cannot create a temporary file beside " + file.string());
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

int removeStaleTemporaries(const fs::path& folder) {
  int removed = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const long owner = temporaryOwner(name);
    const bool legacy = name.size() > 9 && name.compare(name.size() - 9, 9, ".json.tmp") == 0;
    if (!(owner > 0 ? ownerIsGone(owner) : legacy)) continue;
    struct stat st {};
    if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(entry.path().c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace engine
