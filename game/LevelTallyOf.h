#pragma once
// The level-complete tally of a finished level's wall scores; empty when it cannot be judged.
#include <optional>
#include <vector>

#include "level/StarRating.h"
#include "ui/Ky_LevelTally.h"

inline std::optional<LevelTally> levelTallyOf(const std::vector<level::WallScore>& walls) {
  const std::optional<level::NextStar> next = level::nextStar(walls);
  if (!next) return std::nullopt;
  LevelTally t;
  for (const level::WallScore& w : walls) t.swipes += w.swipes;
  t.par = level::levelPar(walls);
  t.nextStar = next->stars;
  t.atMostSwipes = next->atMostSwipes;
  t.everyWallInPar = next->everyWallInPar;
  t.withoutSkip = next->withoutSkip;
  return t;
}
