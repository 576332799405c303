/*
 * Turns a 64-bit seed into repeatable streams of 32-bit or 64-bit draws and maps those draws onto
 * ranges. Both generators fill their state through splitmix, and each draw then scrambles that
 * state in place. A value therefore depends on the seed and on how many draws came before it, so
 * adding or reordering one draw shifts all that follow.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
std::uint64_t rotl64(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::setSeed(std::uint64_t seed) {
  seed_ = seed;
  std::uint64_t x = seed;
  for (int i = 0; i < 4; i += 2) {
    std::uint64_t v = splitmix(x);
    s_[i] = static_cast<std::uint32_t>(v);
    s_[i + 1] = static_cast<std::uint32_t>(v >> 32);
  }
  // From an all-zero state the xors, shifts and rotations in next() would give zero forever.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Random::next() {
  const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, since the distance between two ints can overflow an int.
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  // For a span of 10 the limit is 4294967290: the top six draws are thrown back, so one call may
  // use several draws.
  std::uint64_t r;
  do {
    r = next();
  } while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float Random::range(float minInclusive, float maxInclusive) {
  // 24 bits fit a float exactly, and dividing by the largest such value lets u reach 1.
  const float u = static_cast<float>(next() >> 8) / static_cast<float>((1u << 24) - 1);
  const float v = minInclusive + (maxInclusive - minInclusive) * u;
  // Rounding must not step outside the range.
  if (minInclusive <= maxInclusive)
    return v < minInclusive ? minInclusive : (v > maxInclusive ? maxInclusive : v);
  return v;
}

Random64::Random64(std::uint64_t seed) {
  for (auto& s : s_) s = splitmix(seed);
}

std::uint64_t Random64::next() {
  const std::uint64_t result = rotl64(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl64(s_[3], 45);
  return result;
}

int Random64::below(int n) {
  if (n <= 1) return 0;
  const auto bound = static_cast<std::uint64_t>(n);
  // The unsigned wrap gives 2^64 mod n; for n = 10 that is 6, so draws 0 to 5 are rejected.
  const std::uint64_t threshold = (0 - bound) % bound;
  std::uint64_t v = next();
  while (v < threshold) v = next();
  return static_cast<int>(v % bound);
}

std::uint64_t Random64::mix(std::uint64_t seed, std::uint64_t a, std::uint64_t b, std::uint64_t c) {
  std::uint64_t x = seed;
  std::uint64_t h = splitmix(x);
  for (std::uint64_t v : {a, b, c}) {
    // Each key is folded into the hash so far, so the order of a, b and c matters.
    x = h ^ v;
    h = splitmix(x);
  }
  return h;
}

}  // namespace engine
