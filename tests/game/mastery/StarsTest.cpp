// Stars for a level from its walls' swipes and pars, and the file that keeps the best per level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/AtomicFile.h"
#include "level/LevelScore.h"
#include "level/StarRating.h"
#include "level/StarsStore.h"
#include "support/EngineFixture.h"

namespace {

using level::WallScore;

TEST(StarRating, Thresholds) {
  struct Case {
    std::vector<WallScore> walls;
    std::optional<int> stars;
  };
  const Case cases[] = {
      {{{6, 6}, {4, 4}}, 3},    // every wall in its par
      {{{5, 6}, {4, 4}}, 3},    // under par cannot happen, but is at par too
      {{{7, 6}, {3, 4}}, 2},    // level at par, one wall over: not three
      {{{12, 10}, {4, 4}}, 2},  // par 14: two stars up to 14 + 4 = 18
      {{{14, 10}, {4, 4}}, 2},  // 18 exactly
      {{{15, 10}, {4, 4}}, 1},  // 19
      {{{2, 1}}, 2},            // par 1: a quarter rounds up to 1, two up to 2
      {{{3, 1}}, 1},
      {{{5, 4}}, 2},  // par 4: 4 + 1
      {{{6, 4}}, 1},
      {{{6, 5}}, 2},  // par 5: 5 + 2 (a quarter of 5 rounded up)
      {{{7, 5}}, 2},
      {{{8, 5}}, 1},
      {{{6, 6}, {0, 4, true}}, 1},                  // a skipped wall: one star at most
      {{{0, std::nullopt, true}, {4, 4}}, 1},       // skipped and without par
      {{{6, 6}, {4, std::nullopt}}, std::nullopt},  // a wall without par: no judgement
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const auto& w : c.walls)
      what +=
          std::to_string(w.swipes) + "/" + (w.par ? std::to_string(*w.par) : "-") + (w.skipped ? "s " : " ");
    EXPECT_EQ(level::levelStars(c.walls), c.stars) << what;
  }
  EXPECT_EQ(level::twoStarSwipes(8), 10);
  EXPECT_EQ(level::twoStarSwipes(9), 12);
}

TEST(LevelScore, CountsSwipesPerWallAgainstItsPar) {
  level::LevelScore s;
  s.begin({3, 5, std::nullopt});
  s.swiped();
  s.swiped();
  EXPECT_EQ(s.wallSwipes(), 2);
  EXPECT_EQ(s.wallPar(), 3);
  s.setCurrentWall(1);
  s.swiped();
  EXPECT_EQ(s.wallSwipes(), 1);
  EXPECT_EQ(s.wallPar(), 5);
  EXPECT_EQ(s.levelSwipes(), 3);
  EXPECT_EQ(s.levelPar(), std::nullopt) << "one wall without par leaves the level without one";
  s.setCurrentWall(7);  // out of range: stays on wall 2
  EXPECT_EQ(s.currentWall(), 1);
}

class StarsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::makeTempDir("hc-stars"); }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path file() const { return dir_ / level::StarsStore::kFileName; }
  std::filesystem::path dir_;
};

TEST_F(StarsStoreTest, KeepsTheBestOverAWorseReplayAcrossRuns) {
  {
    level::StarsStore s(file());
    EXPECT_EQ(s.record(1, 3), 3);
    EXPECT_EQ(s.record(2, 1), 1);
    EXPECT_EQ(s.record(1, 2), 3) << "a worse replay keeps the best";
    EXPECT_EQ(s.lastStars(), 2) << "yet the screen shows what this play earned";
    EXPECT_EQ(s.record(2, 2), 2);
    EXPECT_EQ(s.total(), 5);
  }
  level::StarsStore again(file());
  EXPECT_EQ(again.best(1), 3);
  EXPECT_EQ(again.best(2), 2);
  EXPECT_EQ(again.best(3), 0);
  EXPECT_EQ(again.total(), 5);
  EXPECT_FALSE(again.lastStars()) << "nothing finished in this run yet";
  again.record(3, 2);
  again.recordUnjudged(4);
  EXPECT_FALSE(again.lastStars()) << "the last level finished had no stars";
  EXPECT_EQ(again.lastLevel(), 4);
  EXPECT_EQ(again.total(), 7);
}

TEST_F(StarsStoreTest, OutOfRangeResultsAreNotStored) {
  level::StarsStore s(file());
  s.record(0, 3);
  s.record(4, 0);
  s.record(5, 4);
  EXPECT_EQ(s.total(), 0);
  EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(StarsStoreTest, ADamagedFileIsKeptAsideNotWrittenOver) {
  std::string error;
  ASSERT_TRUE(engine::writeFileAtomically(file(), "{\"best\": {\"1\": 3", error));
  level::StarsStore s(file());
  EXPECT_EQ(s.total(), 0);
  auto aside = file();
  aside += ".damaged";
  std::string kept;
  ASSERT_TRUE(engine::readWholeFile(aside, kept));
  EXPECT_EQ(kept, "{\"best\": {\"1\": 3");
  s.record(4, 2);
  EXPECT_EQ(level::StarsStore(file()).best(4), 2);
}

TEST(StarsStoreFormat, DecodeDropsWhatIsNotALevelsStars) {
  const auto best = level::StarsStore::decode(
      R"({"version":1,"best":{"1":3,"2":0,"3":4,"x":2,"-1":2,"4":"3","5":2.5,"6":1}})");
  ASSERT_TRUE(best);
  EXPECT_EQ(*best, (std::map<int, int>{{1, 3}, {6, 1}}));
  EXPECT_FALSE(level::StarsStore::decode("[]"));
  EXPECT_EQ(level::StarsStore::decode(level::StarsStore::encode({{2, 2}, {10, 3}})),
            (std::map<int, int>{{2, 2}, {10, 3}}));
}

}  // namespace
