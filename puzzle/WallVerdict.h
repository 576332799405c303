#pragma once
// What the editor tells the player about the wall they are building, from the same solver the
// catalogue is proved with: whether it can be painted, the tiles no slide ever reaches, a
// position that traps the painter, and how few swipes finish it.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/Layout.h"
#include "puzzle/Search.h"
#include "puzzle/StopGraph.h"

namespace puzzle {

struct WallVerdict {
  bool paintable = false;
  std::vector<int> unreachable;     // free cells no walk from the start ever paints, by cell index
  bool deadEnd = false;             // a reachable position from which the wall cannot be finished
  int trapCell = -1;                // where the painter stands in that position
  int trapMissedCell = -1;          // a tile that can no longer be painted from there
  std::optional<int> fewestSwipes;  // known within the budget
  std::vector<Move> solution;       // a shortest sequence when fewestSwipes is known
  std::optional<int> atMostSwipes;  // when the budget was hit: the length of a walk that finishes
  int atLeastSwipes = 0;            // no solution is shorter
  std::size_t searchStates = 0;
  bool searching = false;  // paintable, and the fewest swipes still being counted (see WallJudge)
  std::string error;       // the layout does not fit the solver; nothing else is set

  // Only a wall that can be painted to the last tile may be shared.
  bool shareable() const { return error.empty() && paintable; }
};

// maxStates bounds the fewest-swipes search.
WallVerdict judgeWall(const Layout& layout, std::size_t maxStates);

// The same verdict a slice at a time, for an editor that answers within a frame: whether the wall
// can be painted, its tiles out of reach and its dead end are known when it is made; the fewest
// swipes come from the search, spread over calls to think.
class WallJudge {
 public:
  WallJudge() = default;
  WallJudge(const Layout& layout, std::size_t maxStates);
  // Runs up to so many more steps of the search; true once the verdict is final.
  bool think(std::size_t expansions);
  bool done() const { return !verdict_.searching; }
  const WallVerdict& verdict() const { return verdict_; }

 private:
  StopGraph graph_;
  WallVerdict verdict_;
  std::optional<FewestSwipesSearch> search_;
};

}  // namespace puzzle
