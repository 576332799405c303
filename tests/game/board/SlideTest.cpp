/*
 * Runs single slides on small walls and samples them against simulated time. MovePainter reports
 * success or failure at once; after a success each path tile is painted on its own timer, and the
 * painter takes its new cell only at the landing, one 0.035 s step after the last tile's slot. The
 * tests therefore alternate a move with a stretch of clock and look at the grid, the painter's
 * cell and transform, the tweens and the recorded events. A move asked for before the landing is
 * dropped, so a second slide needs enough time run first.
 */
#include <gtest/gtest.h>

#include "base/Var.h"
#include "board/KyManagerpoint.h"
#include "kit/KyKit.h"
#include "support/BoardFixture.h"

namespace {
using testsupport::BoardTest;
using Side = KyBoderManager::MOVE_SIDE;

class SlideTest : public BoardTest {
 protected:
  // The base sets up first, then both listeners write to one list, so a single comparison checks
  // the kind, side and order of events and that no extra one came.
  void SetUp() override {
    BoardTest::SetUp();
    KyBoderManager::onSuccessMovement().add(
        [this](Side s) { events.push_back(std::string("ok ") + moveSideName(s)); });
    KyBoderManager::onFailedMovement().add(
        [this](Side s) { events.push_back(std::string("fail ") + moveSideName(s)); });
  }
  // The remote config is set through a static call and not through the fixture, so it is put back
  // here lest one test's roller type reach the next.
  void TearDown() override {
    KyKit::resetRemoteConfig();
    BoardTest::TearDown();
  }
  // Puts the painter on a cell as a landing would.
  void place(KyBoderManager& b, int x, int z) {
    puzzle::WallState at = b.state();
    at.standAt(x, z);
    ASSERT_TRUE(b.restoreState(at));
  }
  std::vector<std::string> events;
};

TEST_F(SlideTest, PaintsEachTileOnItsTimerAndLandsAfterOneStepMore) {
  writeWall("w", {"....", "....", "....", "....", "S..."});
  auto& b = *makeWall("w").board;
  makeSoundManager();
  // The result is dropped: sounds from before the move must not count among those checked at the
  // end.
  soundsPlayed();
  b.MovePainter(KyBoderManager::RIGHT);
  EXPECT_EQ(events, (std::vector<std::string>{"ok RIGHT"})) << "the event comes at once";
  EXPECT_TRUE(b.painterIsMovingNow);
  EXPECT_TRUE(tweens().isTweening(KyBoderManager::kPainterTurnId));
  // Tile i at i x 0.035 s, landing at (n + 1) x 0.035 = 0.14 s; sampled between the marks.
  struct Sample {
    double at;
    std::string row;  // bottom row
    bool landed;
  };
  // Three tiles are due at 0, 0.035 and 0.07 s. The start cell is painted already, so 0.02 s shows
  // two painted cells, 0.05 s three and 0.08 s four. The sample at 0.13 s pins the wait between
  // the last tile and the landing at 0.14 s.
  const Sample samples[] = {{0.02, "oo..", false},
                            {0.05, "ooo.", false},
                            {0.08, "oooo", false},
                            {0.13, "oooo", false},
                            {0.15, "oooo", true}};
  double now = 0;
  for (const auto& s : samples) {
    // The sample times count from the start of the move while run takes a duration, so only the
    // difference is run.
    run(s.at - now);
    now = s.at;
    EXPECT_EQ(grid(b).back(), s.row) << "at " << s.at;
    EXPECT_EQ(!b.painterIsMovingNow, s.landed) << "at " << s.at;
    EXPECT_EQ(b.painter->x_pos, s.landed ? 3 : 0) << "the cell changes only at the landing";
  }
  EXPECT_NEAR(b.painter->transform().localPosition().x, 3.5f, 1e-5f);
  EXPECT_TRUE(tweens().isTweening(KyBoderManager::kLandingBounceId));
  const auto sounds = soundsPlayed();
  ASSERT_EQ(sounds.size(), 1u);
  // rfind from position 0 can match only at the start, so this is a prefix test; the number after
  // the six characters of the prefix is then read as the variant, 1 to 6.
  EXPECT_EQ(sounds[0].rfind("paint_", 0), 0u);
  const int n = std::stoi(sounds[0].substr(6));
  EXPECT_GE(n, 1);
  EXPECT_LE(n, 6);
}

// Whatever the frame's length, every cell whose time has passed is painted in that frame, and the
// painter lands in the first frame at or past one step after the last cell.
TEST_F(SlideTest, LongFramesPaintEveryCellDueAndLandOnTime) {
  int w = 0;
  // The steps run from far below one tile's 0.035 s to longer than the whole slide of 7 x 0.035 =
  // 0.245 s. At 1/3 s a single frame must paint all six tiles and land the painter.
  for (float dt : {0.005f, 1.f / 60.f, 0.035f, 0.1f, 1.f / 3.f}) {
    SCOPED_TRACE(dt);
    const std::string name = "w" + std::to_string(w++);
    writeWall(name, {"S......"});
    auto& b = *makeWall(name).board;
    b.MovePainter(KyBoderManager::RIGHT);
    double elapsed = 0;
    // The cap ends the loop if the painter never lands; the shortest step needs about 49 frames.
    for (int f = 0; f < 100 && b.painterIsMovingNow; ++f) {
      eng().frame(dt);
      elapsed += dt;
      int due = 0;  // path cells whose time, i x 0.035 s, has come
      while (due < 6 && elapsed >= static_cast<float>(due) * 0.035f) ++due;
      EXPECT_EQ(grid(b).front(), std::string(static_cast<std::size_t>(1 + due), 'o') +
                                     std::string(static_cast<std::size_t>(6 - due), '.'))
          << "at " << elapsed;
      EXPECT_EQ(b.painterIsMovingNow, elapsed < 7.f * 0.035f) << "at " << elapsed;
    }
    EXPECT_FALSE(b.painterIsMovingNow);
    EXPECT_EQ(b.painter->x_pos, 6);
    EXPECT_NEAR(b.painter->transform().localPosition().x, 6.5f, 1e-5f);
    // Destroys the board's parent, so the wall goes as a whole and the next round's painter and
    // timers run alone.
    world().destroy(b.gameObject().transform().parent()->gameObject());
  }
}

// The painter's move eases out over the whole slide, (n + 1) x 0.035 s: fast off its cell,
// slowing into the landing. Sampled at a quarter, a half and three quarters of the slide.
TEST_F(SlideTest, ThePainterEasesOutToItsLandingCell) {
  // The shares follow 1 - (1 - t)^2: at a quarter of the time 1 - 0.75^2 = 0.4375 of the way is
  // done, where an even pace would give 0.25.
  const struct { float part, shareOfTheWay; } samples[] = {{0.25f, 0.4375f}, {0.5f, 0.75f}, {0.75f, 0.9375f}};
  int w = 0;
  for (const auto& c : samples) {
    SCOPED_TRACE(c.part);
    const std::string name = "w" + std::to_string(w++);
    writeWall(name, {"S......"});
    auto& b = *makeWall(name).board;
    const float from = b.painter->transform().localPosition().x;
    b.MovePainter(KyBoderManager::RIGHT);
    // One frame covers the whole part, so the position depends on total time and not on how many
    // frames made it up. At a quarter that is 0.06125 s, and the painter is 6 x 0.4375 = 2.625
    // cells from where it began.
    eng().frame(c.part * 7.f * 0.035f);
    EXPECT_TRUE(b.painterIsMovingNow);
    EXPECT_NEAR(b.painter->transform().localPosition().x, from + 6.f * c.shareOfTheWay, 1e-4f);
    world().destroy(b.gameObject().transform().parent()->gameObject());
  }
}

TEST_F(SlideTest, BlockedOrEdgeFailsAndChangesNothing) {
  writeWall("w", {"....", "...S"});
  auto& b = *makeWall("w").board;
  makeSoundManager();
  soundsPlayed();
  // The painter stands in the bottom right corner, so both moves meet an edge. No time is run
  // between them: a failed move starts no slide that could block the next.
  for (Side s : {KyBoderManager::RIGHT, KyBoderManager::DOWN}) b.MovePainter(s);
  EXPECT_EQ(events, (std::vector<std::string>{"fail RIGHT", "fail DOWN"}));
  EXPECT_FALSE(b.painterIsMovingNow);
  EXPECT_TRUE(soundsPlayed().empty());
  EXPECT_FALSE(tweens().isTweening(KyBoderManager::kPainterTurnId));
  EXPECT_EQ(b.painter->x_pos, 3);
}

TEST_F(SlideTest, StopsBeforeAFixtureAndLastsOneStepPerTileMore) {
  writeWall("w", {"S.#."});
  auto& b = *makeWall("w").board;
  b.MovePainter(KyBoderManager::RIGHT);
  // One free tile lies before the fixture, so the slide lasts (1 + 1) x 0.035 = 0.07 s; 0.06 s
  // falls just short of it.
  run(0.06);
  EXPECT_TRUE(b.painterIsMovingNow);
  run(0.02);  // 0.08 > 0.07
  EXPECT_FALSE(b.painterIsMovingNow);
  EXPECT_EQ(b.painter->x_pos, 1);
  EXPECT_EQ(grid(b), (std::vector<std::string>{"oo#."}));
}

TEST_F(SlideTest, MoveDuringASlideIsIgnoredWithoutEvent) {
  writeWall("w", {"....", "S..."});
  auto& b = *makeWall("w").board;
  b.MovePainter(KyBoderManager::RIGHT);
  run(0.05);
  // The row above is free, so this move would succeed from rest. It comes at 0.05 s of a 0.14 s
  // slide and must leave neither an ok nor a fail.
  b.MovePainter(KyBoderManager::UP);
  EXPECT_EQ(events.size(), 1u);
  run(0.2);
  b.MovePainter(KyBoderManager::UP);
  // Exactly one UP shows the early request was not queued either: had it run after the landing,
  // the later one would have met the top edge and failed.
  EXPECT_EQ(events, (std::vector<std::string>{"ok RIGHT", "ok UP"}));
  run(0.2);
  EXPECT_EQ(b.painter->x_pos, 3);
  EXPECT_EQ(b.painter->z_pos, 1);
}

TEST_F(SlideTest, OnlyTheRollerTurnsTowardItsHeading) {
  struct Case {
    int rollerType;
    Side side;
    float heading;
  };
  // Only type 2 turns, with RIGHT as its zero heading. The other types are tried with sides that
  // would turn type 2, so an unwanted turn would show.
  const Case cases[] = {{2, KyBoderManager::UP, -90.f},   {2, KyBoderManager::DOWN, 90.f},
                        {2, KyBoderManager::LEFT, 180.f}, {2, KyBoderManager::RIGHT, 0.f},
                        {1, KyBoderManager::UP, 0.f},     {3, KyBoderManager::LEFT, 0.f},
                        {4, KyBoderManager::DOWN, 0.f}};
  int i = 0;
  for (const auto& c : cases) {
    UlmaroInternal::RemoteConfig config;
    config.game_settings.roller_type = c.rollerType;
    // Set before the wall is made, so the painter finds this case's type whenever it reads the
    // config.
    KyKit::setRemoteConfig(config);
    const std::string name = "w" + std::to_string(i++);
    writeWall(name, {"...", ".S.", "..."});
    auto& b = *makeWall(name).board;
    b.MovePainter(c.side);
    run(0.3);
    const glm::quat want = engine::quatFromEuler({0.f, c.heading, 0.f});
    // A quaternion and its negative are the same rotation, so the absolute dot product is
    // compared; 1 means equal.
    EXPECT_NEAR(std::fabs(glm::dot(b.painter->transform().localRotation(), want)), 1.f, 1e-4f)
        << "roller_type " << c.rollerType << " " << moveSideName(c.side);
    world().destroy(b.gameObject().transform().parent()->gameObject());
  }
}

TEST_F(SlideTest, CompletedBoardSkipsTheBounce) {
  writeWall("w", {"S.."});
  auto& wall = makeWall("w");
  auto& b = *wall.board;
  b.MovePainter(KyBoderManager::RIGHT);
  // The tiles are due at 0 and 0.035 s and the landing at 0.105 s, so 0.08 s lies between the last
  // paint and the landing.
  run(0.08);  // both tiles painted, still sliding
  EXPECT_TRUE(b.isFullyPainted());
  EXPECT_TRUE(b.painterIsMovingNow);
  // Set while the painter still slides, since the landing is what must see it and leave out the
  // bounce.
  b.boardCompleted = true;
  run(0.1);
  EXPECT_FALSE(b.painterIsMovingNow);
  EXPECT_EQ(b.painter->x_pos, 2);
  EXPECT_FALSE(tweens().isTweening(KyBoderManager::kLandingBounceId));
  EXPECT_EQ(b.painter->transform().localScale(), glm::vec3(1.f));
}

TEST_F(SlideTest, SlidingOverPaintedTilesPaintsThemAgain) {
  writeWall("w", {"S..."});
  auto& b = *makeWall("w").board;
  b.MovePainter(KyBoderManager::RIGHT);
  run(0.3);
  b.MovePainter(KyBoderManager::LEFT);
  // The way back crosses painted tiles only, yet it counts as a successful move.
  EXPECT_EQ(events, (std::vector<std::string>{"ok RIGHT", "ok LEFT"}));
  run(0.3);
  EXPECT_EQ(b.painter->x_pos, 0);
  // Painting a painted tile again must not take the count below zero.
  EXPECT_EQ(b.unpaintedCount(), 0);
}

// Painted tiles gleam (their material's gloss); bare and blocked ones stay matt, and the paint
// keeps the level's colour exactly.
TEST_F(SlideTest, PaintedTilesAreGlossyAndBareAndBlockedOnesAreNot) {
  writeWall("w", {"#...", "S.#."});
  auto& b = *makeWall("w").board;
  // The return type is spelled out because a lambda would otherwise return a copy of the material.
  const auto material = [&](int x, int z) -> const engine::Material& {
    return b.GetTile(x, z)->getComponent<engine::MeshRenderer>()->material();
  };
  // Copied before any slide, while (1, 0) is still bare, to compare with the cells left untouched.
  const glm::vec4 bare = material(1, 0).color, blocked = material(2, 0).color;
  const glm::vec4 paint = Var::getWallColor(b.painterController->paintType);
  EXPECT_EQ(material(0, 0).gloss, KyBoderManager::kPaintedGloss) << "the start cell is painted as it shows";
  EXPECT_GT(KyBoderManager::kPaintedGloss, 0.f);
  b.MovePainter(KyBoderManager::RIGHT);
  run(0.3);
  b.MovePainter(KyBoderManager::UP);
  run(0.3);
  ASSERT_EQ(grid(b), (std::vector<std::string>{"#o..", "oo#."}));
  const struct {
    int x, z;
    float gloss;
    glm::vec4 color;
  } cells[] = {{0, 0, KyBoderManager::kPaintedGloss, paint},
               {1, 0, KyBoderManager::kPaintedGloss, paint},
               {1, 1, KyBoderManager::kPaintedGloss, paint},
               {3, 0, 0.f, bare},
               {2, 1, 0.f, bare},
               {2, 0, 0.f, blocked},
               {0, 1, 0.f, blocked}};
  for (const auto& c : cells) {
    SCOPED_TRACE(testing::Message() << "cell " << c.x << ", " << c.z);
    EXPECT_EQ(material(c.x, c.z).gloss, c.gloss);
    EXPECT_EQ(material(c.x, c.z).color, c.color);
  }
  // Colouring a tile that is not painted (a blocked one) leaves it matt.
  b.PaintTile(*b.GetTile(2, 0));
  EXPECT_EQ(material(2, 0).gloss, 0.f);
}

TEST_F(SlideTest, PaintTimersOutliveThePainterBeingHidden) {
  writeWall("w", {"S....."});
  auto& wall = makeWall("w");
  auto& b = *wall.board;
  b.MovePainter(KyBoderManager::RIGHT);
  run(0.02);
  wall.hidePainter();
  // The hide began at 0.02 s and this reaches 0.21 s. The last tile was due at 0.14 s, so it was
  // painted while the painter shrank.
  run(0.19);
  EXPECT_TRUE(b.painter->gameObject().activeSelf()) << "still shrinking at 0.19 s";
  run(0.03);
  EXPECT_FALSE(b.painter->gameObject().activeSelf()) << "hidden 0.2 s after hidePainter";
  EXPECT_EQ(grid(b), (std::vector<std::string>{"oooooo"}));
  EXPECT_FALSE(b.painterIsMovingNow) << "the slide still reaches its landing";
}

// The last move of a wall: the wall is hidden while the painter still slides. It must reach its
// landing cell as it shrinks, not freeze between cells.
TEST_F(SlideTest, HiddenPainterStillSlidesAllTheWayToItsLandingCell) {
  // The slide lands at 0.21 s and the hide lasts 0.2 s. Hiding at 0 therefore switches the painter
  // off just before its landing is due, while hiding at 0.2 s leaves it shrinking long after.
  for (double hideAt : {0.0, 0.02, 0.1, 0.2}) {
    SCOPED_TRACE(hideAt);
    writeWall("w", {"S....."});
    auto& wall = makeWall("w");
    auto& b = *wall.board;
    b.MovePainter(KyBoderManager::RIGHT);
    run(hideAt);
    b.boardCompleted = true;
    wall.hidePainter();
    run(0.1);
    EXPECT_LT(b.painter->transform().localScale().x, 1.f) << "shrinking while it slides";
    // This ends 0.3 s after the hide, past both the end of the shrinking and the landing in each
    // case.
    run(0.2);
    EXPECT_EQ(b.painter->x_pos, 5);
    EXPECT_NEAR(b.painter->transform().localPosition().x, 5.5f, 1e-5f)
        << "at the landing cell, not short of it";
    EXPECT_FALSE(b.painter->gameObject().activeSelf());
  }
}

}  // namespace
