#pragma once
// The cells where the painter can come to rest, the slides between them, and their strongly
// connected components. Only the part reachable from the start is built.
#include <array>
#include <bitset>
#include <vector>

#include "puzzle/Layout.h"

namespace puzzle {

// A set of tiles by cell index (z * W + x).
using Tiles = std::bitset<kMaxCells>;

struct Slide {
  int to = -1;  // stop index where it lands; -1 when the painter cannot leave that way
  Tiles tiles;  // every cell it covers: the cell it leaves, the cells it passes, the landing cell
  bool valid() const { return to >= 0; }
};

struct StopGraph {
  int width = 0;
  int height = 0;
  int startCell = -1;
  Tiles freeTiles;                           // every free cell of the layout, reachable or not
  std::vector<int> cells;                    // stop index -> cell index; stop 0 is the start
  std::vector<int> stopOfCell;               // cell index -> stop index, or -1
  std::vector<std::array<Slide, 4>> slides;  // per stop, per moveSlot()

  int size() const { return static_cast<int>(cells.size()); }
  const Slide& slide(int stop, Move m) const {
    return slides[static_cast<std::size_t>(stop)][static_cast<std::size_t>(moveSlot(m))];
  }
};

// An empty graph (size() == 0) when the layout does not fit the solver.
StopGraph buildStopGraph(const Layout& layout);

// The condensation of a stop graph. Components are numbered in topological order: every slide
// between two components goes from a lower number to a higher one, so the start's is 0.
struct Components {
  struct Exit {
    int to = -1;  // component
    Tiles tiles;  // the slide's tiles
  };
  int count = 0;
  std::vector<int> of;                   // stop -> component
  std::vector<std::vector<int>> stops;   // component -> its stops
  std::vector<Tiles> inner;              // tiles of the slides inside the component
  std::vector<std::vector<Exit>> exits;  // slides to other components, duplicates dropped
  std::vector<Tiles> reach;              // tiles of every slide some walk from the component can make

  bool isSink(int c) const { return exits[static_cast<std::size_t>(c)].empty(); }
};

// Tarjan's algorithm with an explicit stack.
Components condense(const StopGraph& graph);

}  // namespace puzzle
