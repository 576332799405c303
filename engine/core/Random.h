#pragma once
// The shared seedable random generator. The draw is our own (xoshiro128**), and so are the
// range mappings, so a seed gives the same sequence on every compiler and in the browser;
// standard distributions differ between standard libraries.
#include <array>
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
  void setSeed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }

  std::uint32_t next();
  // Integer in [minInclusive, maxExclusive); a range that is empty gives minInclusive.
  int range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive]; both ends can come up.
  float range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  float value() { return range(0.f, 1.f); }

 private:
  std::uint64_t seed_ = 1;
  std::array<std::uint32_t, 4> s_{};
};

}  // namespace engine
