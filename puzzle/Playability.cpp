#include "puzzle/Playability.h"

#include <algorithm>
#include <vector>

#include "puzzle/Solver.h"
#include "puzzle/StopGraph.h"
#include "puzzle/WallState.h"

namespace puzzle {
namespace {

Playability finishable(std::optional<int> swipes, std::vector<Move> solution = {}) {
  Playability p;
  p.verdict = Playability::Verdict::Finishable;
  p.fewestSwipes = swipes;
  if (swipes) p.solution = std::move(solution);
  return p;
}

Playability other(Playability::Verdict verdict, std::string why) {
  Playability p;
  p.verdict = verdict;
  p.why = std::move(why);
  return p;
}

// A free start: the solver's own question, with the exact paintability test to fall back on
// when the search for the fewest swipes runs out of budget.
Playability fromFreeStart(const Layout& layout, const Options& options) {
  const StopGraph graph = buildStopGraph(layout);
  const Solution best = fewestSwipes(graph, options);
  if (best.solved()) return finishable(best.moves, best.path);
  if (best.status == Solution::Status::Unsolvable)
    return other(Playability::Verdict::Unfinishable, "some free tiles can never be painted from the start");
  if (canPaintAll(graph, condense(graph))) return finishable(std::nullopt);
  return other(Playability::Verdict::Unfinishable, "some free tiles can never be painted from the start");
}

// A blocked start: every first slide leads to a free cell; the wall is finishable when the rest
// can be finished after one of them.
Playability fromBlockedStart(const Layout& layout, const Options& options) {
  if (layout.freeCount() == 0) return finishable(0);
  std::optional<int> best;
  std::vector<Move> bestPath;
  bool unknown = false;
  for (Move m : kMoves) {
    const std::vector<int> first = slideCells(layout, layout.startX, layout.startZ, m);
    if (first.empty()) continue;
    Layout after = layout;
    after.startX = first.back() % layout.width;
    after.startZ = first.back() / layout.width;
    const StopGraph graph = buildStopGraph(after);
    Tiles painted;
    for (int i : first) painted.set(static_cast<std::size_t>(i));
    const Solution s = fewestSwipesFrom(graph, 0, painted, options);
    if (s.solved() && (!best || s.moves + 1 < *best)) {
      best = s.moves + 1;
      bestPath.assign(1, m);
      bestPath.insert(bestPath.end(), s.path.begin(), s.path.end());
    } else if (!s.solved() && s.status != Solution::Status::Unsolvable) {
      unknown = true;
    }
  }
  // An unsettled first move might have been the shorter one: then only finishability is known.
  if (best) return unknown ? finishable(std::nullopt) : finishable(best, bestPath);
  if (unknown) return other(Playability::Verdict::Unknown, "the search ran out of its budget");
  return other(Playability::Verdict::Unfinishable, "no first slide leads to a finished wall");
}

}  // namespace

Playability judgePlayability(const Layout& layout, std::size_t maxStates) {
  if (layout.width <= 0 || layout.height <= 0)
    return other(Playability::Verdict::Unfinishable, "the wall has no cells");
  if (!layout.inside(layout.startX, layout.startZ))
    return other(Playability::Verdict::Unfinishable, "the start lies off the wall");
  if (layout.width * layout.height > kMaxCells)
    return other(Playability::Verdict::Unknown, "the wall is larger than the solver takes");
  Options options;
  options.maxStates = maxStates;
  options.rateFirstMoves = false;
  if (layout.isBlocked(layout.startX, layout.startZ)) return fromBlockedStart(layout, options);
  return fromFreeStart(layout, options);
}

}  // namespace puzzle
