#pragma once
// The preference store's values: one JSON object in the order keys were first set, with an
// index from key to place, so finding, setting and loading a key never walk the whole object
// (nlohmann's ordered object alone looks every key up by a linear search).
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

namespace engine {

class PrefsValues {
 public:
  const nlohmann::ordered_json* find(const std::string& key) const;
  // Sets the key, keeping its place; a new key goes last.
  void set(const std::string& key, nlohmann::ordered_json value);
  void erase(const std::string& key);
  void clear();
  std::size_t size() const { return index_.size(); }
  const nlohmann::ordered_json& object() const { return values_; }

  // The bytes of the file as written: indented two spaces a level, or compact, each with its
  // closing newline. Kept up to date with every change, so a store can refuse one that would
  // write a file too large to read back, without rendering the file.
  std::size_t indentedBytes() const;
  std::size_t compactBytes() const;
  // What compactBytes would be with key set to value.
  std::size_t compactBytesWith(const std::string& key, const nlohmann::ordered_json& value) const;
  // The file's text: indented while that fits within limit, else compact.
  std::string render(std::size_t limit) const;

  // Reads a whole file as the store would have written it, in one pass. On failure reason says
  // what is wrong ("not JSON", "'level' is out of range", ...) and the values are empty.
  static bool parse(const std::string& text, PrefsValues& out, std::string& reason);

 private:
  nlohmann::ordered_json::object_t& members() { return values_.get_ref<nlohmann::ordered_json::object_t&>(); }
  const nlohmann::ordered_json::object_t& members() const {
    return values_.get_ref<const nlohmann::ordered_json::object_t&>();
  }

  // "key":value as written compactly.
  static std::size_t memberBytes(const std::string& key, const nlohmann::ordered_json& value);

  nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
  std::unordered_map<std::string, std::size_t> index_;
  std::size_t memberBytes_ = 0;  // the sum of memberBytes over every key
};

}  // namespace engine
