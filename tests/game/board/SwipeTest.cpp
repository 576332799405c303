/*
 * Feeds mouse, touch and key input to a wall one frame at a time and records which moves the board
 * reports. A press sets the wall's anchor; once the pointer is far enough from it, the wall asks
 * its board for a move and takes the current point as the new anchor. The platform decides which
 * input is heard and the dpi how far is enough, so a test sets the screen before it sends input.
 * The last tests cover the wall's own switches: whether it may paint, when it notices completion
 * and how the painter appears.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "support/BoardFixture.h"

namespace {
using testsupport::BoardTest;
using Side = KyBoderManager::MOVE_SIDE;

class SwipeTest : public BoardTest {
 protected:
  // The base sets up first. Successful moves are stored by bare name and failed ones with a
  // prefix, so a wrong attempt cannot pass for a good one.
  void SetUp() override {
    BoardTest::SetUp();
    KyBoderManager::onSuccessMovement().add([this](Side s) { moves.push_back(moveSideName(s)); });
    KyBoderManager::onFailedMovement().add(
        [this](Side s) { moves.push_back(std::string("fail ") + moveSideName(s)); });
  }
  void useScreen(engine::RuntimePlatform platform, float dpi) {
    eng().input().setPlatform(platform);
    eng().input().setScreen(1080, 1920, dpi);
  }
  // One frame with one mouse event.
  void mouse(const char* what, glm::vec2 at) {
    auto& in = eng().pendingInput();
    in.hasMouse = true;
    in.mousePosition = at;
    if (std::string(what) == "down")
      in.mouseDown = true;
    else if (std::string(what) == "held")
      in.mouseHeld = true;
    else
      in.mouseUp = true;
    eng().frame(1.f / 60.f);
  }
  // The finger id defaults to 0, so successive calls continue the same finger's gesture.
  void touch(engine::TouchPhase phase, glm::vec2 at, int finger = 0) {
    eng().pendingInput().touches.push_back({finger, at, phase});
    eng().frame(1.f / 60.f);
  }
  void keys(std::vector<engine::Key> k) {
    eng().pendingInput().keysDown = std::move(k);
    eng().frame(1.f / 60.f);
  }
  std::vector<std::string> moves;
};

struct DragCase {
  const char* name;
  float dpi;
  glm::vec2 to;
  std::vector<std::string> expected;
};

// Adds the parameter to the same fixture, so the drag cases share its recording and input helpers.
class SwipeThresholdTest : public SwipeTest, public ::testing::WithParamInterface<DragCase> {};

// The painter stands in the middle of an open 9 x 9 wall so every direction can move.
TEST_P(SwipeThresholdTest, DragFromTheAnchor) {
  const auto& c = GetParam();
  writeWall("w", {".........", ".........", ".........", ".........", "....S....", ".........", ".........",
                  ".........", "........."});
  auto& wall = makeWall("w");
  useScreen(engine::RuntimePlatform::Desktop, c.dpi);
  mouse("down", {100, 100});
  mouse("held", c.to);
  EXPECT_EQ(moves, c.expected);
  // A drag that asks for a move restarts the measuring from its end; a shorter one keeps the old
  // anchor, so slow motion adds up over frames.
  if (!c.expected.empty()) {
    EXPECT_EQ(wall.touch_begin_pos, glm::vec3(c.to, 0.f)) << "the anchor moves to the point";
  } else {
    EXPECT_EQ(wall.touch_begin_pos, glm::vec3(100, 100, 0));
  }
  EXPECT_TRUE(wall.is_touched);
}

// At 320 dpi 48 px is too short and 49 is enough, so the distance must exceed 48 px, 0.15 inch at
// that density. With dpi 0 one pixel is enough, but no motion still does nothing. The diagonal
// case goes 60 px both ways, and the tie falls to the sideways move.
INSTANTIATE_TEST_SUITE_P(Threshold, SwipeThresholdTest,
                         ::testing::Values(DragCase{"short_48px", 320, {148, 100}, {}},
                                           DragCase{"just_past_49px", 320, {149, 100}, {"RIGHT"}},
                                           DragCase{"left", 320, {30, 100}, {"LEFT"}},
                                           DragCase{"diagonal_goes_sideways", 320, {40, 160}, {"LEFT"}},
                                           DragCase{"down_is_y_smaller", 320, {100, 30}, {"DOWN"}},
                                           DragCase{"up", 320, {100, 170}, {"UP"}},
                                           DragCase{"zero_dpi_one_pixel", 0, {101, 100}, {"RIGHT"}},
                                           DragCase{
                                               "zero_dpi_vertical_only_when_x_still", 0, {100, 99}, {"DOWN"}},
                                           DragCase{"zero_dpi_no_motion", 0, {100, 100}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwipeTest, OneLongDragMovesAgainPastEachNewAnchor) {
  writeWall("w", {"S.........."});
  auto& wall = makeWall("w");
  useScreen(engine::RuntimePlatform::Desktop, 320);
  mouse("down", {0, 500});
  // 200 px in 10 px steps, one per frame: four anchors passed, each 50 px on.
  int requests = 0;
  Side last = KyBoderManager::UNKNOWN;
  KyBoderManager::onSuccessMovement().add([&](Side s) { last = s; });
  // The anchor starts at 0 and the first point past 48 px is 50, then 100, 150 and 200. The slide
  // begun at 50 lasts (10 + 1) x 0.035 = 0.385 s, and the other three requests come within 15
  // frames, 0.25 s, of it.
  for (int x = 10; x <= 200; x += 10) {
    const glm::vec3 before = wall.touch_begin_pos;
    mouse("held", {static_cast<float>(x), 500});
    // The board is silent about moves during a slide, so a request is recognised by the anchor
    // having moved.
    if (wall.touch_begin_pos != before) ++requests;
  }
  mouse("up", {200, 500});
  EXPECT_EQ(requests, 4);
  EXPECT_EQ(last, KyBoderManager::RIGHT);
  EXPECT_FALSE(wall.is_touched);
  // The first slide (11 tiles) is long; requests during it are ignored by the board.
  EXPECT_EQ(moves.size(), 1u);
}

TEST_F(SwipeTest, TouchesOnPhonesMouseElsewhere) {
  writeWall("w", {"....", "S..."});
  auto& wall = makeWall("w");
  useScreen(engine::RuntimePlatform::Android, 320);
  mouse("down", {100, 100});
  mouse("held", {300, 100});
  EXPECT_TRUE(moves.empty()) << "a phone ignores the mouse";
  touch(engine::TouchPhase::Began, {100, 100});
  touch(engine::TouchPhase::Stationary, {100, 100});
  // The finger's whole 200 px arrives with its release, so the end point must be measured before
  // the touch is let go.
  touch(engine::TouchPhase::Ended, {300, 100});
  EXPECT_EQ(moves, (std::vector<std::string>{"RIGHT"}));
  EXPECT_FALSE(wall.is_touched);
  keys({engine::Key::Up});
  EXPECT_EQ(moves.size(), 1u) << "no arrow keys on a phone";
}

TEST_F(SwipeTest, ArrowKeysOneAFrameUpFirst) {
  writeWall("w", {"....", "....", "S..."});
  makeWall("w");
  useScreen(engine::RuntimePlatform::Desktop, 320);
  // LEFT would meet the edge and be recorded as a failure, so a lone UP shows that the second key
  // was not tried at all.
  keys({engine::Key::Left, engine::Key::Up});
  EXPECT_EQ(moves, (std::vector<std::string>{"UP"}));
  // Two tiles need 0.105 s; the painter has landed before the next key comes.
  run(0.2);
  keys({engine::Key::Right, engine::Key::Left});
  keys({engine::Key::Escape});
  EXPECT_EQ(moves, (std::vector<std::string>{"UP", "RIGHT"}));
}

TEST_F(SwipeTest, WallThatCannotPaintIgnoresInputAndCompletion) {
  writeWall("w", {"S."});
  auto& wall = makeWall("w");
  // Paints the last tile directly, so the board is complete without a move and only canPaint holds
  // the wall back.
  wall.board->paint(*wall.board->GetTile(1, 0));
  wall.canPaint = false;
  useScreen(engine::RuntimePlatform::Desktop, 320);
  keys({engine::Key::Right});
  frames(2);
  EXPECT_TRUE(moves.empty());
  EXPECT_FALSE(wall.isFullyPainted);
  wall.canPaint = true;
  // The wall's flag is a field brought up to date by a frame, so one frame must pass before it is
  // read.
  frames(1);
  EXPECT_TRUE(wall.isFullyPainted);
}

TEST_F(SwipeTest, OnlyFreeTileIsTheStartSoShowingCompletesIt) {
  writeWall("w", {"#S#"});
  // Made without showing the painter, which leaves the start tile bare; showPainter is what paints
  // it and so finishes this wall.
  auto& wall = makeWall("w", false);
  EXPECT_FALSE(wall.board->isFullyPainted());
  wall.canPaint = true;
  wall.showPainter(false);
  EXPECT_EQ(wall.board->painter->transform().localScale(), glm::vec3(1.f));
  EXPECT_TRUE(wall.board->painter->gameObject().activeSelf());
  frames(1);
  EXPECT_TRUE(wall.isFullyPainted);
}

TEST_F(SwipeTest, AnimatedShowPopsThePainterIn) {
  writeWall("w", {"S."});
  auto& wall = makeWall("w", false);
  wall.showPainter(true);
  // The painter starts from nothing in the same call, before any frame, so it is never seen at
  // full size first.
  EXPECT_EQ(wall.board->painter->transform().localScale(), glm::vec3(0.f));
  run(0.41);
  EXPECT_NEAR(wall.board->painter->transform().localScale().x, 1.f, 1e-5f);
}

}  // namespace
