#include "puzzle/WallVerdict.h"

#include <algorithm>
#include <deque>
#include <limits>

#include "puzzle/Solver.h"
#include "puzzle/StopGraph.h"

namespace puzzle {
namespace {

std::size_t u(int i) { return static_cast<std::size_t>(i); }

// A walk that finishes a wall with no dead end: again and again, the fewest swipes to some slide
// that paints a new tile, then that slide. With no dead end every position can still finish, so
// such a slide is always in reach and the walk ends with everything painted.
std::optional<int> greedyWalk(const StopGraph& graph) {
  Tiles painted;
  painted.set(u(graph.startCell));
  int stop = 0, swipes = 0;
  const int n = graph.size();
  while ((painted & graph.freeTiles) != graph.freeTiles) {
    std::vector<int> dist(u(n), -1), parent(u(n), -1), parentSlot(u(n), -1);
    std::deque<int> queue{stop};
    dist[u(stop)] = 0;
    int bestTo = -1, bestCost = -1;
    while (!queue.empty() && bestTo < 0) {
      const int v = queue.front();
      queue.pop_front();
      for (int slot = 0; slot < 4 && bestTo < 0; ++slot) {
        const Slide& sl = graph.slides[u(v)][u(slot)];
        if (!sl.valid()) continue;
        if ((sl.tiles & ~painted & graph.freeTiles).any()) {
          bestTo = sl.to, bestCost = dist[u(v)] + 1;
          painted |= sl.tiles;
          // The slides on the way there paint their tiles too.
          for (int w = v; parent[u(w)] >= 0; w = parent[u(w)])
            painted |= graph.slides[u(parent[u(w)])][u(parentSlot[u(w)])].tiles;
        } else if (dist[u(sl.to)] < 0) {
          dist[u(sl.to)] = dist[u(v)] + 1, parent[u(sl.to)] = v, parentSlot[u(sl.to)] = slot;
          queue.push_back(sl.to);
        }
      }
    }
    if (bestTo < 0) return std::nullopt;
    swipes += bestCost;
    stop = bestTo;
  }
  return swipes;
}

}  // namespace

WallJudge::WallJudge(const Layout& layout, std::size_t maxStates) {
  WallVerdict& v = verdict_;
  if (!layout.fitsSolver(&v.error)) return;
  graph_ = buildStopGraph(layout);
  const Components comps = condense(graph_);
  v.paintable = canPaintAll(graph_, comps);
  for (int cell = 0; cell < layout.width * layout.height; ++cell)
    if (graph_.freeTiles.test(u(cell)) && cell != graph_.startCell && !comps.reach[0].test(u(cell)))
      v.unreachable.push_back(cell);
  const DeadEnd trap = findDeadEnd(graph_, comps);
  v.deadEnd = trap.found;
  if (trap.found) v.trapCell = graph_.cells[u(trap.stop)], v.trapMissedCell = trap.cell;
  if (!v.paintable) return;
  Options options;
  options.maxStates = maxStates;
  options.rateFirstMoves = false;
  search_.emplace(graph_, options);
  v.searching = true;
  think(0);  // a search that needs no step (nothing to paint) is done at once
}

bool WallJudge::think(std::size_t expansions) {
  if (!search_) return true;
  if (!search_->step(expansions)) return false;
  WallVerdict& v = verdict_;
  const Solution& best = search_->result();
  v.searchStates = best.states;
  v.atLeastSwipes = best.lowerBound;
  if (best.solved())
    v.fewestSwipes = best.moves, v.solution = best.path;
  else if (!v.deadEnd)
    v.atMostSwipes = greedyWalk(graph_);
  v.searching = false;
  search_.reset();
  return true;
}

WallVerdict judgeWall(const Layout& layout, std::size_t maxStates) {
  WallJudge judge(layout, maxStates);
  judge.think(std::numeric_limits<std::size_t>::max());
  return judge.verdict();
}

}  // namespace puzzle
