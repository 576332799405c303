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

  // Reads a whole file as the store would have written it, in one pass. On failure reason says
  // what is wrong ("not JSON", "'level' is out of range", ...) and the values are empty.
  static bool parse(const std::string& text, PrefsValues& out, std::string& reason);

 private:
  nlohmann::ordered_json::object_t& members() { return values_.get_ref<nlohmann::ordered_json::object_t&>(); }
  const nlohmann::ordered_json::object_t& members() const {
    return values_.get_ref<const nlohmann::ordered_json::object_t&>();
  }

  nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace engine
