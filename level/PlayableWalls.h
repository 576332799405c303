#pragma once
// Whether a path names a wall a player can finish: it builds a wall layout (a Ky_Wall_Manager
// with a board), the layout has a start, and the wall model finds a way to paint every free tile
// from it (a start on a fixture is allowed). Walls the game did not ship, from the remote level
// list or a saved house, go through here before they are played; the answer per path is kept
// for the engine's life, as content does not change while the game runs.
#include <optional>
#include <string>
#include <vector>

#include "puzzle/Layout.h"

namespace level {

struct WallCheck {
  bool playable = false;
  bool isLayout = false;               // the path builds a wall layout, playable or not
  std::optional<int> fewestSwipes;     // from the start; empty when unknown within the search budget
  std::vector<puzzle::Move> solution;  // with fewestSwipes: a way to finish in that many
  std::string why;                     // when not playable: what is wrong, for the log line
};

// "is no wall layout", or "cannot be finished: ...": the end of a log line naming the path.
std::string describeRefusal(const WallCheck& check);

// States one search may store: enough for every wall of the catalogue within a few milliseconds.
inline constexpr std::size_t kWallCheckStates = 300000;

const WallCheck& checkWall(const std::string& path);

}  // namespace level
