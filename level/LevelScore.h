#pragma once
// The swipes of the level being played, wall by wall, beside each wall's par: what the HUD's
// counter shows and what the stars are given for.
#include <optional>
#include <vector>

#include "level/StarRating.h"

namespace level {

class LevelScore {
 public:
  // A new level: one entry per wall, in the order they are played.
  void begin(const std::vector<std::optional<int>>& pars);
  // The wall now played; out of range leaves the current wall as it is.
  void setCurrentWall(int index);
  // A swipe that moved the painter on the current wall. Failed moves are never counted.
  void swiped();
  // A swipe taken back on the current wall (never below none).
  void unswiped();
  // The current wall started again: no swipes on it. A skipped wall stays skipped.
  void restartedCurrent();
  // The current wall was painted by the skip-wall reward.
  void skippedCurrent();

  int currentWall() const { return current_; }
  int wallSwipes() const;
  std::optional<int> wallPar() const;
  int levelSwipes() const;
  std::optional<int> levelPar() const { return level::levelPar(walls_); }
  std::optional<int> stars() const { return levelStars(walls_); }
  const std::vector<WallScore>& walls() const { return walls_; }

 private:
  WallScore* current();
  const WallScore* current() const;
  std::vector<WallScore> walls_;
  int current_ = 0;
};

}  // namespace level
