/*
 * Turns the par table into JSON text and back, and solutions into letters and back. Both letter
 * conversions share kLetters, where a letter's index plus one is its move's value.
 */
#include "wallfile/ParTable.h"

#include <nlohmann/json.hpp>

namespace wallfile {
namespace {

// One letter per move, in the order of puzzle::Move from Right.
constexpr char kLetters[] = {'R', 'L', 'U', 'D'};

}  // namespace

std::string parTableText(const ParTable& table) {
  std::string out = "{\n";
  bool first = true;
  for (const auto& [path, e] : table) {
    // The separator goes before each entry, so the last one has no trailing comma; an empty table
    // comes out as "{", a newline and "}".
    out += first ? " " : ",\n ";
    first = false;
    out += nlohmann::json(path).dump() + ": " +
           nlohmann::ordered_json{{"par", e.par}, {"solution", e.solution}}.dump();
  }
  return out + (first ? "}\n" : "\n}\n");
}

std::optional<ParTable> parseParTable(const std::string& text) {
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  ParTable table;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto& v = it.value();
    if (!v.is_object() || !v.contains("par") || !v["par"].is_number_integer()) continue;
    // Read wide and range-checked before the narrowing to int, so a large number cannot wrap into
    // a valid par.
    const long long par = v["par"].get<long long>();
    if (par < 0 || par > 999) continue;
    ParEntry e;
    e.par = static_cast<int>(par);
    if (v.contains("solution") && v["solution"].is_string()) {
      const std::string s = v["solution"].get<std::string>();
      // A refused solution still leaves the par in the table, with an empty string beside it.
      if (static_cast<long long>(s.size()) == par && s.find_first_not_of("RLUD") == std::string::npos)
        e.solution = s;
    }
    table[it.key()] = e;
  }
  return table;
}

// Other letters add no move, so the result can be shorter than the text.
std::vector<puzzle::Move> solutionMoves(const std::string& letters) {
  std::vector<puzzle::Move> moves;
  for (char c : letters)
    for (int i = 0; i < 4; ++i)
      if (c == kLetters[i]) moves.push_back(static_cast<puzzle::Move>(i + 1));
  return moves;
}

std::string solutionLetters(const std::vector<puzzle::Move>& moves) {
  std::string out;
  for (puzzle::Move m : moves) out += kLetters[static_cast<int>(m) - 1];
  return out;
}

}  // namespace wallfile
