// A wall's state moves the painter as the simulator does, and paints only free cells.
#include <gtest/gtest.h>

#include <random>

#include "puzzle/Sim.h"
#include "puzzle/WallState.h"

namespace {

using puzzle::Layout;
using puzzle::Move;
using puzzle::WallState;

TEST(WallState, PlaysEveryMoveAsTheSimulatorDoes) {
  const std::vector<std::vector<std::string>> walls = {
      {"S..#", "..#.", "....", "#..."}, {"....#", ".#...", "...#.", "S...."}, {"S"}, {"#S#"}};
  // The fixed seed plays the same moves on every run. One generator serves the walls in turn, so
  // adding a wall or changing the 60 swipes shifts the moves of those after it.
  std::mt19937 random(7);
  for (const auto& rows : walls) {
    const auto layout = Layout::parse(rows);
    ASSERT_TRUE(layout);
    puzzle::Sim sim(*layout);
    WallState state(*layout);
    // A new WallState has nothing painted, not even the start, while the simulator already counts
    // that cell; without this the first comparison of counts would be one short.
    state.paint(layout->startX, layout->startZ);  // the painter's cell, as it shows
    for (int i = 0; i < 60; ++i) {
      const Move m = puzzle::kMoves[random() % 4];
      // Asked before apply, because the cells are those of a slide from where the painter stands
      // now. A blocked swipe gives an empty list, which is not compared with lastSlide.
      const std::vector<int> cells = state.slide(m);
      EXPECT_EQ(state.apply(m), sim.apply(m));
      if (!cells.empty()) {
        EXPECT_EQ(cells, sim.lastSlide());
      }
      ASSERT_EQ(state.x(), sim.x());
      ASSERT_EQ(state.z(), sim.z());
      ASSERT_EQ(state.paintedCount(), sim.paintedCount());
      for (int z = 0; z < layout->height; ++z)
        for (int x = 0; x < layout->width; ++x) ASSERT_EQ(state.isPainted(x, z), sim.isPainted(x, z));
    }
    EXPECT_EQ(state.unpaintedCount(), sim.freeCount() - sim.paintedCount());
  }
}

TEST(WallState, PaintsFreeCellsOnceAndNothingElse) {
  const auto layout = Layout::parse({"S.#"});
  WallState state(*layout);
  EXPECT_EQ(state.freeCount(), 2);
  EXPECT_EQ(state.unpaintedCount(), 2);
  EXPECT_TRUE(state.paint(1, 0));
  EXPECT_FALSE(state.paint(1, 0)) << "a painted cell is painted once";
  EXPECT_FALSE(state.paint(2, 0)) << "a blocked cell is never painted";
  EXPECT_FALSE(state.paint(5, 0));
  EXPECT_FALSE(state.paint(-1, 0));
  // The cell still left is the start, which is free but stays unpainted until something paints it.
  EXPECT_EQ(state.unpaintedCount(), 1);
  EXPECT_TRUE(state.paintedTiles().test(1));
  EXPECT_FALSE(state.paintedTiles().test(2));
}

TEST(WallState, WithoutPainterNothingSlides) {
  const auto layout = Layout::parse({"S.."});
  WallState state(*layout, /*noPainter=*/true);
  EXPECT_FALSE(state.hasPainter());
  EXPECT_TRUE(state.slide(Move::Right).empty());
  EXPECT_FALSE(state.apply(Move::Right));
  EXPECT_EQ(state.paintedCount(), 0);
}

TEST(WallState, ACopyIsAPositionToComeBackTo) {
  const auto layout = Layout::parse({"S..", "..."});
  WallState state(*layout);
  ASSERT_TRUE(state.apply(Move::Right));
  const WallState saved = state;
  // Goes from (2, 1) to (2, 0) and paints a third cell. The copy must keep its count of 2, which
  // is (1, 1) and (2, 1), since the start was never painted.
  ASSERT_TRUE(state.apply(Move::Down));
  EXPECT_FALSE(state == saved);
  EXPECT_EQ(saved.x(), 2);
  EXPECT_EQ(saved.z(), 1);
  EXPECT_EQ(saved.paintedCount(), 2);
  state = saved;
  EXPECT_TRUE(state == saved);
}

}  // namespace
