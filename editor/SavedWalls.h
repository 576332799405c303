#pragma once
// The player's own walls, kept in walls.json in the data folder as names and share codes, so a
// saved wall is exactly what its code holds. Read once when opened; every change writes the
// whole file through writeSavedWalls, the one place the file reaches the disk. Other copies of
// the game may save walls too: each change is made on the file as it is at the write, so none
// of their walls is lost.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SaveWriter.h"

namespace editor {

struct SavedWall {
  std::string name;
  std::string code;
};

class SavedWalls {
 public:
  static constexpr const char* kFileName = "walls.json";
  // At most this many are kept; saving past it fails with a message rather than dropping one.
  static constexpr std::size_t kMaxWalls = 200;
  // A name is 1 to this many characters (bytes), none of them a control character.
  static constexpr std::size_t kMaxName = 40;

  explicit SavedWalls(std::filesystem::path dataDir);

  const std::vector<SavedWall>& walls() const { return walls_; }
  // What was wrong with the file when it was read (not a regular file, over the data folder's
  // 1 MB, not a saved-walls file: it is then kept aside under a name of its own, never written
  // over unread); empty when it was fine or missing.
  const std::string& readProblem() const { return readProblem_; }

  // Saves under the name, replacing a wall of the same name. Empty on success, else why not
  // (an empty name, a code that does not decode, a full list, a failed write).
  std::string save(const std::string& name, const std::string& code);
  // Empty on success, else why not.
  std::string remove(const std::string& name);
  // Gives a wall a new name, in its place in the list; empty on success, else why not.
  std::string rename(const std::string& from, const std::string& to);
  // "wall N" with the smallest N no wall has.
  std::string freshName() const;
  const SavedWall* find(const std::string& name) const;

 private:
  void load();
  // Writes the list with this one change made on the file as it is now.
  // renamedFrom: the name the wall had before a rename to name.
  std::string write(const std::string& name, bool removed, const std::string& renamedFrom = {});

  std::filesystem::path file_;
  std::vector<SavedWall> walls_;
  std::string readProblem_;
  bool writable_ = true;  // false when an unreadable file could not be kept aside
};

// Writes the whole saved-walls file, made by merge from what is on disk then; empty on success,
// else the reason. The one place the file reaches the disk.
std::string writeSavedWalls(const std::filesystem::path& file, const engine::SaveWriter::Merge& merge);

// The walls of a saved-walls file; nothing when it is not one.
std::optional<std::vector<SavedWall>> parseWalls(const std::string& bytes);

}  // namespace editor
