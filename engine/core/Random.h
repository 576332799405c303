#pragma once
// The seedable random generators: the game's (Random, xoshiro128**) and the content tools'
// (Random64, xoshiro256**). The draws are our own, and so are the range mappings, so a seed gives
// the same sequence on every compiler and in the browser; standard distributions differ between
// standard libraries.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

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

// The content tools' generator: xoshiro256**, 64-bit draws, seeded through the same splitmix as
// Random. The wall catalogue is generated with it, so its sequence is the catalogue's: a change
// here changes every generated wall.
class Random64 {
 public:
  explicit Random64(std::uint64_t seed);
  std::uint64_t next();
  // 0 .. n-1, without the bias of a plain modulo; 0 when n <= 1.
  int below(int n);
  // lo .. hi, both ends included; lo when hi <= lo.
  int between(int lo, int hi) { return hi <= lo ? lo : lo + below(hi - lo + 1); }
  bool chance(int percent) { return below(100) < percent; }
  template <class T>
  void shuffle(std::vector<T>& v) {
    for (std::size_t i = v.size(); i > 1; --i)
      std::swap(v[i - 1], v[static_cast<std::size_t>(below(static_cast<int>(i)))]);
  }
  // A seed of its own for each key (a catalogue folder, say), so adding a key never changes
  // another's stream.
  static std::uint64_t mix(std::uint64_t seed, std::uint64_t a, std::uint64_t b = 0, std::uint64_t c = 0);

 private:
  std::array<std::uint64_t, 4> s_{};
};

}  // namespace engine
