#pragma once
// A lower bound on the swipes that finish a wall, exact for a few of its goals: for every stop
// and every choice of which of those goals are painted already, the fewest swipes that paint the
// rest of them. Any finish paints those goals too, so it takes at least as many swipes; unlike a
// bound read off distances alone it counts every detour the walk between them needs. Worked out
// a slice at a time, so a caller that answers within a frame can spread it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace puzzle {

class PatternBound {
 public:
  static constexpr std::uint8_t kFar = 255;  // those goals can no longer all be painted
  static constexpr int kMostGoals = 16;      // the work grows as stops * 2^goals

  // to: per stop and slot, the landing stop or -1; paints: per stop * 4 + slot, the goals the
  // slide paints. Nothing is worked out yet.
  PatternBound(const std::vector<std::array<int, 4>>& to, const std::vector<std::vector<int>>& paints,
               std::vector<int> goals);

  // Works out up to `work` more patterns (one per unit), taking them off work; true once all are.
  bool build(std::size_t& work);
  bool built() const { return left_ == 0; }

  // What its table takes.
  std::size_t bytes() const { return swipes_.capacity(); }

  // The goal behind each bit of a pattern.
  const std::vector<int>& goals() const { return goals_; }
  // Fewest swipes from the stop to paint the goals not in `painted` (bits as in goals()); kFar
  // when they cannot all be painted from there.
  int at(int stop, std::uint32_t painted) const {
    return swipes_[static_cast<std::size_t>(painted) * static_cast<std::size_t>(stops_) +
                   static_cast<std::size_t>(stop)];
  }

 private:
  struct Edge {
    int from, to;
    std::uint32_t bits;  // the pattern's goals the slide paints
  };
  std::vector<int> goals_;
  int stops_ = 0;
  std::vector<Edge> edges_;
  std::vector<std::uint8_t> swipes_;  // per pattern * stops + stop
  std::uint32_t left_ = 0;            // patterns below this one are still to be worked out
};

}  // namespace puzzle
