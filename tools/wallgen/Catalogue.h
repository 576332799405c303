#pragma once
// Which folders the wall catalogue must fill: every size a drawn house can pick, plain and
// filled, and the names the fixed houses of the first levels use.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "level/HouseTables.h"
#include "tools/wallgen/Generator.h"
#include "tools/wallgen/Variety.h"

namespace wallgen {

using houses::folderOf;
using houses::kFixedHouses;
using houses::WidthRange;
using houses::widthsFor;
inline constexpr int kMinRows = 4, kMaxRows = 12;
// Plain walls of at most this many cells may be blocked up to this share.
inline constexpr int kSmallWallCells = 36, kSmallPlainBlockedPct = 28;
// The 4-row plain walls may be blocked up to this share: still apart from the filled ones of their
// house by the likeness rule.
inline constexpr int kLowPlainBlockedPct = 36;
// A folder a fixed house draws on holds this share (percent) of the others' layouts.
inline constexpr int kFixedFolderShare = 150;
// Folders gathered at once: the machine's cores, at most this many.
inline constexpr unsigned kGatherThreads = 6;

struct WallPath {
  int rows = 0, columns = 0;
  bool filled = false;
  int name = 0;
};
// Splits "Walls/<rows>x<columns>/[filled/]<n>"; false for anything else.
bool parseWallPath(const std::string& path, WallPath& out);

// Every folder of the catalogue, each with enough layouts for the draw and for the fixed names:
// perFolder in a plain folder, two thirds of that in a filled one (slots 1 and 2 of every drawn
// house are plain, so plain folders are drawn about twice as often), half as many again in a
// folder a fixed house names (but the 4-row ones).
std::vector<FolderSpec> catalogueFolders(int perFolder);
inline int filledCount(int perFolder) { return std::max(1, perFolder * 2 / 3); }

// The fixed houses' walls as slots over the plans, level by level, slot by slot.
std::vector<FixedSlot> fixedSlots(const std::vector<FolderSpec>& plans);

// The whole catalogue, or the folders wanted of it: every folder is gathered and named even when
// not wanted, since the fixed picks and the names of a folder's housemates (folders of one height,
// which one house can show together) decide its names, so a folder comes out the same whichever
// are asked for. Unwanted folders come back empty.
std::vector<FolderResult> generateCatalogue(std::uint64_t seed, const std::vector<FolderSpec>& plans,
                                            const std::function<bool(const FolderSpec&)>& wanted);

}  // namespace wallgen
