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
#include <vector>

#include "engine/core/BoundedRead.h"
#include "engine/core/SaveWriter.h"

namespace engine {
class Engine;
}

namespace level {

// How a finished level was played: the fewest swipes it was finished in without a skip (empty
// when never) and the walls of its house, in slot order, so it can be played again as it was.
struct LevelPlay {
  std::optional<int> swipes;
  std::vector<std::string> walls;
  bool operator==(const LevelPlay&) const = default;
};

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
  // A level finished: its stars as record() keeps them (empty: unjudged), and how it was played,
  // kept beside them: the fewer swipes (none when a wall was skipped) and the house's walls,
  // the first ones kept. Returns the level's best stars after it.
  int recordPlay(int level, std::optional<int> stars, std::optional<int> swipes,
                 const std::vector<std::string>& walls);
  // How a level was played; empty when it was never finished since plays were kept.
  std::optional<LevelPlay> played(int level) const;
  // The stars of the last level finished while the game runs, and which level it was.
  std::optional<int> lastStars() const { return lastStars_; }
  int lastLevel() const { return lastLevel_; }

  const std::filesystem::path& file() const { return file_; }
  static std::string encode(const std::map<int, int>& best);
  // The file with the plays beside the stars. Plays of the lowest levels are left out when the
  // file would pass its limit otherwise: stars are never given up for them.
  static std::string encode(const std::map<int, int>& best, std::map<int, LevelPlay>& played);
  // Empty when the text is not a stars file; entries out of range are dropped.
  static std::optional<std::map<int, int>> decode(const std::string& text);
  // The plays a stars file holds (none in a file written before plays were kept); entries that
  // are not four wall paths are dropped.
  static std::map<int, LevelPlay> decodePlayed(const std::string& text);

 private:
  void load();
  void keepAside(const std::string& why);
  void logFull(int level);
  void save();

  std::filesystem::path file_;
  // Shared with the writes and catch-ups it stages, which may run after the store is gone.
  std::shared_ptr<std::map<int, int>> best_;
  std::shared_ptr<std::map<int, LevelPlay>> played_;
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
