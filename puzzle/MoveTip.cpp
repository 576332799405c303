#include "puzzle/MoveTip.h"

#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "puzzle/Search.h"
#include "puzzle/Solver.h"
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

// From the painter at (x, z) with those tiles painted, some walk still paints every tile left.
bool staysFinishable(const Layout& layout, int x, int z, const Tiles& painted) {
  Layout from = layout;
  from.startX = x, from.startZ = z;
  const StopGraph graph = buildStopGraph(from);
  if (graph.size() == 0) return false;
  return canPaintAll(graph, condense(graph), painted);
}

// Fewest slides from the painter at (x, z) to a stop where a slide paints a tile not in painted;
// -1 when there is none.
int slidesToNewPaint(const Layout& layout, int x, int z, const Tiles& painted) {
  Layout from = layout;
  from.startX = x, from.startZ = z;
  const StopGraph graph = buildStopGraph(from);
  std::vector<int> dist(u(graph.size()), -1), queue{0};
  if (graph.size() > 0) dist[0] = 0;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const int s = queue[i];
    for (const Slide& sl : graph.slides[u(s)]) {
      if (!sl.valid()) continue;
      if ((sl.tiles & graph.freeTiles & ~painted).any()) return dist[u(s)];
      if (dist[u(sl.to)] < 0) dist[u(sl.to)] = dist[u(s)] + 1, queue.push_back(sl.to);
    }
  }
  return -1;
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

