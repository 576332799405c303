// A drawn wall with corners anywhere an int reaches: checked, drawn and looked up without a sum
// that wraps.
#include <gtest/gtest.h>

#include <limits>

#include "puzzle/WallDraft.h"

namespace {

using puzzle::Piece;
using puzzle::WallDraft;

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(WallDraft, FixturesAtTheIntLimitsReachOffTheWall) {
  struct Case {
    Piece piece;
    std::string message;
  };
  const Case cases[] = {
      {{10, kMax, 0}, "fixture 1 (Window_1x1) at (2147483647, 0) reaches off the wall"},
      {{13, kMax - 1, 0}, "fixture 1 (Window_2x2) at (2147483646, 0) reaches off the wall"},
      {{11, 0, kMax}, "fixture 1 (Window_1x2) at (0, 2147483647) reaches off the wall"},
      {{10, kMin, kMin}, "fixture 1 (Window_1x1) at (-2147483648, -2147483648) reaches off the wall"},
  };
  for (const Case& c : cases) {
    const WallDraft d{5, 5, 0, 0, {c.piece}};
    EXPECT_EQ(puzzle::draftProblem(d), c.message);
    // Drawn as a layout, a fixture far off the wall blocks nothing on it.
    const auto rows = d.layout().rows();
    EXPECT_EQ(rows.back(), "S....");
    for (int z = 0; z < 5; ++z)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(d.pieceAt(x, z), -1);
  }
  const Piece far{10, kMax, kMax};
  EXPECT_TRUE(far.covers(kMax, kMax));
  EXPECT_FALSE(far.covers(kMin, kMin));
  EXPECT_FALSE(far.fits(kMax, kMax));
  EXPECT_TRUE((Piece{13, 3, 3}.fits(5, 5)));
  EXPECT_FALSE((Piece{13, 4, 3}.fits(5, 5)));
}

}  // namespace
