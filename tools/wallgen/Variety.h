#pragma once
// Which pool wall each fixed house of the first levels gets. The gentlest walls of a folder are
// often one wall mirrored or moved over, so the picks are kept apart: gentle and slowly rising,
// but no two fixed walls of one size alike, no two walls of one house or of neighbouring houses
// carrying the same fixtures, and every house showing a kind of fixture its predecessor did not.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/Likeness.h"
#include "tools/wallgen/Generator.h"

namespace wallgen {

// One wall a fixed house names: its folder (an index into the plans) and name, and its house
// (the level less one), or -1 for a gentle name that belongs to no house.
struct FixedSlot {
  std::size_t folder = 0;
  int name = 0;
  int house = -1;
};

// Per folder, the (name, pool index) picks, in the order the levels reach them.
using Picks = std::vector<std::vector<std::pair<int, std::size_t>>>;

// Walks the slots in order (house by house, slot by slot) and gives each the gentlest pool wall
// that keeps the rules; where none does, the rules are let go from the last one back (fresh
// fixtures, then different fixtures, then unlike grids, then rising swipes), so every name still
// gets a wall. A wall named twice is picked once.
Picks pickFixedWalls(const std::vector<FolderSpec>& plans, const std::vector<const Pool*>& pools,
                     const std::vector<FixedSlot>& slots);

// One folder on its own: its gentle names kept apart from each other, then the rest.
FolderResult generateFolder(std::uint64_t seed, const FolderSpec& plan);

}  // namespace wallgen
