// The player's saved walls: kept across a restart, never lost to a bad file or a bad save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/SavedWalls.h"
#include "engine/core/AtomicFile.h"
#include "puzzle/WallCode.h"

namespace {

namespace fs = std::filesystem;
using editor::SavedWalls;

// Gives each test a directory named after itself, so the list one test writes is not read by
// another.
class SavedWallsTest : public ::testing::Test {
 protected:
  // Clearing before creating matters when an earlier run stopped before TearDown: its leftover
  // list would load as saved walls.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("hc-saved-walls-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  // The two codes differ, so comparing a wall's code with a_ or b_ tells which save it came from.
  const std::string a_ = puzzle::encodeWall({5, 5, 1, 0, {{1, 0, 0}, {10, 2, 1}}});
  const std::string b_ = puzzle::encodeWall({6, 6, 0, 0, {{13, 2, 2}}});
};

TEST_F(SavedWallsTest, SurviveARestartInOrder) {
  {
    // This scope ends the first object before the next one opens the directory, so what the second
    // holds must have come from disk.
    SavedWalls s(dir_);
    ASSERT_EQ(s.save("porch", a_), "");
    ASSERT_EQ(s.save("attic", b_), "");
    ASSERT_EQ(s.save("porch", b_), "");  // same name: replaced in place
  }
  SavedWalls again(dir_);
  EXPECT_EQ(again.readProblem(), "");
  ASSERT_EQ(again.walls().size(), 2u);
  EXPECT_EQ(again.walls()[0].name, "porch");
  EXPECT_EQ(again.walls()[0].code, b_);
  EXPECT_EQ(again.walls()[1].name, "attic");
  ASSERT_EQ(again.remove("porch"), "");
  // A third object reads the directory afresh: two walls less porch leaves one, so the removal was
  // written too.
  EXPECT_EQ(SavedWalls(dir_).walls().size(), 1u);
}

TEST_F(SavedWallsTest, RefusesWhatWouldStoreAFault) {
  SavedWalls s(dir_);
  EXPECT_NE(s.save("", a_), "");
  EXPECT_NE(s.save("x", "not a code"), "");
  EXPECT_NE(s.remove("nothing"), "");
  EXPECT_TRUE(s.walls().empty());
  // A refused call must stop before writing, so after three refusals the file does not even exist.
  EXPECT_FALSE(fs::exists(dir_ / SavedWalls::kFileName));
}

TEST_F(SavedWallsTest, AnUnreadableFileIsKeptAsideNotOverwritten) {
  std::string error;
  ASSERT_TRUE(engine::writeFileAtomically(dir_ / SavedWalls::kFileName, "{ torn", error));
  SavedWalls s(dir_);
  EXPECT_NE(s.readProblem(), "");
  EXPECT_TRUE(s.walls().empty());
  // The first save after a failed read is the risky one, since it writes a new list where the torn
  // text lay.
  ASSERT_EQ(s.save("new", a_), "");
  std::string kept;
  ASSERT_TRUE(engine::readWholeFile(dir_ / (std::string(SavedWalls::kFileName) + ".unreadable"), kept));
  EXPECT_EQ(kept, "{ torn");
  EXPECT_EQ(SavedWalls(dir_).walls().size(), 1u);
}

TEST_F(SavedWallsTest, AFailedWriteKeepsTheListAsOnDisk) {
  SavedWalls s(dir_);
  ASSERT_EQ(s.save("one", a_), "");
  // A folder where the file must go makes the write fail.
  fs::remove(dir_ / SavedWalls::kFileName);
  // Making the child turns the file's own name into a directory that is not empty, which a file
  // cannot replace.
  fs::create_directories(dir_ / SavedWalls::kFileName / "blocker");
  EXPECT_NE(s.save("two", b_), "");
  // The wall must not stay in memory when its write failed, or the player would see a wall that is
  // gone after a restart.
  ASSERT_EQ(s.walls().size(), 1u);
  EXPECT_EQ(s.walls()[0].name, "one");
}

TEST_F(SavedWallsTest, RenamedInPlaceAcrossARestartAndNeverOntoAnother) {
  {
    SavedWalls s(dir_);
    ASSERT_EQ(s.save("porch", a_), "");
    ASSERT_EQ(s.save("attic", b_), "");
    EXPECT_EQ(s.freshName(), "wall 1");
    ASSERT_EQ(s.save("wall 1", a_), "");
    // The suggestion skips names in use: saving "wall 1" moves it on to "wall 2", and a rename of
    // porch leaves it there.
    EXPECT_EQ(s.freshName(), "wall 2");
    EXPECT_EQ(s.rename("porch", "attic"), "There is a wall called attic already: choose another name");
    EXPECT_EQ(s.rename("cellar", "loft"), "There is no saved wall called cellar");
    EXPECT_NE(s.rename("porch", ""), "");
    EXPECT_NE(s.rename("porch", "two\nlines"), "");
    ASSERT_EQ(s.rename("porch", "front porch"), "");
    EXPECT_EQ(s.freshName(), "wall 2");
  }
  SavedWalls again(dir_);
  ASSERT_EQ(again.walls().size(), 3u);
  EXPECT_EQ(again.walls()[0].name, "front porch");  // in its place
  // A rename changes the name alone: the first entry keeps its position and a_, the code saved as
  // porch.
  EXPECT_EQ(again.walls()[0].code, a_);
  EXPECT_EQ(again.walls()[1].name, "attic");
  EXPECT_EQ(again.walls()[1].code, b_);
}

// Two copies of the game, each with the list as it was when it opened: neither loses the other's
// walls, and a removal in one is not undone by the other.
TEST_F(SavedWallsTest, TwoCopiesKeepEachOthersWalls) {
  // Both open on an empty directory, so neither learns of the other's walls except by reading the
  // file again when it writes.
  SavedWalls first(dir_), second(dir_);
  ASSERT_EQ(first.save("one", a_), "");
  ASSERT_EQ(second.save("two", b_), "");
  ASSERT_EQ(first.save("three", b_), "");
  EXPECT_EQ(SavedWalls(dir_).walls().size(), 3u);
  ASSERT_EQ(second.remove("one"), "") << "second holds one since its last write";
  // The first copy listed "one" at its own last write, so saving its stale list as it stands would
  // bring the removed wall back.
  ASSERT_EQ(first.save("three", a_), "");
  const SavedWalls after(dir_);
  ASSERT_EQ(after.walls().size(), 2u);
  EXPECT_EQ(after.walls()[0].name, "two");
  EXPECT_EQ(after.walls()[1].name, "three");
  EXPECT_EQ(after.walls()[1].code, a_);
  EXPECT_EQ(first.walls().size(), 2u) << "each copy holds the merged list after its write";
}

}  // namespace
