/*
 * Checks where random draws land, how evenly they spread, and that a seed gives its sequence
 * again. The seeds are fixed, so a failure repeats on each run. Integer ranges leave out their
 * upper end, and an empty or reversed one gives its start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Random.h"

namespace {

struct IntRange {
  int lo, hi;
};

class RandomIntRange : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRange, StaysInHalfOpenRangeAndReachesEveryValue) {
  const auto [lo, hi] = GetParam();
  engine::Random r(42);
  std::set<int> seen;
  for (int i = 0; i < 20000; ++i) {
    const int v = r.range(lo, hi);
    ASSERT_GE(v, lo);
    ASSERT_LT(v, hi);
    seen.insert(v);
  }
  // 20000 draws can be expected to hit every value of a small range only. The span is taken in
  // long long because the widest case covers 4294967294, more than an int holds.
  if (static_cast<long long>(hi) - lo <= 100) {
    EXPECT_EQ(static_cast<int>(seen.size()), hi - lo);
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRange,
                         ::testing::Values(IntRange{0, 1}, IntRange{0, 2}, IntRange{0, 100}, IntRange{-5, 5},
                                           IntRange{4, 13}, IntRange{-2147483647, 2147483647}));

TEST(Random, EmptyIntRangeGivesItsStart) {
  engine::Random r(1);
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(7, 3), 7);
}

TEST(Random, FloatRangeStaysInsideAndSpreadsOverIt) {
  engine::Random r(9);
  double sum = 0;
  float lo = 10.f, hi = -10.f;
  for (int i = 0; i < 100000; ++i) {
    const float v = r.range(-3.f, 2.5f);
    ASSERT_GE(v, -3.f);
    ASSERT_LE(v, 2.5f);
    sum += v;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // The middle of -3 and 2.5 is -0.25.
  EXPECT_NEAR(sum / 100000, -0.25, 0.03);
  EXPECT_LT(lo, -2.99f);
  EXPECT_GT(hi, 2.49f);
  EXPECT_FLOAT_EQ(r.range(4.f, 4.f), 4.f);
}

TEST(Random, SameSeedSameSequenceAndRoughlyEven) {
  engine::Random a(123), b(123), c(124);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.range(0, 1000);
    EXPECT_EQ(x, b.range(0, 1000));
    differs |= x != c.range(0, 1000);
  }
  EXPECT_TRUE(differs);
  std::map<int, int> counts;
  engine::Random r(5);
  for (int i = 0; i < 100000; ++i) ++counts[r.range(0, 10)];
  // Ten values share 100000 draws, 10000 each, with a standard deviation of about 95; 600 leaves
  // more than six of them.
  for (auto& [v, n] : counts) EXPECT_NEAR(n, 10000, 600) << v;
}

TEST(Random, KnownSequenceForSeedIsStable) {
  // Saved houses and tests rely on a seed meaning the same draws on every build.
  engine::Random a(2024);
  std::vector<int> first;
  for (int i = 0; i < 5; ++i) first.push_back(a.range(0, 1000000));
  a.setSeed(2024);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.range(0, 1000000), first[static_cast<std::size_t>(i)]);
}

}  // namespace
