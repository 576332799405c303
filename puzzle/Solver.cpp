#include "puzzle/Solver.h"

#include <cstdint>
#include <unordered_set>

namespace puzzle {
namespace {

std::size_t u(int i) { return static_cast<std::size_t>(i); }

struct Key {
  int component;
  Tiles covered;
  bool operator==(const Key&) const = default;
};
struct KeyHash {
  std::size_t operator()(const Key& k) const {
    return std::hash<Tiles>{}(k.covered) ^ (static_cast<std::size_t>(k.component) * 0x9E3779B97F4A7C15ull);
  }
};

}  // namespace

bool canPaintAll(const StopGraph& graph, const Components& comps) {
  return canPaintAll(graph, comps, Tiles{});
}

bool canPaintAll(const StopGraph& graph, const Components& comps, const Tiles& painted) {
  if (graph.size() == 0) return false;
  const Tiles& full = graph.freeTiles;
  struct Frame {
    int component;
    Tiles covered;
    std::size_t next;
  };
  std::vector<Frame> stack;
  std::unordered_set<Key, KeyHash> hopeless;
  bool done = false;
  // Arrives in a component with these tiles painted; false when the chain is not worth following.
  auto enter = [&](int c, Tiles covered) {
    covered |= comps.inner[u(c)];
    if (covered == full) {
      done = true;
      return;
    }
    if ((covered | comps.reach[u(c)]) != full) return;
    // Tiles no walk from here can paint are all painted already, so leave them out of the key.
    if (hopeless.count({c, covered & comps.reach[u(c)]})) return;
    stack.push_back({c, covered, 0});
  };
  Tiles start = painted & full;
  start.set(u(graph.startCell));
  enter(comps.of[0], start);
  while (!done && !stack.empty()) {
    Frame& f = stack.back();
    const auto& exits = comps.exits[u(f.component)];
    if (f.next < exits.size()) {
      const Components::Exit& e = exits[f.next++];
      enter(e.to, f.covered | e.tiles);
      continue;
    }
    hopeless.insert({f.component, f.covered & comps.reach[u(f.component)]});
    stack.pop_back();
  }
  return done;
}

DeadEnd findDeadEnd(const StopGraph& graph, const Components& comps) {
  DeadEnd out;
  const int n = graph.size();
  if (n == 0) return out;
  std::vector<int> seen(u(n), -1), queue;
  for (int t = 0; t < graph.width * graph.height; ++t) {
    if (!graph.freeTiles.test(u(t)) || t == graph.startCell) continue;
    // Stops a walk can reach without ever painting t.
    queue.assign(1, 0);
    seen[0] = t;
    for (std::size_t i = 0; i < queue.size(); ++i) {
      const int v = queue[i];
      const int c = comps.of[u(v)];
      if (!comps.reach[u(c)].test(u(t))) {
        out = {true, c, v, t};
        return out;
      }
      for (const Slide& sl : graph.slides[u(v)])
        if (sl.valid() && !sl.tiles.test(u(t)) && seen[u(sl.to)] != t)
          seen[u(sl.to)] = t, queue.push_back(sl.to);
    }
  }
  return out;
}

double difficultyScore(int fewestSwipes, int stopCells, int freeTiles, int wrongFirstMoves) {
  return 1.0 * fewestSwipes + 0.25 * stopCells + 0.05 * freeTiles + 2.0 * wrongFirstMoves;
}

Report analyse(const Layout& layout, const Options& options) {
  Report r;
  r.width = layout.width;
  r.height = layout.height;
  if (!layout.fitsSolver(&r.error)) return r;
  r.freeTiles = layout.freeCount();
  r.blockedTiles = layout.width * layout.height - r.freeTiles;

  const StopGraph graph = buildStopGraph(layout);
  const Components comps = condense(graph);
  r.stopCells = graph.size();
  r.components = comps.count;
  r.singleComponent = comps.count == 1;
  r.paintable = canPaintAll(graph, comps);
  r.hasDeadEnd = findDeadEnd(graph, comps).found;

  if (r.paintable) {
    const Solution best = fewestSwipes(graph, options);
    r.searchStates = best.states;
    r.swipesLowerBound = best.lowerBound;
    if (best.solved()) {
      r.fewestSwipes = best.moves;
      r.solution = best.path;
    } else {
      r.swipesUnknown = true;
    }
    if (best.solved() && best.moves > 0 && options.rateFirstMoves) {
      Tiles painted;
      painted.set(u(graph.startCell));
      for (Move m : kMoves) {
        const Slide& sl = graph.slide(0, m);
        // The solution's own first move is right; the others are right only if they still allow
        // fewestSwipes in all, so a search bounded by that settles them.
        if (!sl.valid() || m == best.path.front()) continue;
        const Solution after = fewestSwipesFrom(graph, sl.to, painted | sl.tiles, options, best.moves - 1);
        // An unknown answer only counts when even its lower bound is too long.
        const bool wrong =
            after.status == Solution::Status::Unknown ? after.lowerBound + 1 > best.moves : !after.solved();
        r.wrongFirstMoves += wrong ? 1 : 0;
      }
    }
    r.difficulty = difficultyScore(r.fewestSwipes.value_or(r.swipesLowerBound), r.stopCells, r.freeTiles,
                                   r.wrongFirstMoves);
  }
  return r;
}

}  // namespace puzzle
