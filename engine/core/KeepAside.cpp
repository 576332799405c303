#include "engine/core/KeepAside.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Renames from to to unless something is at to already: false with errno EEXIST then. Atomic
// where the system can (two copies of the game setting files aside at once never write one
// over the other); elsewhere a look first.
bool renameNoReplace(const fs::path& from, const fs::path& to) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;  // EINVAL: a file system without the flag
#endif
  std::error_code ec;
  if (fs::exists(fs::symlink_status(to, ec))) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

bool keepFileAside(const fs::path& file, fs::path& aside, std::string& error, const std::string& suffix) {
  for (int n = 0; n < 10000; ++n) {
    aside = file;
    aside += n == 0 ? suffix : suffix + "." + std::to_string(n);
    if (renameNoReplace(file, aside)) return true;
    if (errno != EEXIST) {
      error = std::strerror(errno);
      return false;
    }
  }
  error = "every set-aside name is taken";
  return false;
}

}  // namespace engine
