/*
 * Turns a wall layout into a graph of resting cells and then groups that graph into components.
 * The first step slides from the start in the four directions and gives each new landing cell a
 * stop number, recording the tiles each slide covers. The second step takes that finished graph,
 * finds which stops can reach one another, and works out the tiles paintable within and after each
 * group. Stop and component numbers are plain indices into parallel vectors, so those vectors must
 * keep equal lengths.
 */
#include "puzzle/StopGraph.h"

#include <algorithm>
#include <vector>

#include "puzzle/WallState.h"

namespace puzzle {

StopGraph buildStopGraph(const Layout& layout) {
  StopGraph g;
  if (!layout.fitsSolver()) return g;
  g.width = layout.width;
  g.height = layout.height;
  const int n = layout.width * layout.height;
  for (int i = 0; i < n; ++i)
    if (!layout.blocked[static_cast<std::size_t>(i)]) g.freeTiles.set(static_cast<std::size_t>(i));
  g.startCell = layout.index(layout.startX, layout.startZ);
  g.stopOfCell.assign(static_cast<std::size_t>(n), -1);

  // A stop's number is its place in cells, so the three tables are extended together. Growing them
  // can move their storage.
  auto addStop = [&](int cell) {
    g.stopOfCell[static_cast<std::size_t>(cell)] = g.size();
    g.cells.push_back(cell);
    g.slides.emplace_back();
  };
  addStop(g.startCell);
  // Breadth first, so stop numbers grow with the distance from the start.
  for (int s = 0; s < g.size(); ++s) {
    const int cell = g.cells[static_cast<std::size_t>(s)];
    for (Move m : kMoves) {
      const std::vector<int> entered = slideCells(layout, cell % layout.width, cell / layout.width, m);
      if (entered.empty()) continue;
      Tiles tiles;
      // slideCells leaves out the cell being left, so it is added here. On an open 3x1 wall
      // started at x 0, the slide along the row gets tiles 0, 1 and 2 and lands on stop 1; cell 1
      // never becomes a stop.
      tiles.set(static_cast<std::size_t>(cell));
      for (int i : entered) tiles.set(static_cast<std::size_t>(i));
      const int land = entered.back();
      if (g.stopOfCell[static_cast<std::size_t>(land)] < 0) addStop(land);
      // Taken only after addStop, which may reallocate slides and leave an earlier reference
      // dangling.
      Slide& sl = g.slides[static_cast<std::size_t>(s)][static_cast<std::size_t>(moveSlot(m))];
      sl.to = g.stopOfCell[static_cast<std::size_t>(land)];
      sl.tiles = tiles;
    }
  }
  return g;
}

Components condense(const StopGraph& graph) {
  const int n = graph.size();
  Components c;
  c.of.assign(static_cast<std::size_t>(n), -1);
  if (n == 0) return c;

  // Tarjan: order[v] is the discovery number, low[v] the lowest one reachable through the DFS tree
  // and one back or cross slide into the stack.
  std::vector<int> order(static_cast<std::size_t>(n), -1), low(static_cast<std::size_t>(n), 0);
  std::vector<char> onStack(static_cast<std::size_t>(n), 0);
  std::vector<int> stack;
  struct Frame {
    int v;
    int next;  // next direction slot to look at
  };
  std::vector<Frame> dfs;
  int counter = 0, finished = 0;
  std::vector<int> tarjanId(static_cast<std::size_t>(n), -1);
  auto u = [](int i) { return static_cast<std::size_t>(i); };

  for (int root = 0; root < n; ++root) {
    if (order[u(root)] >= 0) continue;
    dfs.push_back({root, 0});
    order[u(root)] = low[u(root)] = counter++;
    stack.push_back(root);
    onStack[u(root)] = 1;
    while (!dfs.empty()) {
      Frame& f = dfs.back();
      const int v = f.v;
      if (f.next < 4) {
        // The slot advances before any push, so this stop resumes at its next direction. Pushing
        // may invalidate f, which is why v was copied and f is not used afterwards.
        const Slide& sl = graph.slides[u(v)][u(f.next++)];
        if (!sl.valid()) continue;
        const int w = sl.to;
        if (order[u(w)] < 0) {
          order[u(w)] = low[u(w)] = counter++;
          stack.push_back(w);
          onStack[u(w)] = 1;
          dfs.push_back({w, 0});
        } else if (onStack[u(w)]) {
          low[u(v)] = std::min(low[u(v)], order[u(w)]);
        }
        continue;
      }
      // No slide from v's subtree leads to an older stop still on the stack, so v and everything
      // above it form one whole component.
      if (low[u(v)] == order[u(v)]) {
        int w;
        do {
          w = stack.back();
          stack.pop_back();
          onStack[u(w)] = 0;
          tarjanId[u(w)] = finished;
        } while (w != v);
        ++finished;
      }
      dfs.pop_back();
      if (!dfs.empty()) low[u(dfs.back().v)] = std::min(low[u(dfs.back().v)], low[u(v)]);
    }
  }

  // Tarjan finishes sinks first; reverse for a topological numbering.
  c.count = finished;
  c.stops.assign(u(c.count), {});
  c.inner.assign(u(c.count), Tiles{});
  c.exits.assign(u(c.count), {});
  c.reach.assign(u(c.count), Tiles{});
  for (int v = 0; v < n; ++v) {
    // With three components, finishing numbers 0, 1, 2 become 2, 1, 0, so the last to finish,
    // which holds stop 0, comes first.
    c.of[u(v)] = c.count - 1 - tarjanId[u(v)];
    c.stops[u(c.of[u(v)])].push_back(v);
  }
  for (int v = 0; v < n; ++v) {
    const int cv = c.of[u(v)];
    for (const Slide& sl : graph.slides[u(v)]) {
      if (!sl.valid()) continue;
      const int cw = c.of[u(sl.to)];
      if (cw == cv) {
        c.inner[u(cv)] |= sl.tiles;
        continue;
      }
      auto& ex = c.exits[u(cv)];
      const bool dup = std::any_of(
          ex.begin(), ex.end(), [&](const Components::Exit& e) { return e.to == cw && e.tiles == sl.tiles; });
      if (!dup) ex.push_back({cw, sl.tiles});
    }
  }
  // Exits lead to higher numbers, so going downwards finds every target's reach already complete.
  // A stop with no slides gets an empty reach, without even its own cell.
  for (int k = c.count - 1; k >= 0; --k) {
    Tiles r = c.inner[u(k)];
    for (const auto& e : c.exits[u(k)]) r |= e.tiles | c.reach[u(e.to)];
    c.reach[u(k)] = r;
  }
  return c;
}

}  // namespace puzzle
