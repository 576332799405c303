#pragma once
// The wall catalogue's par table, Walls/par.json: by resource path, each layout's fewest swipes
// from its start and one solution that takes exactly that many ("Walls/4x5/12": {"par": 7,
// "solution": "URDLURD"}; R, L, U, D for right, left, up, down). wallgen writes it, wallcheck
// proves each entry. The game reads pars from it instead of solving its own walls, and its move
// tip starts from the stored solution. A layout whose search hit its limit has no entry and so
// no par.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/Layout.h"

namespace wallfile {

struct ParEntry {
  int par = 0;
  std::string solution;
  bool operator==(const ParEntry&) const = default;
};
using ParTable = std::map<std::string, ParEntry>;

inline constexpr const char* kParFile = "par.json";

// One entry a line, in path order, so a regenerated folder shows as a small diff.
std::string parTableText(const ParTable& table);

// Empty when the text is no table. An entry without a whole par of 0 to 999 is dropped; a
// solution of other letters than R, L, U and D, or of another length than the par, is left out.
std::optional<ParTable> parseParTable(const std::string& text);

// The stored letters as moves, and moves as the letters stored.
std::vector<puzzle::Move> solutionMoves(const std::string& letters);
std::string solutionLetters(const std::vector<puzzle::Move>& moves);

}  // namespace wallfile
