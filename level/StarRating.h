#pragma once
// Stars for a finished level, from the swipes on each wall against its par: three when every wall
// was painted in its par, two when the level's swipes are at most its par plus a quarter (rounded
// up), one otherwise. A level with a skipped wall gets one star at most.
#include <optional>
#include <vector>

namespace level {

struct WallScore {
  int swipes = 0;          // swipes that moved the painter
  std::optional<int> par;  // empty when the wall has none
  bool skipped = false;    // painted by the skip-wall reward
};

// The level's par: the sum of its walls' pars; empty when a wall has none.
std::optional<int> levelPar(const std::vector<WallScore>& walls);
// The par plus a quarter of it, rounded up: the most swipes two stars allow.
int twoStarSwipes(int par);
// 1 to 3; empty when there are no walls, or when no wall was skipped and one has no par (the
// level cannot be judged then).
std::optional<int> levelStars(const std::vector<WallScore>& walls);

}  // namespace level

namespace level {

// What playing the level again would take to earn one star more than this result.
struct NextStar {
  int stars = 0;                    // the star aimed at; 0 when three were earned
  std::optional<int> atMostSwipes;  // two stars: the level's swipes may be at most this
  bool everyWallInPar = false;      // three stars: each wall in its own par
  bool withoutSkip = false;         // a wall was skipped: no more than one star with a skip
};
// Empty when the level cannot be judged (see levelStars).
std::optional<NextStar> nextStar(const std::vector<WallScore>& walls);

}  // namespace level
