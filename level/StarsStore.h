#pragma once
// The player's best stars per level, kept in a file of their own in the data folder (stars.json),
// apart from the preferences. Stars only rise: what other copies of the game on the same folder
// saved joins in at each write and before each scene load. One per engine:
// engine.service<level::StarsStore>().
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/BoundedRead.h"
#include "engine/core/SaveWriter.h"

namespace engine {
class Engine;
}

namespace level {

class StarsStore {
 public:
  static constexpr const char* kFileName = "stars.json";
  // Read and written up to the data folder's limit: about 90,000 levels with stars.
  static constexpr std::size_t kFileLimit = engine::kSaveFileLimit;

  explicit StarsStore(engine::Engine& engine);
  // For tests and tools: a store over any file.
  explicit StarsStore(std::filesystem::path file);

  int best(int level) const;  // 0 when never finished with stars
  int total() const;
  // Keeps the better of the stored and the new result and writes the file when that changed;
  // a new best that would take the file past its limit is not kept (one log line). Remembers
  // the result as the last one either way. Returns the level's best after it.
  int record(int level, int stars);
  // A level finished that could not be judged (a wall without par): no stars, nothing stored.
  void recordUnjudged(int level);
  // The stars of the last level finished while the game runs, and which level it was.
  std::optional<int> lastStars() const { return lastStars_; }
  int lastLevel() const { return lastLevel_; }

  const std::filesystem::path& file() const { return file_; }
  static std::string encode(const std::map<int, int>& best);
  // Empty when the text is not a stars file; entries out of range are dropped.
  static std::optional<std::map<int, int>> decode(const std::string& text);

 private:
  void load();
  void keepAside(const std::string& why);
  void logFull(int level);
  void save();

  std::filesystem::path file_;
  // Shared with the writes and catch-ups it stages, which may run after the store is gone.
  std::shared_ptr<std::map<int, int>> best_;
  std::optional<int> lastStars_;
  int lastLevel_ = 0;
  bool writable_ = true;
  bool fullLogged_ = false;
};

// Where the stars file's bytes go: one place, so the file follows the game's other saves. merge
// makes them from what another copy of the game left on disk, if anything.
bool writeStarsFile(const std::filesystem::path& file, const engine::SaveWriter::Merge& merge,
                    std::string& error);

}  // namespace level
