#pragma once
// The game's persistent key-value store: ints, floats and strings in one JSON object on disk.
// Every change rewrites the whole file before returning, through a temporary file and a rename,
// so a crash at any moment leaves either the previous file or the new one, never a torn one.
// Nothing here throws: a store that cannot be read or written must not stop the game.
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Prefs {
 public:
  // A missing file is a first run. A file we cannot make sense of is moved aside to
  // "<file>.corrupt" (or ".corrupt.1", ...) with one warning, and the store starts empty.
  explicit Prefs(std::filesystem::path file);

  // Two stores on one file would overwrite each other's changes.
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;
  Prefs(Prefs&&) = default;
  Prefs& operator=(Prefs&&) = default;

  // An absent key, or one holding another type, gives the default: 2.0f is never an int.
  int getInt(const std::string& key, int def = 0) const;
  float getFloat(const std::string& key, float def = 0.f) const;
  std::string getString(const std::string& key, const std::string& def = "") const;
  bool hasKey(const std::string& key) const;

  // Each call writes the file. A failed write logs one error and keeps the value in memory.
  void setInt(const std::string& key, int value);
  // NaN and infinity cannot be stored in JSON; they are refused with an error line.
  void setFloat(const std::string& key, float value);
  // Text that is not valid UTF-8 cannot be stored in JSON; it is refused with an error line.
  void setString(const std::string& key, std::string value);
  void deleteKey(const std::string& key);
  void deleteAll();

  // The stored object, keys in the order they were first set.
  nlohmann::ordered_json snapshot() const { return values_; }
  const std::filesystem::path& file() const { return file_; }

  // Runs after every successful write; the browser build flushes its storage there.
  void setOnWritten(std::function<void()> callback) { onWritten_ = std::move(callback); }

 private:
  void load();
  void keepAside(const std::string& reason);
  void save();

  std::filesystem::path file_;
  nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
  std::function<void()> onWritten_;
};

}  // namespace engine
