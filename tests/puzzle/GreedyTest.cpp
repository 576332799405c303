// The greedy player: the slide that paints the most new tiles, ties right, left, up, down, and
// the nearest painting slide when none paints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/Greedy.h"
#include "puzzle/Sim.h"

namespace {

using puzzle::Move;

struct GreedyCase {
  const char* what;
  std::vector<std::string> rows;  // top row first
  std::vector<Move> moves;
};

TEST(Greedy, PlaysAsDescribed) {
  const std::vector<GreedyCase> cases = {
      // Right and up paint two each: right goes first; then round the ring.
      {"a ring, ties to the right", {"...", ".#.", "S.."}, {Move::Right, Move::Up, Move::Left, Move::Down}},
      // Up paints two, right one: the most tiles wins over the order.
      {"the most tiles first", {"..", "..", "S."}, {Move::Up, Move::Right, Move::Down}},
      // At the top of the left column nothing paints: down and then right is the nearest slide
      // that does (down alone paints nothing), and up finishes.
      {"nothing paints: the nearest slide that does",
       {".#", "..", "..", "S."},
       {Move::Up, Move::Down, Move::Right, Move::Up}},
  };
  for (const GreedyCase& c : cases) {
    std::string error;
    const auto layout = puzzle::Layout::parse(c.rows, &error);
    ASSERT_TRUE(layout.has_value()) << c.what << ": " << error;
    const puzzle::GreedyPlay g = puzzle::playGreedy(*layout);
    EXPECT_TRUE(g.finished) << c.what;
    EXPECT_EQ(g.moves, c.moves) << c.what;
    EXPECT_EQ(g.swipes, static_cast<int>(c.moves.size())) << c.what;
    puzzle::Sim sim(*layout);
    EXPECT_EQ(sim.apply(g.moves), g.swipes) << c.what;
    EXPECT_TRUE(sim.done()) << c.what;
  }
}

TEST(Greedy, AnUnreachableTileIsNoFinish) {
  const auto layout = puzzle::Layout::parse({"..#.", "S.#."});
  ASSERT_TRUE(layout.has_value());
  const puzzle::GreedyPlay g = puzzle::playGreedy(*layout);
  EXPECT_FALSE(g.finished);
  EXPECT_GT(g.swipes, 0);
}

}  // namespace
