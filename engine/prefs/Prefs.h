#pragma once
// The game's persistent key-value store: ints, floats and strings in one JSON object on disk.
// Every change stages the whole file with the engine's save writer, which replaces it at the end
// of the frame through a temporary file and a rename, so a crash at any moment leaves either the
// previous file or the new one, never a torn one. A store made on its own (no writer given)
// writes the file before each change returns. Nothing here throws: a store that cannot be read
// or written must not stop the game.
//
// Reads, writes and loading stay in proportion to the size of what they touch: keys are found
// through an index, the file is parsed in one pass, and a frame's changes cost one rendering.
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class SaveWriter;

class Prefs {
 public:
  // A missing file is a first run. A file we cannot make sense of (not JSON, values of another
  // kind, larger than 1 MB, not a regular file) is moved aside to "<file>.corrupt" (or
  // ".corrupt.1", ...) with one warning, and the store starts empty.
  explicit Prefs(std::filesystem::path file);
  // The same, staging its writes with writer, which commits them.
  Prefs(std::filesystem::path file, SaveWriter& writer);
  ~Prefs();

  // Two stores on one file would overwrite each other's changes.
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;
  Prefs(Prefs&&) noexcept;
  Prefs& operator=(Prefs&&) noexcept;

  // An absent key, or one holding another type, gives the default: 2.0f is never an int.
  int getInt(const std::string& key, int def = 0) const;
  float getFloat(const std::string& key, float def = 0.f) const;
  std::string getString(const std::string& key, const std::string& def = "") const;
  bool hasKey(const std::string& key) const;

  // Each call saves the file. A failed write logs one error and keeps the value in memory.
  // Each returns empty when the value is stored, else why not (also in an error line): a
  // change that would take the file past the 1 MB it is read up to is refused, so what is
  // written always reads back.
  std::string setInt(const std::string& key, int value);
  // NaN and infinity cannot be stored in JSON; they are refused.
  std::string setFloat(const std::string& key, float value);
  // Text that is not valid UTF-8 cannot be stored in JSON; it is refused.
  std::string setString(const std::string& key, std::string value);
  void deleteKey(const std::string& key);
  void deleteAll();

  // Marks an int key as progress that only rises (the level reached). Other copies of the game
  // may save the same file: at each write, and before each scene load, a higher value another
  // copy saved is taken in, so this store never writes one lower than the file holds.
  void keepHighest(const std::string& key);
  // The key's next write stores it as it is here, even lower than the file's or deleted: what
  // the automation sets on purpose is written as asked.
  void writeAsAsked(const std::string& key);

  // The stored object, keys in the order they were first set.
  nlohmann::ordered_json snapshot() const;
  const std::filesystem::path& file() const;

  // Runs after every successful write of the file; with a writer, at its commit.
  void setOnWritten(std::function<void()> callback);

  struct Store;  // the values, their index and the file; shared with writes not yet committed

 private:
  void load();
  void keepAside(const std::string& reason);
  void save();
  void watchOtherCopies();
  // Stores the value when the file stays within its limit; else why not.
  std::string put(const std::string& key, nlohmann::ordered_json value);

  std::shared_ptr<Store> store_;
  std::unique_ptr<SaveWriter> ownWriter_;  // for a store made on its own
  SaveWriter* writer_ = nullptr;
};

}  // namespace engine
