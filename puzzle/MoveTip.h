#pragma once
// The move tip: the next swipe of a fewest-swipe way to finish the wall from where the painter
// stands and what is painted. The painter may stand on a blocked cell (a start on a fixture): then
// each first slide is tried and the best one kept. A plain search first; when it hits its bound,
// quick looks for a short finish (weighted searches), then one with exact bounds for a few goals
// (much stronger on the hardest walls) for a finish shorter than the best, with a larger bound.
// When nothing shorter is found the best finish is a fewest-swipe one. When that last bound is
// hit too, the tip is not yet proven: the first move of the best finish the looks found, or else
// a move after which every tile left can still be painted. TipSearch works it out over frames; moveTip at
// once.
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "puzzle/Layout.h"
#include "puzzle/StopGraph.h"

namespace puzzle {

struct MoveTip {
  enum class Kind {
    Fewest,     // the move starts a fewest-swipe finish; swipesLeft counts it
    Finishing,  // the search hit its bound: the move still leads to a finished wall
    Finished,   // nothing is left to paint
    None,       // no move finishes the wall
  };
  Kind kind = Kind::None;
  std::optional<Move> move;
  int swipesLeft = -1;     // with Fewest: the fewest swipes that finish the wall, this one included
  std::size_t states = 0;  // states the searches stored, for the benchmark
};

// States one tip may store: over twice the most any position of the catalogue's largest walls
// was measured to need (some 96,000, the start of 12x8/14), so that every catalogue tip is a
// fewest-swipe one; the fallback is for walls harder than those. Its time is in
// bench/TipBench.cpp.
inline constexpr std::size_t kTipStates = 250000;
// States the second search, with exact bounds, may store when the first did not settle: some
// 150 MB at most, and on random 12x12 walls of 50 to 70 stops it settles most (bench/TipBench.cpp).
inline constexpr std::size_t kTipDeepStates = 2'000'000;

// Search steps the game's tip and hand take a frame: a few milliseconds at most on this machine
// (bench/TipBench.cpp), fewer than the editor's verdict takes as a step with exact bounds costs
// more.
inline constexpr std::size_t kTipStepsPerFrame = 4000;

// The quick looks for a short finish, between the plain search and the one with exact bounds:
// each a weighted search (weight in eighths, Options::weight) for a finish shorter than the best
// so far, with `shares` times TipBudget::aheadStates states. On random 12x12 walls the first is
// quick and its finish mostly one to six swipes longer than the fewest; the second mostly finds
// the fewest. A look that finds nothing shorter has proved the best finish a fewest-swipe one.
struct TipLook {
  int weight;
  std::size_t shares;
};
inline constexpr TipLook kTipLooks[] = {{10, 1}, {9, 4}};
inline constexpr std::size_t kTipAheadStates = 300000;

struct TipBudget {
  std::size_t quickStates = kTipStates;       // the plain search
  std::size_t deepStates = 0;                 // the search with exact bounds after it; 0: none
  std::size_t aheadStates = kTipAheadStates;  // the quick looks before that one (kTipLooks); 0: none
};

// A fewest-swipe solution being followed: every position along it has its tip at once, as what
// is left of a shortest solution is a shortest solution from there. Seeded from a stored
// solution of the wall, or by the last search that found one.
class TipGuide {
 public:
  // The solution from the painter at (x, z) with those tiles painted.
  void follow(const Layout& layout, int x, int z, const Tiles& painted, const std::vector<Move>& path);
  void clear();
  bool empty() const { return moves_.empty(); }
  // The next move and the swipes left, this one included, when the position lies on the solution.
  std::optional<std::pair<Move, int>> at(const Layout& layout, int x, int z, const Tiles& painted) const;

 private:
  struct Step {
    int cell = -1;
    Tiles painted;
  };
  std::vector<Step> steps_;  // the position before each move
  std::vector<Move> moves_;
};

// The tip worked out a slice at a time, for a caller that must answer within a frame.
// painted: cell indices (z * width + x) already painted; the painter's own cell counts as painted.
// The layout's start is ignored: the painter is at (x, z). With a guide, a position on its
// solution is answered at once from it.
class TipSearch {
 public:
  TipSearch(const Layout& layout, int x, int z, const Tiles& painted, const TipGuide* guide = nullptr,
            TipBudget budget = {});
  ~TipSearch();
  TipSearch(TipSearch&&) noexcept;
  TipSearch& operator=(TipSearch&&) noexcept;

  // Runs up to so many more search steps (as FewestSwipesSearch::step counts them); true once
  // the tip is known.
  bool think(std::size_t steps);
  bool done() const { return done_; }
  // Final once done.
  const MoveTip& tip() const { return tip_; }
  // With a Fewest tip found by a search: that search's whole finish from this position, the tip's
  // move first, for a guide to follow (empty when the tip came from a guide).
  const std::vector<Move>& solution() const { return solution_; }

 private:
  struct Work;
  std::unique_ptr<Work> work_;
  MoveTip tip_;
  std::vector<Move> solution_;
  bool done_ = false;
};

// The tip at once: quick bounded by maxStates, no second search (see nextMove for the game's).
// With a guide, a position on its solution is answered from it, and a search that finds a
// solution becomes the guide's.
MoveTip moveTip(const Layout& layout, int x, int z, const Tiles& painted, std::size_t maxStates = kTipStates,
                TipGuide* guide = nullptr);
// The same with both searches' bounds given.
MoveTip moveTip(const Layout& layout, int x, int z, const Tiles& painted, TipBudget budget,
                TipGuide* guide = nullptr);

}  // namespace puzzle
