#pragma once
// Notices files of the data folder that changed since the last look (size or modification
// time), for writers that do not say when they write. The engine's save writer does say (the
// preferences, the kit's storage); the analytics events file, appended line by line, does not.
#include <cstdint>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

namespace platform {

class DataFolderWatch {
 public:
  explicit DataFolderWatch(std::filesystem::path folder) : folder_(std::move(folder)) {}
  // The files added, changed or removed since the last look (or since mark()), in path order;
  // they are seen from now on.
  std::vector<std::filesystem::path> changes();
  // Takes the folder as it is now as seen: its present state is not news.
  void mark() { seen_ = scan(); }
  // Takes these files as they are now as seen (someone else has already told of them).
  void note(const std::vector<std::filesystem::path>& files);

 private:
  using Stamp = std::pair<std::uintmax_t, long long>;
  std::map<std::filesystem::path, Stamp> scan() const;

  std::filesystem::path folder_;
  std::map<std::filesystem::path, Stamp> seen_;
};

}  // namespace platform
