#pragma once
// Fewest swipes: A* over (stop, painted goals) states.
//
// Tiles covered by exactly the same slides are always painted together, and a tile whose slides
// include all the slides of another is painted whenever that other one is; so the goals are the
// tiles with a smallest set of slides, one bit each in a state. The estimate of the swipes still
// needed is the largest of
//  - for each unpainted goal, 1 + the fewest swipes from here to a stop where a slide painting it
//    starts;
//  - for a greedy set of unpainted goals no one slide can paint two of: the distance to the first
//    plus, for each of the others, the fewest swipes from painting any other one of the set to
//    painting it (and the same with the swipes that follow each one);
//  - the unpainted goals divided by the most goals one slide can paint, rounded up;
//  - with Options::patterns, the exact fewest swipes that paint a few chosen goals.
// None of them overestimates, so the first solution found is a shortest one. A swipe that paints
// no new goal is only tried when it brings the painter closer to a slide that would.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "puzzle/StopGraph.h"

namespace puzzle {

struct Options {
  // Most distinct states one search may store before it gives up and answers Unknown. A state
  // costs some 50 to 70 bytes, so the default allows up to about 70 MB; the game passes less.
  std::size_t maxStates = 1'000'000;
  // Whether analyse() searches again after each possible first move to rate the difficulty.
  bool rateFirstMoves = true;
  // Exact bounds for a few goals each (puzzle/PatternBound.h): far fewer states on the hardest
  // walls, for some tens of milliseconds of work first (spread over the search's steps), so only
  // the searches the plain estimate does not settle soon ask for them.
  int patterns = 0;
  int patternGoals = 16;  // at most 16
  // In eighths: the search orders states by swipes made + weight / 8 * the estimate. Above 8 it
  // settles far sooner, but its solution may be longer than the fewest (lowerBound says 0 then).
  int weight = 8;
};

struct Solution {
  // Longer: no solution within the given most moves (there may be a longer one).
  enum class Status : std::uint8_t { Solved, Unsolvable, Unknown, Longer };
  Status status = Status::Unknown;
  int moves = -1;          // when Solved
  std::vector<Move> path;  // when Solved: a shortest move sequence
  std::size_t states = 0;  // states stored
  int lowerBound = 0;      // no solution is shorter (equals moves when Solved)

  bool solved() const { return status == Status::Solved; }
};

// From the start with only the start cell painted.
Solution fewestSwipes(const StopGraph& graph, const Options& options = {});
// From any stop with the given tiles painted (tiles outside the free ones are ignored). With
// maxMoves >= 0 only solutions of at most that many moves are looked for (Longer when there is
// none): enough to tell whether a move still allows a given total.
Solution fewestSwipesFrom(const StopGraph& graph, int stop, const Tiles& painted, const Options& options = {},
                          int maxMoves = -1);

struct SearchRun;

// The same search run a slice at a time, for a caller that must answer within a frame: each step
// expands at most so many more states, and the answer is the one the whole search gives. What
// the search needs of the graph is copied when it is made, so the graph may go.
class FewestSwipesSearch {
 public:
  explicit FewestSwipesSearch(const StopGraph& graph, const Options& options = {});  // from the start
  FewestSwipesSearch(const StopGraph& graph, int stop, const Tiles& painted, const Options& options = {},
                     int maxMoves = -1);
  ~FewestSwipesSearch();
  FewestSwipesSearch(FewestSwipesSearch&&) noexcept;
  FewestSwipesSearch& operator=(FewestSwipesSearch&&) noexcept;

  // True once the answer is known.
  bool step(std::size_t expansions);
  bool done() const { return done_; }
  // From now on a finished search keeps its memory until release() lets it go a slice at a time
  // (or the search goes): millions of states take longer than a frame to free.
  void releaseInSlices() { releaseInSlices_ = true; }
  // Lets go of what a finished search still holds, taking the units it cost off work (a unit takes
  // about as long as a step's expansion); true once it holds nothing.
  bool release(std::size_t& work);
  // Final once done.
  const Solution& result() const { return result_; }

 private:
  void prepare(const StopGraph& graph, int stop, const Tiles& painted, const Options& options, int maxMoves);
  std::unique_ptr<SearchRun> run_;
  Solution result_;
  bool done_ = false;
  bool releaseInSlices_ = false;
};

}  // namespace puzzle
