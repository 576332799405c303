#pragma once
// The wall catalogue's par table, Walls/par.json: every layout's fewest swipes from its start, by
// resource path ("Walls/4x5/12": 7), written by wallgen and checked by wallcheck. The game reads
// it instead of solving its own walls; a layout whose search hit its limit has no entry and so
// no par.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace level {

using ParTable = std::map<std::string, int>;

inline constexpr const char* kParFile = "par.json";

// One entry a line, in path order, so a regenerated folder shows as a small diff.
inline std::string parTableText(const ParTable& table) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const auto& [path, swipes] : table) j[path] = swipes;
  return j.dump(1) + "\n";
}

// Empty when the text is no table; entries that are not whole non-negative numbers are dropped.
inline std::optional<ParTable> parseParTable(const std::string& text) {
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  ParTable table;
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.value().is_number_integer() && it.value().get<long long>() >= 0 &&
        it.value().get<long long>() < 1000)
      table[it.key()] = it.value().get<int>();
  return table;
}

}  // namespace level