// The bound was hit: a slide after which every tile left can still be painted (a walk through
// the stop graph's components that paints them all is still there). Of those, the one that paints
// the most new tiles, or when none paints anything new, the one that comes nearest to a slide that
// does: following such moves paints something every few swipes and never strands the painter.
std::optional<Move> finishingMove(const Layout& layout, int x, int z, const Tiles& painted) {
  std::optional<Move> best;
  std::size_t mostNew = 0;
  int nearest = -1;
  for (Move m : kMoves) {
    const std::vector<int> cells = slideCells(layout, x, z, m);
    if (cells.empty()) continue;
    Tiles after = painted;
    for (int i : cells) after.set(u(i));
    const int lx = cells.back() % layout.width, lz = cells.back() / layout.width;
    if (!staysFinishable(layout, lx, lz, after)) continue;
    const std::size_t paintsNew = (after & ~painted).count();
    if (paintsNew > 0 || mostNew > 0) {
      if (paintsNew > mostNew) best = m, mostNew = paintsNew;
      continue;
    }
    const int d = slidesToNewPaint(layout, lx, lz, after);
    if (d >= 0 && (nearest < 0 || d < nearest)) best = m, nearest = d;
  }
  return best;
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

// What a tip still has to search: from the painter's cell, or off a fixture one search per first
// slide; each a plain search first and, when that hits its bound, one with exact bounds.
struct TipSearch::Work {
  struct Branch {
    std::optional<Move> first;  // off a fixture: the slide that leaves it
    int x = 0, z = 0;
    Tiles painted;
    Solution result;
    std::vector<Move> finish;  // the shortest finish the quick looks found, not proved the fewest
  };
  // Each branch: the plain search; when it hits its bound, the quick looks for a short finish
  // (kTipLooks), then the search with exact bounds for one shorter than the best. When none is
  // shorter that finish is a fewest-swipe one: proving it takes far fewer states than finding it.
  enum class Phase { Plain, Ahead, Deep };
  Layout layout;
  int x = 0, z = 0;
  Tiles painted;
  bool onFixture = false;
  TipBudget budget;
  std::vector<Branch> branches;
  std::size_t at = 0;  // the branch being searched
  Phase phase = Phase::Plain;
  std::size_t look = 0;  // with Ahead: which of kTipLooks
  std::optional<FewestSwipesSearch> search;
  std::optional<FewestSwipesSearch> spent;  // a finished search letting its memory go

  void begin() {
    const Branch& b = branches[at];
    Layout from = layout;
    from.startX = b.x, from.startZ = b.z;
    Options options;
    options.rateFirstMoves = false;
    options.maxStates = phase == Phase::Plain   ? budget.quickStates
                        : phase == Phase::Ahead ? budget.aheadStates * kTipLooks[look].shares
                                                : budget.deepStates;
    if (phase != Phase::Plain) options.patterns = 2;
    if (phase == Phase::Ahead) options.weight = kTipLooks[look].weight;
    // Below the best finish the looks found so far, when there is one.
    const int most = phase != Phase::Plain && !b.finish.empty() ? static_cast<int>(b.finish.size()) - 1 : -1;
    search.emplace(buildStopGraph(from), 0, b.painted, options, most);
    search->releaseInSlices();
  }

  // The search of the branch being searched has answered r: on to its next phase or branch.
  void settle(Solution r) {
    Branch& b = branches[at];
    switch (phase) {
      case Phase::Plain:
        if (r.status != Solution::Status::Unknown || budget.deepStates == 0) break;
        phase = budget.aheadStates > 0 ? Phase::Ahead : Phase::Deep;
        look = 0;
        return;
      case Phase::Ahead:
        // A weighted search still looks at every state it needs to: no finish at all, or none
        // shorter than the best, is an answer.
        if (r.status == Solution::Status::Unsolvable) break;
        if (r.status == Solution::Status::Longer) {
          r = proved(b);
          break;
        }
        if (r.solved()) b.finish = r.path;
        if (++look == std::size(kTipLooks)) phase = Phase::Deep;
        return;
      case Phase::Deep:
        if (r.status == Solution::Status::Longer) r = proved(b);
        break;
    }
    b.result = std::move(r);
    ++at;
    phase = Phase::Plain;
    look = 0;
  }

  // Nothing is shorter than the branch's best finish: that one is a fewest-swipe finish.
  static Solution proved(const Branch& b) {
    Solution r;
    r.status = Solution::Status::Solved;
    r.moves = r.lowerBound = static_cast<int>(b.finish.size());
    r.path = b.finish;
    return r;
  }
};

TipSearch::TipSearch(const Layout& layout, int x, int z, const Tiles& paintedIn, const TipGuide* guide,
                     TipBudget budget) {
  done_ = true;
  if (!layout.inside(x, z) || layout.width * layout.height > kMaxCells) return;
  if (guide)
    if (const auto known = guide->at(layout, x, z, paintedIn)) {
      tip_.kind = MoveTip::Kind::Fewest;
      tip_.move = known->first;
      tip_.swipesLeft = known->second;
      return;
    }
  auto w = std::make_unique<Work>();
  w->layout = layout;
  w->x = x, w->z = z;
  w->painted = paintedIn;
  w->onFixture = layout.isBlocked(x, z);
  w->budget = budget;
  if (!w->onFixture) w->painted.set(u(layout.index(x, z)));
  if (needed(layout, w->painted).none()) {
    tip_.kind = MoveTip::Kind::Finished;
    tip_.swipesLeft = 0;
    return;
  }
  if (!w->onFixture) {
    w->branches.push_back({std::nullopt, x, z, w->painted, {}});
  } else {
    // Off a fixture every first slide is a different wall to finish; the shortest total wins.
    for (Move m : kMoves) {
      const std::vector<int> cells = slideCells(layout, x, z, m);
      if (cells.empty()) continue;
      Tiles after = w->painted;
      for (int i : cells) after.set(u(i));
      w->branches.push_back({m, cells.back() % layout.width, cells.back() / layout.width, after, {}});
    }
  }
  work_ = std::move(w);
  done_ = false;
}

TipSearch::~TipSearch() = default;
TipSearch::TipSearch(TipSearch&&) noexcept = default;
TipSearch& TipSearch::operator=(TipSearch&&) noexcept = default;

bool TipSearch::think(std::size_t steps) {
  const bool inSlices = steps != static_cast<std::size_t>(-1);  // not all at once
  while (!done_) {
    Work& w = *work_;
    // What the last search held goes first, over as many slices as it takes.
    if (w.spent) {
      if (!w.spent->release(steps)) return false;
      w.spent.reset();
    }
    if (w.at == w.branches.size()) break;
    if (!w.search) w.begin();
    if (!w.search->step(steps)) return false;
    Solution r = w.search->result();
    w.spent = std::move(w.search);
    w.search.reset();
    const std::size_t stored = r.states;
    tip_.states += r.states;
    w.settle(std::move(r));
    // A slice that finished one search leaves the next to the next slice, and the freeing of
    // many states too: how much of its work that one took is not known.
    if (inSlices && (w.at < w.branches.size() || stored > steps / 4)) return false;
  }
  if (done_) return true;
  done_ = true;
  const Work& w = *work_;
  bool unknown = false;
  for (const Work::Branch& b : w.branches) {
    const Solution& s = b.result;
    if (s.solved() && (b.first || !s.path.empty())) {
      const int total = s.moves + (b.first ? 1 : 0);
      if (tip_.kind != MoveTip::Kind::Fewest || total < tip_.swipesLeft) {
        tip_.kind = MoveTip::Kind::Fewest;
        tip_.swipesLeft = total;
        solution_.clear();
        if (b.first) solution_.push_back(*b.first);
        solution_.insert(solution_.end(), s.path.begin(), s.path.end());
        tip_.move = solution_.front();
      }
    } else if (s.status != Solution::Status::Unsolvable && !s.solved()) {
      unknown = true;
    }
  }
  if (tip_.kind == MoveTip::Kind::Fewest && !unknown) {
    work_.reset();
    return true;
  }
  // An unsettled first slide might have been shorter: then the best found only finishes.
  if (tip_.kind == MoveTip::Kind::Fewest) {
    tip_.kind = MoveTip::Kind::Finishing;
    tip_.swipesLeft = -1;
    solution_.clear();
  } else if (unknown) {
    // The shortest finish the quick looks found, or a move that keeps the wall finishable.
    const Work::Branch* shortest = nullptr;
    for (const Work::Branch& b : w.branches)
      if (!b.finish.empty() && (!shortest || b.finish.size() < shortest->finish.size())) shortest = &b;
    if (shortest) {
      tip_.kind = MoveTip::Kind::Finishing;
      tip_.move = shortest->first ? *shortest->first : shortest->finish.front();
    } else if (const auto m = finishingMove(w.layout, w.x, w.z, w.painted)) {
      tip_.kind = MoveTip::Kind::Finishing;
      tip_.move = m;
    }
  }
  work_.reset();
  return true;
}

MoveTip moveTip(const Layout& layout, int x, int z, const Tiles& painted, std::size_t maxStates,
                TipGuide* guide) {
  return moveTip(layout, x, z, painted, TipBudget{maxStates, 0}, guide);
}

MoveTip moveTip(const Layout& layout, int x, int z, const Tiles& painted, TipBudget budget, TipGuide* guide) {
  TipSearch search(layout, x, z, painted, guide, budget);
  search.think(static_cast<std::size_t>(-1));
  if (guide && !search.solution().empty()) guide->follow(layout, x, z, painted, search.solution());
  return search.tip();
}

}  // namespace puzzle
