#pragma once
// Notices files of the data folder that changed since the last look (size or modification
// time), for writers that do not say when they write. The engine's save writer does say (the
// preferences, the kit's storage); the analytics events file, appended line by line, does not.
#include <cstdint>
#include <filesystem>
#include <map>
#include <utility>

namespace platform {

class DataFolderWatch {
 public:
  explicit DataFolderWatch(std::filesystem::path folder) : folder_(std::move(folder)) {}
  // True when anything was added, changed or removed since the last call (or since mark()).
  bool changed();
  // Takes the folder as it is now as seen: its present state is not news.
  void mark() { seen_ = scan(); }

 private:
  using Stamp = std::pair<std::uintmax_t, long long>;
  std::map<std::filesystem::path, Stamp> scan() const;

  std::filesystem::path folder_;
  std::map<std::filesystem::path, Stamp> seen_;
};

}  // namespace platform
