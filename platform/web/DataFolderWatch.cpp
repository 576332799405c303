/*
 * Finds changed files by comparing a fresh scan of the folder with the stamps kept in seen_.
 * changes() reports the differences and adopts the new scan, while note() updates single entries
 * so that changes() does not report them again.
 */
#include "platform/web/DataFolderWatch.h"

#include <system_error>

namespace platform {

std::map<std::filesystem::path, DataFolderWatch::Stamp> DataFolderWatch::scan() const {
  std::map<std::filesystem::path, Stamp> out;
  std::error_code ec;
  // A missing folder sets ec and so scans as empty, without an exception.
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

std::vector<std::filesystem::path> DataFolderWatch::changes() {
  auto now = scan();
  std::vector<std::filesystem::path> out;
  if (now == seen_) return out;
  // Both maps are in path order: one walk finds the added, the changed and the removed.
  auto a = seen_.begin();
  auto b = now.begin();
  // With a and b seen before and b and c there now, a is removed, b is compared by stamp and c is
  // added.
  while (a != seen_.end() || b != now.end()) {
    if (b == now.end() || (a != seen_.end() && a->first < b->first)) {
      out.push_back((a++)->first);  // removed
    } else if (a == seen_.end() || b->first < a->first) {
      out.push_back((b++)->first);  // added
    } else {
      if (a->second != b->second) out.push_back(b->first);
      ++a;
      ++b;
    }
  }
  seen_ = std::move(now);
  return out;
}

// Paths must be spelled as scan() yields them, starting with folder_, or they make separate
// entries.
void DataFolderWatch::note(const std::vector<std::filesystem::path>& files) {
  for (const auto& f : files) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(f, ec);
    if (ec) {
      // A file that is gone is forgotten, so changes() will not report its removal.
      seen_.erase(f);
      continue;
    }
    const auto time = std::filesystem::last_write_time(f, ec);
    if (ec) continue;
    seen_[f] = {size, static_cast<long long>(time.time_since_epoch().count())};
  }
}

}  // namespace platform
