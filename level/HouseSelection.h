#pragma once
// Which four walls a level gets: the remote level list, the fixed houses, the saved drawn house,
// or a new draw under the repeat, duplicate and banned rules. The gameplay controller's
// getHouseWalls, generateHouseWalls and getWallWidth are these functions.
#include <optional>
#include <string>
#include <vector>

namespace level {

// Past this many draws the house falls back to a search (a catalogue or banned list under which
// no house can be drawn must not hang the game).
inline constexpr int kMaxHouseDraws = 1000;

// The four wall paths of the level, in slot order. A drawn house is saved (the walls and the
// previous walls preferences).
std::vector<std::string> getHouseWalls(int level);
// The level list's house for the level, or its fixed house; empty for a level whose house is
// drawn. Reads no preference and writes none.
std::optional<std::vector<std::string>> listedHouseWalls(int level);
// The four walls of a level played again when the walls it was played with are not known: the
// listed or fixed house, else a house drawn by the same rules. Nothing is saved.
std::vector<std::string> replayHouseWalls(int level);
// One draw of four paths by the size and filled-wall chances; not yet checked against the rules.
std::vector<std::string> generateHouseWalls(int level);
// A width for walls of that height, from the width table.
int getWallWidth(int height);
// Whether the path is safe and names a template the content holds.
bool isWallLayout(const std::string& path);

}  // namespace level
