/*
 * Keeps a swipe tally per wall and sends each change to the one at current_; before begin, or with
 * no walls, current() is null, so changes do nothing and wallSwipes reads 0.
 */
#include "level/LevelScore.h"

namespace level {

void LevelScore::begin(const std::vector<std::optional<int>>& pars) {
  walls_.clear();
  for (const auto& p : pars) walls_.push_back(WallScore{0, p, false});
  current_ = 0;
}

void LevelScore::setCurrentWall(int index) {
  if (index >= 0 && index < static_cast<int>(walls_.size())) current_ = index;
}

WallScore* LevelScore::current() {
  // Testing the upper bound is enough, as current_ starts at 0 and setCurrentWall refuses negative
  // indexes.
  return current_ < static_cast<int>(walls_.size()) ? &walls_[static_cast<std::size_t>(current_)] : nullptr;
}
const WallScore* LevelScore::current() const {
  return current_ < static_cast<int>(walls_.size()) ? &walls_[static_cast<std::size_t>(current_)] : nullptr;
}

void LevelScore::swiped() {
  if (WallScore* w = current()) ++w->swipes;
}

void LevelScore::unswiped() {
  if (WallScore* w = current(); w && w->swipes > 0) --w->swipes;
}

void LevelScore::restartedCurrent() {
  // levelSwipes sums the walls afresh, so it drops by these swipes too.
  if (WallScore* w = current()) w->swipes = 0;
}

void LevelScore::skippedCurrent() {
  if (WallScore* w = current()) w->skipped = true;
}

int LevelScore::wallSwipes() const {
  const WallScore* w = current();
  return w ? w->swipes : 0;
}

std::optional<int> LevelScore::wallPar() const {
  const WallScore* w = current();
  return w ? w->par : std::nullopt;
}

int LevelScore::levelSwipes() const {
  int sum = 0;
  for (const WallScore& w : walls_) sum += w.swipes;
  return sum;
}

}  // namespace level
