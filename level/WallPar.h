#pragma once
// A wall's par: its fewest swipes from its start. The catalogue's come from its par table
// (Walls/par.json, written by wallgen); a wall the game did not ship, from a remote level list or
// a saved house, gets it from the same bounded check that refuses unfinishable walls. Empty when
// the search hit its limit: such a wall has no par and shows none.
#include <optional>
#include <string>
#include <vector>

#include "puzzle/Layout.h"

namespace level {

std::optional<int> wallPar(const std::string& path);
// A solution in exactly par swipes from the start, for the catalogue's walls; empty otherwise.
std::vector<puzzle::Move> wallSolution(const std::string& path);

}  // namespace level
