/*
 * Judges a level from its walls alone; nextStar builds on levelStars and aims one star higher.
 */
#include "level/StarRating.h"

namespace level {

std::optional<int> levelPar(const std::vector<WallScore>& walls) {
  int sum = 0;
  for (const WallScore& w : walls) {
    if (!w.par) return std::nullopt;
    sum += *w.par;
  }
  return sum;
}

// Adding 3 rounds the quarter up: par 7 gives 7 + 10 / 4 = 9.
int twoStarSwipes(int par) { return par + (par + 3) / 4; }

std::optional<int> levelStars(const std::vector<WallScore>& walls) {
  if (walls.empty()) return std::nullopt;
  // Checked before the par, so a skip gives one star even without pars.
  for (const WallScore& w : walls)
    if (w.skipped) return 1;
  const std::optional<int> par = levelPar(walls);
  if (!par) return std::nullopt;
  bool allAtPar = true;
  int swipes = 0;
  for (const WallScore& w : walls) {
    swipes += w.swipes;
    // Pars 3 and 5 with swipes 4 and 2 total under par, yet earn two stars.
    allAtPar = allAtPar && w.swipes <= *w.par;
  }
  if (allAtPar) return 3;
  return swipes <= twoStarSwipes(*par) ? 2 : 1;
}

}  // namespace level

namespace level {

std::optional<NextStar> nextStar(const std::vector<WallScore>& walls) {
  const std::optional<int> stars = levelStars(walls);
  if (!stars) return std::nullopt;
  NextStar next;
  if (*stars >= 3) return next;
  next.stars = *stars + 1;
  for (const WallScore& w : walls) next.withoutSkip = next.withoutSkip || w.skipped;
  // A level with a skip may still lack a par; atMostSwipes then stays empty.
  const std::optional<int> par = levelPar(walls);
  if (next.stars == 3) {
    next.everyWallInPar = true;
  } else if (par) {
    next.atMostSwipes = twoStarSwipes(*par);
  }
  return next;
}

}  // namespace level
