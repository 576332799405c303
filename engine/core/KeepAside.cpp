#include "engine/core/KeepAside.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

bool keepFileAside(const fs::path& file, fs::path& aside, std::string& error, const std::string& suffix) {
  aside = file;
  aside += suffix;
  std::error_code ec;
  for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) {
    aside = file;
    aside += suffix + "." + std::to_string(n);
  }
  if (std::rename(file.c_str(), aside.c_str()) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace engine
