#include "puzzle/Greedy.h"

#include <deque>

#include "puzzle/Sim.h"
#include "puzzle/WallState.h"

namespace puzzle {
namespace {

// New tiles the slide that way would paint from where the painter stands.
int newTiles(const Sim& sim, int x, int z, Move m) {
  int fresh = 0;
  for (int cell : slideCells(sim.layout(), x, z, m))
    fresh += sim.isPainted(cell % sim.layout().width, cell / sim.layout().width) ? 0 : 1;
  return fresh;
}

// The fewest slides from the painter's cell that end in one painting something, the first such
// in the order the moves are tried; empty when no slide anywhere paints.
std::vector<Move> nearestPainting(const Sim& sim) {
  const Layout& l = sim.layout();
  struct Step {
    int cell;
    int from;  // index into the visited list, -1 for the start
    Move move;
  };
  std::vector<Step> seen{{l.index(sim.x(), sim.z()), -1, Move::Right}};
  std::vector<std::uint8_t> visited(l.blocked.size(), 0);
  visited[static_cast<std::size_t>(seen.front().cell)] = 1;
  for (std::size_t at = 0; at < seen.size(); ++at) {
    const int x = seen[at].cell % l.width, z = seen[at].cell / l.width;
    for (Move m : kMoves) {
      const std::vector<int> cells = slideCells(l, x, z, m);
      if (cells.empty()) continue;
      bool paints = false;
      for (int c : cells) paints = paints || !sim.isPainted(c % l.width, c / l.width);
      if (!paints && visited[static_cast<std::size_t>(cells.back())]) continue;
      if (paints) {
        std::deque<Move> path{m};
        for (int s = static_cast<int>(at); seen[static_cast<std::size_t>(s)].from >= 0;
             s = seen[static_cast<std::size_t>(s)].from)
          path.push_front(seen[static_cast<std::size_t>(s)].move);
        return {path.begin(), path.end()};
      }
      visited[static_cast<std::size_t>(cells.back())] = 1;
      seen.push_back({cells.back(), static_cast<int>(at), m});
    }
  }
  return {};
}

}  // namespace

GreedyPlay playGreedy(const Layout& layout) {
  GreedyPlay out;
  if (!layout.fitsSolver()) return out;
  Sim sim(layout);
  while (!sim.done()) {
    int best = 0;
    Move bestMove = Move::Right;
    for (Move m : kMoves) {
      const int fresh = newTiles(sim, sim.x(), sim.z(), m);
      if (fresh > best) best = fresh, bestMove = m;
    }
    const std::vector<Move> step = best > 0 ? std::vector<Move>{bestMove} : nearestPainting(sim);
    if (step.empty()) break;  // what is left cannot be reached
    for (Move m : step) {
      sim.apply(m);
      out.moves.push_back(m);
    }
  }
  out.finished = sim.done();
  out.swipes = sim.moves();
  return out;
}

}  // namespace puzzle
