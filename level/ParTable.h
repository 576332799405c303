#pragma once
// The wall catalogue's par table, Walls/par.json: by resource path, each layout's fewest swipes
// from its start and one solution that takes exactly that many ("Walls/4x5/12": {"par": 7,
// "solution": "URDLURD"}; R, L, U, D for right, left, up, down). wallgen writes it, wallcheck
// proves each entry. The game reads pars from it instead of solving its own walls, and its move
// tip starts from the stored solution. A layout whose search hit its limit has no entry and so
// no par.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/Layout.h"

namespace level {

struct ParEntry {
  int par = 0;
  std::string solution;
  bool operator==(const ParEntry&) const = default;
};
using ParTable = std::map<std::string, ParEntry>;

inline constexpr const char* kParFile = "par.json";

// One entry a line, in path order, so a regenerated folder shows as a small diff.
inline std::string parTableText(const ParTable& table) {
  std::string out = "{\n";
  bool first = true;
  for (const auto& [path, e] : table) {
    out += first ? " " : ",\n ";
    first = false;
    out += nlohmann::json(path).dump() + ": " +
           nlohmann::ordered_json{{"par", e.par}, {"solution", e.solution}}.dump();
  }
  return out + (first ? "}\n" : "\n}\n");
}

// Empty when the text is no table. An entry without a whole par of 0 to 999 is dropped; a
// solution of other letters than R, L, U and D, or of another length than the par, is left out.
inline std::optional<ParTable> parseParTable(const std::string& text) {
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  ParTable table;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto& v = it.value();
    if (!v.is_object() || !v.contains("par") || !v["par"].is_number_integer()) continue;
    const long long par = v["par"].get<long long>();
    if (par < 0 || par > 999) continue;
    ParEntry e;
    e.par = static_cast<int>(par);
    if (v.contains("solution") && v["solution"].is_string()) {
      const std::string s = v["solution"].get<std::string>();
      if (static_cast<long long>(s.size()) == par && s.find_first_not_of("RLUD") == std::string::npos)
        e.solution = s;
    }
    table[it.key()] = e;
  }
  return table;
}

// The stored letters as moves.
inline std::vector<puzzle::Move> solutionMoves(const std::string& letters) {
  std::vector<puzzle::Move> moves;
  for (char c : letters)
    moves.push_back(c == 'R'   ? puzzle::Move::Right
                    : c == 'L' ? puzzle::Move::Left
                    : c == 'U' ? puzzle::Move::Up
                               : puzzle::Move::Down);
  return moves;
}

}  // namespace level
