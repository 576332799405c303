#include "platform/web/DataFolderWatch.h"

#include <system_error>

namespace platform {

std::map<std::filesystem::path, DataFolderWatch::Stamp> DataFolderWatch::scan() const {
  std::map<std::filesystem::path, Stamp> out;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(folder_, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code fe;
    if (!it->is_regular_file(fe) || fe) continue;
    const auto size = it->file_size(fe);
    if (fe) continue;
    const auto time = it->last_write_time(fe);
    if (fe) continue;
    out[it->path()] = {size, static_cast<long long>(time.time_since_epoch().count())};
  }
  return out;
}

bool DataFolderWatch::changed() {
  auto now = scan();
  if (now == seen_) return false;
  seen_ = std::move(now);
  return true;
}

}  // namespace platform
