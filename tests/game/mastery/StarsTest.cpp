// Stars for a level from its walls' swipes and pars, and the file that keeps the best per level.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedRead.h"
#include "level/LevelScore.h"
#include "level/StarRating.h"
#include "level/StarsStore.h"
#include "support/EngineFixture.h"

namespace {

using level::WallScore;

// Checks how swipes and pars become stars, and how the best result for a level is kept in a file.
// levelStars() gives three stars when each wall is within its par, two while the level's swipes
// stay within par plus a quarter rounded up, and one beyond that. A skipped wall allows one star
// at most, and an unskipped wall without par leaves the level unjudged. LevelScore counts the
// swipes wall by wall. StarsStore saves the results, and opening a second store on the same path
// shows what really reached the disk.
TEST(StarRating, Thresholds) {
  struct Case {
    std::vector<WallScore> walls;
    // Empty means the level cannot be judged, which is not the same as one star.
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
    // Spells out the walls for a failure message, such as "12/10 4/4 " for swipes over par, with
    // "-" for no par and "s" for a skip.
    std::string what;
    for (const auto& w : c.walls)
      what +=
          std::to_string(w.swipes) + "/" + (w.par ? std::to_string(*w.par) : "-") + (w.skipped ? "s " : " ");
    EXPECT_EQ(level::levelStars(c.walls), c.stars) << what;
  }
  // A quarter of 8 is 2, giving 10. A quarter of 9 is 2.25 and rounds up to 3, giving 12.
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
  // Moving to another wall keeps the earlier count: 2 swipes on the first wall and 1 on the
  // second.
  EXPECT_EQ(s.levelSwipes(), 3);
  EXPECT_EQ(s.levelPar(), std::nullopt) << "one wall without par leaves the level without one";
  s.setCurrentWall(7);  // out of range: stays on wall 2
  EXPECT_EQ(s.currentWall(), 1);
}

class StarsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::makeTempDir("hc-stars"); }
  void TearDown() override {
    // With an error code, remove_all reports a failed removal instead of throwing out of TearDown.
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
    // The total adds up the best of each level, 3 + 2, not the results of all plays.
    EXPECT_EQ(s.total(), 5);
  }
  // The first store is gone by now, so these values can only come from the file.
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
  // Level 3 adds its 2 to the earlier 5; the unjudged level 4 adds nothing.
  EXPECT_EQ(again.total(), 7);
}

// A level must be at least 1 and its stars 1 to 3. Each call here breaks one of these bounds, and
// a refused result does not even create the file.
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
  // += extends the file name itself, where / would have named an entry inside a folder.
  aside += ".damaged";
  std::string kept;
  ASSERT_TRUE(engine::readWholeFile(aside, kept));
  EXPECT_EQ(kept, "{\"best\": {\"1\": 3");
  s.record(4, 2);
  EXPECT_EQ(level::StarsStore(file()).best(4), 2);
}

