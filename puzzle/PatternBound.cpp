#include "puzzle/PatternBound.h"

#include <algorithm>
#include <utility>

namespace puzzle {
namespace {
std::size_t u(int i) { return static_cast<std::size_t>(i); }
}  // namespace

PatternBound::PatternBound(const std::vector<std::array<int, 4>>& to,
                           const std::vector<std::vector<int>>& paints, std::vector<int> goals)
    : goals_(std::move(goals)), stops_(static_cast<int>(to.size())) {
  if (goals_.size() > u(kMostGoals)) goals_.resize(u(kMostGoals));
  const int k = static_cast<int>(goals_.size());
  for (int v = 0; v < stops_; ++v)
    for (int slot = 0; slot < 4; ++slot) {
      const int w = to[u(v)][u(slot)];
      if (w < 0) continue;
      Edge e{v, w, 0};
      if (u(v * 4 + slot) < paints.size())
        for (int c : paints[u(v * 4 + slot)])
          for (int j = 0; j < k; ++j)
            if (goals_[u(j)] == c) e.bits |= std::uint32_t{1} << j;
      edges_.push_back(e);
    }
  const std::uint32_t full = (std::uint32_t{1} << k) - 1;
  swipes_.assign((std::size_t{full} + 1) * u(stops_), kFar);
  std::fill_n(swipes_.begin() + static_cast<std::ptrdiff_t>(std::size_t{full} * u(stops_)), stops_,
              std::uint8_t{0});
  left_ = full;
}

bool PatternBound::build(std::size_t& work) {
  // Supersets first: a pattern's answers lean on those of the patterns one slide further on, and
  // on each other through the slides that paint none of its goals.
  for (; left_ > 0 && work > 0; --work) {
    const std::uint32_t mask = --left_;
    std::uint8_t* row = swipes_.data() + std::size_t{mask} * u(stops_);
    for (const Edge& e : edges_) {
      const std::uint32_t next = mask | e.bits;
      if (next == mask) continue;
      const int d = swipes_[std::size_t{next} * u(stops_) + u(e.to)];
      if (d + 1 < row[e.from]) row[e.from] = static_cast<std::uint8_t>(d + 1);
    }
    // Then along the slides that paint none of them, until nothing shortens.
    for (bool changed = true; changed;) {
      changed = false;
      for (const Edge& e : edges_) {
        if ((e.bits & ~mask) != 0 || row[e.to] == kFar) continue;
        if (row[e.to] + 1 < row[e.from])
          row[e.from] = static_cast<std::uint8_t>(row[e.to] + 1), changed = true;
      }
    }
  }
  return left_ == 0;
}

}  // namespace puzzle
