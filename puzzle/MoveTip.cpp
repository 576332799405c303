#include "puzzle/MoveTip.h"

#include <vector>

#include "puzzle/Search.h"
#include "puzzle/WallState.h"

namespace puzzle {
namespace {

std::size_t u(int i) { return static_cast<std::size_t>(i); }

Tiles needed(const Layout& layout, const Tiles& painted) {
  Tiles free;
  for (int i = 0; i < layout.width * layout.height; ++i)
    if (!layout.blocked[u(i)]) free.set(u(i));
  return free & ~painted;
}

// After the first slide every tile still needed can be painted without leaving the component it
// lands in: the tiles of the slides inside one component can all be painted by one walk.
bool staysFinishable(const Layout& layout, int x, int z, const Tiles& paintedAfter) {
  Layout from = layout;
  from.startX = x, from.startZ = z;
  const StopGraph graph = buildStopGraph(from);
  if (graph.size() == 0) return false;
  const Components c = condense(graph);
  const Tiles left = needed(from, paintedAfter) & ~Tiles().set(u(graph.startCell));
  return (left & ~c.inner[u(c.of[0])]).none();
}

// What the board holds: the painter's own cell painted unless it rests on a fixture.
Tiles normalised(const Layout& layout, int x, int z, const Tiles& painted) {
  Tiles free;
  for (int i = 0; i < layout.width * layout.height; ++i)
    if (!layout.blocked[u(i)]) free.set(u(i));
  Tiles p = painted & free;
  if (!layout.isBlocked(x, z)) p.set(u(layout.index(x, z)));
  return p;
}

struct Searched {
  Solution solution;
  Tiles paintedAfter;  // for a blocked start: painted after the first slide
  int landX = 0, landZ = 0;
};

Searched searchFrom(const Layout& layout, int x, int z, const Tiles& painted, const Options& options) {
  Searched s;
  Layout from = layout;
  from.startX = x, from.startZ = z;
  const StopGraph graph = buildStopGraph(from);
  Tiles p = painted;
  p.set(u(layout.index(x, z)));
  s.solution = fewestSwipesFrom(graph, 0, p, options);
  s.paintedAfter = p;
  s.landX = x, s.landZ = z;
  return s;
}

}  // namespace

void TipGuide::clear() {
  steps_.clear();
  moves_.clear();
}

void TipGuide::follow(const Layout& layout, int x, int z, const Tiles& painted,
                      const std::vector<Move>& path) {
  clear();
  Step at{layout.index(x, z), normalised(layout, x, z, painted)};
  for (Move m : path) {
    const std::vector<int> cells = slideCells(layout, at.cell % layout.width, at.cell / layout.width, m);
    if (cells.empty()) {
      clear();  // not a solution of this wall
      return;
    }
    steps_.push_back(at);
    moves_.push_back(m);
    for (int c : cells) at.painted.set(u(c));
    at.cell = cells.back();
  }
}

std::optional<std::pair<Move, int>> TipGuide::at(const Layout& layout, int x, int z,
                                                 const Tiles& painted) const {
  const Step here{layout.index(x, z), normalised(layout, x, z, painted)};
  for (std::size_t i = 0; i < steps_.size(); ++i)
    if (steps_[i].cell == here.cell && steps_[i].painted == here.painted)
      return std::make_pair(moves_[i], static_cast<int>(moves_.size() - i));
  return std::nullopt;
}

MoveTip moveTip(const Layout& layout, int x, int z, const Tiles& paintedIn, std::size_t maxStates,
                TipGuide* guide) {
  MoveTip tip;
  if (!layout.inside(x, z) || layout.width * layout.height > kMaxCells) return tip;
  if (guide)
    if (const auto known = guide->at(layout, x, z, paintedIn)) {
      tip.kind = MoveTip::Kind::Fewest;
      tip.move = known->first;
      tip.swipesLeft = known->second;
      return tip;
    }
  Tiles painted = paintedIn;
  const bool onFixture = layout.isBlocked(x, z);
  if (!onFixture) painted.set(u(layout.index(x, z)));
  if (needed(layout, painted).none()) {
    tip.kind = MoveTip::Kind::Finished;
    tip.swipesLeft = 0;
    return tip;
  }
  Options options;
  options.maxStates = maxStates;
  options.rateFirstMoves = false;

  if (!onFixture) {
    const Searched s = searchFrom(layout, x, z, painted, options);
    tip.states = s.solution.states;
    if (s.solution.solved() && !s.solution.path.empty()) {
      tip.kind = MoveTip::Kind::Fewest;
      tip.move = s.solution.path.front();
      tip.swipesLeft = s.solution.moves;
      if (guide) guide->follow(layout, x, z, painted, s.solution.path);
      return tip;
    }
    if (s.solution.status == Solution::Status::Unsolvable) return tip;
  } else {
    // Off a fixture every first slide is a different wall to finish; the shortest total wins.
    bool unknown = false;
    std::vector<Move> best;
    for (Move m : kMoves) {
      const std::vector<int> cells = slideCells(layout, x, z, m);
      if (cells.empty()) continue;
      Tiles after = painted;
      for (int i : cells) after.set(u(i));
      const Searched s =
          searchFrom(layout, cells.back() % layout.width, cells.back() / layout.width, after, options);
      tip.states += s.solution.states;
      if (s.solution.solved()) {
        if (tip.kind != MoveTip::Kind::Fewest || s.solution.moves + 1 < tip.swipesLeft) {
          tip.kind = MoveTip::Kind::Fewest;
          tip.move = m;
          tip.swipesLeft = s.solution.moves + 1;
          best.assign(1, m);
          best.insert(best.end(), s.solution.path.begin(), s.solution.path.end());
        }
      } else if (s.solution.status != Solution::Status::Unsolvable) {
        unknown = true;
      }
    }
    // An unsettled first slide might have been shorter: then the best found only finishes.
    if (tip.kind == MoveTip::Kind::Fewest && !unknown) {
      if (guide) guide->follow(layout, x, z, painted, best);
      return tip;
    }
    if (tip.kind == MoveTip::Kind::Fewest) {
      tip.kind = MoveTip::Kind::Finishing;
      tip.swipesLeft = -1;
      return tip;
    }
    if (!unknown) return tip;
  }

  // The bound was hit: a slide after which what is left can be painted without leaving the
  // component it lands in, one that paints something new first.
  std::optional<Move> fallback;
  for (Move m : kMoves) {
    const std::vector<int> cells = slideCells(layout, x, z, m);
    if (cells.empty()) continue;
    Tiles after = painted;
    for (int i : cells) after.set(u(i));
    if (!staysFinishable(layout, cells.back() % layout.width, cells.back() / layout.width, after)) continue;
    const bool paintsNew = (after & ~painted).any();
    if (!fallback || paintsNew) fallback = m;
    if (paintsNew) break;
  }
  if (fallback) {
    tip.kind = MoveTip::Kind::Finishing;
    tip.move = fallback;
  }
  return tip;
}

}  // namespace puzzle