TEST_F(StarsStoreTest, StarsOfTheHighestLevelsReadBack) {
  constexpr int kTop = std::numeric_limits<int>::max();
  {
    level::StarsStore s(file());
    s.record(999'999, 1);
    s.record(1'000'000, 2);
    s.record(kTop, 3);
  }
  level::StarsStore again(file());
  EXPECT_EQ(again.best(999'999), 1);
  EXPECT_EQ(again.best(1'000'000), 2);
  EXPECT_EQ(again.best(kTop), 3);
  EXPECT_EQ(again.total(), 6);
  // Past what an int holds is no level.
  const auto best = level::StarsStore::decode(R"({"best":{"2147483648":3,"99999999999":2,"0000000007":1}})");
  ASSERT_TRUE(best);
  EXPECT_EQ(*best, (std::map<int, int>{{7, 1}}));
}

// Levels 1 to n with three stars each, n as large as keeps the file within room bytes.
std::map<int, int> levelsFilling(std::size_t room) {
  std::map<int, int> best;
  std::size_t size = level::StarsStore::encode({}).size();
  for (int level = 1;; ++level) {
    // An entry such as "12":3 takes its digits plus 4 characters: two quotes, a colon and one
    // digit for the stars. Each entry after the first also needs a comma.
    const std::size_t entry = std::to_string(level).size() + 4 + (best.empty() ? 0 : 1);
    if (size + entry > room) return best;
    size += entry;
    best[level] = 3;
  }
}

TEST_F(StarsStoreTest, TheStoreNeverWritesAFileItCannotReadBack) {
  const std::map<int, int> full = levelsFilling(engine::kSaveFileLimit - 4);
  ASSERT_GT(full.size(), 80'000u);
  std::string error;
  ASSERT_TRUE(engine::writeFileAtomically(file(), level::StarsStore::encode(full), error));
  level::StarsStore s(file());
  ASSERT_EQ(s.best(1), 3) << "a file of " << full.size() << " levels just under the limit reads";
  // This level's entry would need 10 + 4 + 1 = 15 more bytes. The store refuses it and returns 0,
  // the best it still has for that level, so the file stays readable.
  EXPECT_EQ(s.record(2'000'000'000, 3), 0) << "one more level would take the file past the limit";
  EXPECT_EQ(s.record(2'000'000'001, 2), 0);
  EXPECT_EQ(s.record(1, 3), 3);
  EXPECT_LE(std::filesystem::file_size(file()), engine::kSaveFileLimit);
  level::StarsStore again(file());
  EXPECT_EQ(again.total(), s.total());
  EXPECT_EQ(again.best(static_cast<int>(full.size())), 3);
}

// The name ending in .damaged is taken from the start, so the four cases must end up under
// .damaged.1 to .damaged.4, each with a working store afterwards.
TEST_F(StarsStoreTest, WhatCannotBeReadIsKeptAsideUnderANewNameAndSavingGoesOn) {
  std::string error;
  auto aside = file();
  aside += ".damaged";
  ASSERT_TRUE(engine::writeFileAtomically(aside, "an earlier damaged file", error));
  struct Case {
    const char* what;
    // Returns void because ASSERT_ macros leave the function they stand in with a plain return; in
    // a plant that ends the lambda, not the test.
    std::function<void()> plant;
  };
  // A FIFO is the awkward case: a plain blocking open for reading would wait for a writer and hang
  // the store.
  const Case cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0); }},
      {"a folder", [&] { std::filesystem::create_directory(file()); }},
      {"over the limit", [&] { std::ofstream(file()) << std::string(engine::kSaveFileLimit + 1, ' '); }},
      {"not JSON", [&] { std::ofstream(file()) << "{\"best\":"; }},
  };
  int n = 0;
  for (const Case& c : cases) {
    c.plant();
    level::StarsStore s(file());
    EXPECT_EQ(s.total(), 0) << c.what;
    EXPECT_EQ(s.record(3, 2), 2) << c.what;
    EXPECT_EQ(level::StarsStore(file()).best(3), 2) << c.what << ": the new stars are saved";
    auto kept = aside;
    kept += "." + std::to_string(++n);
    // symlink_status() examines the entry itself without opening it or following a link, so the
    // check works for a FIFO and a folder as well as for a file.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(kept))) << c.what;
    // Clears the name for the next case, as mkfifo and create_directory need it free.
    std::filesystem::remove(file());
  }
  std::string first;
  ASSERT_TRUE(engine::readWholeFile(aside, first));
  EXPECT_EQ(first, "an earlier damaged file") << "no set-aside file is written over";
}

TEST_F(StarsStoreTest, TwoCopiesNeverWriteFewerStarsThanTheFileHolds) {
  // Both stores open before the file exists, so neither learns of the other's results at the
  // start. Each record must take in what the file holds by then; otherwise the second store's
  // first write would lose level 1.
  level::StarsStore first(file()), second(file());
  first.record(1, 3);
  first.record(2, 1);
  second.record(2, 2);
  second.record(3, 1);
  first.record(4, 3);
  level::StarsStore after(file());
  EXPECT_EQ(after.best(1), 3);
  EXPECT_EQ(after.best(2), 2);
  EXPECT_EQ(after.best(3), 1);
  EXPECT_EQ(after.best(4), 3);
  // 3 + 2 + 1 + 3 for levels 1 to 4, including the two results that came from the other store.
  EXPECT_EQ(first.total(), 9) << "the copy that wrote last holds them all";
}

TEST(StarsStoreFormat, DecodeDropsWhatIsNotALevelsStars) {
  // Only levels 1 and 6 survive. The others fail by stars of 0 or 4, a key that is no positive
  // number, or a value that is a string or a fraction.
  const auto best = level::StarsStore::decode(
      R"({"version":1,"best":{"1":3,"2":0,"3":4,"x":2,"-1":2,"4":"3","5":2.5,"6":1}})");
  ASSERT_TRUE(best);
  EXPECT_EQ(*best, (std::map<int, int>{{1, 3}, {6, 1}}));
  // Valid JSON, but not an object, so the whole text is refused instead of giving an empty map.
  EXPECT_FALSE(level::StarsStore::decode("[]"));
  EXPECT_EQ(level::StarsStore::decode(level::StarsStore::encode({{2, 2}, {10, 3}})),
            (std::map<int, int>{{2, 2}, {10, 3}}));
}

}  // namespace

namespace {
const std::vector<std::string> kHouseA = {"Walls/4x4/1", "Walls/4x5/2", "Walls/4x4/filled/3", "Walls/4x5/4"};
// Differs from kHouseA in each path, so a test can tell which of the two houses was kept.
const std::vector<std::string> kHouseB = {"Walls/5x5/1", "Walls/5x5/2", "Walls/5x5/3", "Walls/5x5/4"};

class StarsPlaysTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::makeTempDir("hc-plays"); }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path file() const { return dir_ / level::StarsStore::kFileName; }
  std::filesystem::path dir_;
};
}  // namespace

// Three rules apply to one level at once: the stars keep the highest, the swipes keep the lowest,
// and the walls stay as first recorded. For level 12 that gives 2 stars, 31 swipes and kHouseA
// after three plays.
TEST_F(StarsPlaysTest, AHousesWallsAndFewestSwipesAreKeptWithTheStars) {
  {
    level::StarsStore s(file());
    EXPECT_EQ(s.recordPlay(12, 1, 40, kHouseA), 1);
    // Played again with fewer swipes: the stars rise, the walls stay those first played.
    EXPECT_EQ(s.recordPlay(12, 2, 31, kHouseB), 2);
    // Worse, and with a skip (no swipes to count): nothing is lost.
    EXPECT_EQ(s.recordPlay(12, 1, std::nullopt, kHouseA), 2);
    s.recordPlay(13, std::nullopt, 9, kHouseB);  // unjudged: no stars, the house kept
    s.recordPlay(14, 3, 12, {"Walls/../../etc/passwd", "a", "b", "c"});
  }
  level::StarsStore again(file());
  EXPECT_EQ(again.best(12), 2);
  ASSERT_TRUE(again.played(12));
  EXPECT_EQ(again.played(12)->swipes, 31);
  EXPECT_EQ(again.played(12)->walls, kHouseA);
  EXPECT_EQ(again.best(13), 0);
  EXPECT_EQ(again.played(13)->walls, kHouseB);
  EXPECT_EQ(again.best(14), 3);
  EXPECT_TRUE(again.played(14)->walls.empty()) << "paths that are not the catalogue's are not kept";
  EXPECT_FALSE(again.played(15));
}

TEST_F(StarsPlaysTest, AStarsFileOfTheEarlierFormStillReadsAndKeepsItsStars) {
  std::string error;
  ASSERT_TRUE(engine::writeFileAtomically(file(), "{\"version\":1,\"best\":{\"1\":3,\"2\":1}}\n", error));
  level::StarsStore s(file());
  EXPECT_EQ(s.best(1), 3);
  EXPECT_EQ(s.best(2), 1);
  // The earlier form holds stars but no plays, so a level can have a best without having a play.
  EXPECT_FALSE(s.played(1));
  s.recordPlay(2, 2, 10, kHouseA);
  std::string bytes;
  ASSERT_TRUE(engine::readWholeFile(file(), bytes));
  const auto best = level::StarsStore::decode(bytes);
  ASSERT_TRUE(best) << "the new file reads as a stars file, also by the earlier reader";
  EXPECT_EQ(best->at(1), 3);
  EXPECT_EQ(best->at(2), 2);
  // Plays are decoded apart from the stars, which is why decode() can read the same bytes without
  // knowing about them.
  EXPECT_EQ(level::StarsStore::decodePlayed(bytes).at(2).walls, kHouseA);
}

TEST(StarsPlaysFormat, PlaysGiveWayBeforeStarsWhenTheFileWouldBeTooLong) {
  std::map<int, int> best;
  std::map<int, level::LevelPlay> played;
  for (int level = 1; level <= 12000; ++level) {
    // Runs through 2, 3, 1 from level 1 on, so all valid star values are in the file.
    best[level] = 1 + level % 3;
    played[level] = level::LevelPlay{level, kHouseA};
  }
  const std::string bytes = level::StarsStore::encode(best, played);
  EXPECT_LE(bytes.size(), level::StarsStore::kFileLimit);
  EXPECT_EQ(level::StarsStore::decode(bytes)->size(), best.size()) << "every star kept";
  const auto plays = level::StarsStore::decodePlayed(bytes);
  ASSERT_FALSE(plays.empty());
  // Some plays must be missing, or the limit was never reached and the test would prove nothing
  // about what gives way.
  EXPECT_LT(plays.size(), 12000u);
  // rbegin() is the highest level in the ordered map, and it must still have its play.
  EXPECT_EQ(plays.rbegin()->first, 12000) << "the plays of the lowest levels go first";
}
