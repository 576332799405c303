#pragma once
// Everything the content tools and the game ask about one wall layout.
#include <optional>
#include <string>
#include <vector>

#include "puzzle/Layout.h"
#include "puzzle/Search.h"
#include "puzzle/StopGraph.h"

namespace puzzle {

// Whether some walk from the start paints every free tile. A walk runs through a chain of
// components, each after the last along a slide between them; inside a component it can make every
// slide as often as it likes. So a chain paints the start cell, the tiles of every slide inside its
// components and the slides taken between them. Depth first over chains, dropping a chain as soon
// as what it and everything after it could still paint misses a tile, and remembering the
// (component, tiles still needed) pairs already found hopeless.
bool canPaintAll(const StopGraph& graph, const Components& components);
// The same from the start with these tiles painted already (the start cell counts as painted).
bool canPaintAll(const StopGraph& graph, const Components& components, const Tiles& painted);

// A dead end: a state the player can reach from which the wall can no longer be finished.
// Such a state exists exactly when there are a reachable component C and a free tile t with
//  - some walk from the start into C that paints no t (t is not among the tiles necessarily painted
//    on the way to C), and
//  - no slide any walk from C can make paints t (t is not in components.reach[C]).
// Enough: take that walk into C, and nothing after it can paint t. Needed: from any dead state
// keep playing into a sink component; the walk there still misses some tile the sink cannot paint.
// Found by a search from the start, per free tile, over the slides that do not paint it.
// A wall with no way to finish at all counts: its very first state is dead.
struct DeadEnd {
  bool found = false;
  int component = -1;  // C
  int stop = -1;       // a stop of C that the walk reaches without painting the tile
  int cell = -1;       // t
};
DeadEnd findDeadEnd(const StopGraph& graph, const Components& components);

// How hard a wall plays: one point per swipe of the shortest solution, a quarter per stop cell
// (places the player may wander to), a twentieth per free tile, and two per first move after which
// the wall takes more swipes or cannot be finished. Every term only adds, so more of anything
// never makes a wall easier. analyse() scores walls that cannot be painted 0, and when the search
// gave up it counts the lower bound for the swipes.
double difficultyScore(int fewestSwipes, int stopCells, int freeTiles, int wrongFirstMoves);

struct Report {
  int width = 0, height = 0, freeTiles = 0, blockedTiles = 0, stopCells = 0;
  bool paintable = false;
  std::optional<int> fewestSwipes;  // empty when not paintable, or when the search hit its limit
  std::vector<Move> solution;       // a shortest sequence when fewestSwipes is known
  bool hasDeadEnd = false;          // see findDeadEnd(); always true when not paintable
  bool singleComponent = false;     // all reachable stops are one component: paintable then means no dead end
  double difficulty = 0.0;

  int components = 0;
  int wrongFirstMoves = 0;       // first moves after which the fewest total swipes is larger, or none exists
  bool swipesUnknown = false;    // paintable but the search stopped at Options::maxStates
  int swipesLowerBound = 0;      // no solution is shorter
  std::size_t searchStates = 0;  // states the main search stored
  std::string error;             // set when the layout does not fit the solver; nothing else is
};

Report analyse(const Layout& layout, const Options& options = {});

}  // namespace puzzle
