// Two copies of the game on one data folder: what only rises (the level reached) never goes back
// whichever copy writes last, a copy behind takes the newer level before its next scene, and
// what the automation sets on purpose is written as asked.
#include <gtest/gtest.h>
#include <sys/file.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/SaveLock.h"
#include "engine/core/SaveWriter.h"
#include "engine/prefs/Prefs.h"
#include "support/EngineFixture.h"

namespace {
namespace fs = std::filesystem;
using engine::Prefs;

nlohmann::json onDisk(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

class OtherCopiesTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::makeTempDir("hc-copies"); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path file() const { return dir_ / "prefs.json"; }
  fs::path dir_;
};

TEST_F(OtherCopiesTest, TheLevelNeverGoesBackWhicheverCopyWritesLast) {
  Prefs b(file());  // opened first, on level 1
  b.keepHighest("level");
  {
    Prefs a(file());
    a.keepHighest("level");
    for (int level = 2; level <= 11; ++level) a.setInt("level", level);
    a.setString("wall_1", "Walls/5x5/1");
  }
  b.setInt("level", 2);  // B finishes its first level
  EXPECT_EQ(onDisk(file())["level"], 11);
  EXPECT_EQ(b.getInt("level"), 11) << "and B holds the newer level from its write on";
  b.setInt("level", 3);
  EXPECT_EQ(onDisk(file())["level"], 11);
  // Keys that do not only rise are written as this copy holds them.
  b.setInt("sound_enabled", 0);
  EXPECT_EQ(onDisk(file()), (nlohmann::json{{"level", 11}, {"sound_enabled", 0}}));
}

TEST_F(OtherCopiesTest, WhatIsSetOnPurposeIsWrittenAsAsked) {
  Prefs a(file()), b(file());
  a.keepHighest("level");
  b.keepHighest("level");
  a.setInt("level", 40);
  b.writeAsAsked("level");
  b.setInt("level", 3);
  EXPECT_EQ(onDisk(file())["level"], 3);
  a.setInt("level", 41);
  EXPECT_EQ(onDisk(file())["level"], 41);
  b.writeAsAsked("level");
  b.deleteKey("level");
  EXPECT_FALSE(onDisk(file()).contains("level"));
  // As asked holds for one write: the next takes the higher level in again.
  a.setInt("level", 42);
  b.setInt("level", 5);
  EXPECT_EQ(onDisk(file())["level"], 42);
  b.deleteAll();
  EXPECT_EQ(onDisk(file()), nlohmann::json::object()) << "clearing everything is on purpose too";
}

TEST_F(OtherCopiesTest, ACopyBehindTakesTheNewerLevelBeforeItsNextScene) {
  engine::SaveWriter writer;
  Prefs b(file(), writer);
  b.keepHighest("level");
  b.setInt("level", 4);
  writer.commit();
  {
    Prefs a(file());
    a.keepHighest("level");
    a.setInt("level", 9);
  }
  EXPECT_EQ(b.getInt("level"), 4) << "nothing changes under a scene being played";
  writer.catchUp();
  EXPECT_EQ(b.getInt("level"), 9);
  writer.catchUp();  // nothing new: nothing read, nothing changed
  EXPECT_EQ(b.getInt("level"), 9);
}

class OtherCopiesEngineTest : public testsupport::EngineTest {};

TEST_F(OtherCopiesEngineTest, ASceneLoadTakesInTheNewerLevel) {
  writeContent("Scenes/Empty.json", R"({"objects": []})");
  eng().prefs().keepHighest("level");
  eng().prefs().setInt("level", 2);
  frames(1);
  {
    Prefs other(dataDir_ / "prefs.json");
    other.keepHighest("level");
    other.setInt("level", 12);
  }
  frames(1);
  EXPECT_EQ(eng().prefs().getInt("level"), 2);
  world().loadScene("Empty");
  frames(1);
  EXPECT_EQ(eng().prefs().getInt("level"), 12);
}

TEST_F(OtherCopiesTest, ALockHeldByAnotherCopyIsWaitedForThenGivenUpOn) {
  {
    const engine::SaveLock first(dir_);
    ASSERT_TRUE(first.held());
    const engine::SaveLock second(dir_, 20);
    EXPECT_FALSE(second.held()) << "another holder: not taken, and the wait ended";
  }
  const engine::SaveLock again(dir_);
  EXPECT_TRUE(again.held()) << "let go when its holder ended";
  // A planted link in the lock's place is never followed.
  const fs::path elsewhere = testsupport::makeTempDir("hc-copies-elsewhere");
  fs::remove(dir_ / engine::SaveLock::kFileName);
  fs::create_symlink(elsewhere / "target", dir_ / engine::SaveLock::kFileName);
  const engine::SaveLock linked(dir_);
  EXPECT_FALSE(linked.held());
  EXPECT_FALSE(fs::exists(elsewhere / "target"));
  fs::remove_all(elsewhere);
}

}  // namespace
