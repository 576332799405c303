// What finishing a level costs on disk: the controller makes five changes to the preferences in
// one frame (the four drawn walls cleared, the next level), which the save writer turns into one
// replace of the file, with all five in it.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/Var.h"
#include "engine/prefs/Prefs.h"
#include "support/GameplayFixture.h"
#include "support/ReplaceCounter.h"

namespace {
using testsupport::GameplayTest;

class LevelSaveTest : public GameplayTest {};

TEST_F(LevelSaveTest, FinishingALevelWritesThePreferenceFileOnce) {
  auto& gm = launch(12);  // a drawn house, saved in the preferences
  gm.onLevelStarted();
  for (int w = 0; w < 3; ++w) {
    seconds(1);
    skipWall(gm);
  }
  seconds(1);
  testsupport::ReplaceCounter replaces(dataDir_);
  ASSERT_TRUE(replaces.watching());
  skipWall(gm);
  ASSERT_TRUE(gm.levelCompleted);
  seconds(4);  // the celebration, the level-completed screen
  const auto counted = replaces.take();
  EXPECT_EQ(counted.count("prefs.json") ? counted.at("prefs.json") : 0, 1);

  const engine::Prefs onDisk(dataDir_ / "prefs.json");
  EXPECT_EQ(onDisk.getInt("level"), 13);
  for (const char* k : Var::Pref::walls) EXPECT_EQ(onDisk.getString(k, "x"), "") << k;
}

}  // namespace
