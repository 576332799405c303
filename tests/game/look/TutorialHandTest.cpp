// The first level's hand teaches by showing: on the wall, along the next move of a shortest way
// to paint the rest, and after every swipe the move that follows.
#include <gtest/gtest.h>

#include "board/KyMoveIndicator.h"
#include "engine/ui/RectTransform.h"
#include "puzzle/NextMove.h"
#include "support/GameplayFixture.h"

namespace {

class TutorialHandTest : public testsupport::GameplayTest {
 protected:
  KyMoveIndicator& indicator() {
    auto* i = find("Canvas/Tutorial")->getComponent<KyMoveIndicator>();
    EXPECT_NE(i, nullptr);
    return *i;
  }
  // The screen point of a cell's centre on the board.
  static glm::vec2 cellOnScreen(const KyBoderManager& b, glm::ivec2 c) {
    const glm::vec3 w = glm::vec3(b.tilesParent->transform().localToWorldMatrix() *
                                  glm::vec4(c.x + 0.5f, 0.05f, c.y + 0.5f, 1.f));
    return worldToScreenPoint(w).value_or(glm::vec2(-1.f));
  }
};

TEST_F(TutorialHandTest, HandTravelsOverTheWallAlongTheNextMove) {
  auto& gm = launch(1);
  gm.onLevelStarted();
  seconds(1.0);
  ASSERT_TRUE(gm.currentWall && gm.currentWall->board);
  KyBoderManager& board = *gm.currentWall->board;
  KyMoveIndicator& hand = indicator();
  ASSERT_TRUE(hand.move().has_value()) << "the hand shows a move as soon as the wall is played";
  EXPECT_EQ(hand.shown(), puzzle::nextMove(board.state(), &board.guide).move);
  EXPECT_EQ(hand.fromCell(), glm::ivec2(board.painter->x_pos, board.painter->z_pos));
  EXPECT_TRUE(find("Canvas/Tutorial/Hand")->activeInHierarchy());

  // Over one loop the hand goes from beside the painter's cell to the landing cell, on screen.
  const glm::vec2 from = cellOnScreen(board, hand.fromCell()), to = cellOnScreen(board, hand.toCell());
  ASSERT_GT(glm::distance(from, to), 20.f);
  float nearestFrom = 1e9f, nearestTo = 1e9f;
  glm::vec2 start{0.f};  // where the hand comes nearest the painter
  glm::vec2 rect{0.f};
  for (int i = 0; i < static_cast<int>(KyMoveIndicator::kCycleSeconds * 60) + 2; ++i) {
    frames(1);
    if (glm::distance(hand.screenPosition(), from) < nearestFrom) start = hand.screenPosition();
    nearestFrom = std::min(nearestFrom, glm::distance(hand.screenPosition(), from));
    nearestTo = std::min(nearestTo, glm::distance(hand.screenPosition(), to));
    // Off the line of the slide it never goes.
    const glm::vec2 d = glm::normalize(to - from), p = hand.screenPosition() - from;
    EXPECT_LT(std::abs(p.x * d.y - p.y * d.x), 1.f);
    rect = find("Canvas/Tutorial/Hand")->getComponent<engine::RectTransform>()->screenRect().center();
    EXPECT_LT(glm::distance(rect, hand.screenPosition()), 2.f) << "the drawn hand is where the move is";
  }
  // It starts on the slide, just clear of the painter, so it never covers it.
  EXPECT_GT(nearestFrom, 2.f);
  EXPECT_LT(glm::distance(from, start) + glm::distance(start, to) - glm::distance(from, to), 2.f);
  EXPECT_LT(nearestTo, 2.f);
}

TEST_F(TutorialHandTest, FollowingTheHandPaintsTheWallInTheFewestMoves) {
  auto& gm = launch(1);
  gm.onLevelStarted();
  seconds(1.0);
  Ky_Wall_Manager* wall = gm.currentWall.get();
  ASSERT_TRUE(wall && wall->board);
  KyBoderManager& board = *wall->board;
  const auto best = puzzle::finishFrom(board.state());
  ASSERT_TRUE(best && best->solved());
  KyMoveIndicator& hand = indicator();
  int moves = 0;
  while (!wall->isFullyPainted && moves < 50) {
    ASSERT_TRUE(hand.move().has_value()) << "after move " << moves;
    EXPECT_EQ(hand.fromCell(), glm::ivec2(board.painter->x_pos, board.painter->z_pos))
        << "the hand starts from where the painter landed, move " << moves;
    const glm::ivec2 landing = hand.toCell();
    board.MovePainter(*hand.move());
    ++moves;
    frames(1);
    EXPECT_FALSE(hand.move().has_value()) << "no stale move shows while the painter slides";
    seconds(0.6);
    EXPECT_EQ(glm::ivec2(board.painter->x_pos, board.painter->z_pos), landing);
  }
  EXPECT_TRUE(wall->isFullyPainted);
  EXPECT_EQ(moves, best->moves);
  EXPECT_TRUE(find("Canvas/Tutorial")->activeSelf()) << "on level 1 the overlay stays up";
}

// The hand and the move tip ask one chooser with the board's one guide: where two first moves
// both start a shortest way, the guide's is the one both show.
TEST_F(TutorialHandTest, TheHandAndTheTipShowTheGuidesMove) {
  auto& gm = launch(1);
  gm.onLevelStarted();
  seconds(1.0);
  ASSERT_TRUE(gm.currentWall && gm.currentWall->board);
  Ky_Wall_Manager* wall = gm.currentWall.get();
  KyBoderManager& board = *wall->board;
  KyMoveIndicator& hand = indicator();
  int ties = 0;
  for (int moves = 0; !wall->isFullyPainted && moves < 30; ++moves) {
    frames(2);
    const std::optional<puzzle::Move> handMove = hand.shown();
    ASSERT_TRUE(handMove.has_value()) << "after move " << moves;
    ASSERT_TRUE(gm.showMoveTip()) << "after move " << moves;
    EXPECT_EQ(gm.tipShown, handMove) << "after move " << moves;
    // Every other move strays, to positions off the shortest ways.
    puzzle::Move next = *handMove;
    if (moves % 2 == 1)
      for (puzzle::Move m : puzzle::kMoves)
        if (m != next && !board.state().slide(m).empty()) {
          next = m;
          break;
        }
    puzzle::WallState landed = board.state();
    ASSERT_TRUE(landed.apply(next));
    board.MovePainter(static_cast<KyBoderManager::MOVE_SIDE>(next));
    // Where the slide lands, a shortest way that starts otherwise than a search from there would
    // becomes the guide.
    const auto best = puzzle::finishFrom(landed);
    ASSERT_TRUE(best && best->solved());
    if (best->moves > 0) {
      const puzzle::Move searched = *puzzle::nextMove(landed).move;
      for (puzzle::Move m : puzzle::kMoves) {
        puzzle::WallState after = landed;
        if (m == searched || !after.apply(m)) continue;
        const auto rest = puzzle::finishFrom(after);
        if (!rest || !rest->solved() || rest->moves != best->moves - 1) continue;
        std::vector<puzzle::Move> path(1, m);
        for (puzzle::Move r : rest->path) path.push_back(r);
        ASSERT_TRUE(puzzle::followFrom(board.guide, landed, path));
        ++ties;
        break;
      }
    }
    seconds(0.6);
  }
  EXPECT_GT(ties, 0) << "no position with two shortest first moves was met";
}

}  // namespace
