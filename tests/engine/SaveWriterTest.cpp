// The engine's one save writer: a frame's changes reach the disk once per file at the end of the
// frame, before a scene load and when the engine ends, and readers see them at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/SaveWriter.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"
#include "support/EngineFixture.h"
#include "support/ReplaceCounter.h"

namespace {
namespace fs = std::filesystem;
using engine::Prefs;
using Replaces = std::map<std::string, int>;

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SaveWriterTest : public testsupport::EngineTest {};

TEST_F(SaveWriterTest, AFramesChangesAreOneReplacePerFileAtItsEnd) {
  testsupport::ReplaceCounter replaces(dataDir_);
  ASSERT_TRUE(replaces.watching());
  std::vector<std::vector<fs::path>> commits;
  eng().saves().addCommitListener([&](const std::vector<fs::path>& written) { commits.push_back(written); });
  const fs::path other = dataDir_ / "stars.json";

  auto& prefs = eng().prefs();
  for (int i = 1; i <= 5; ++i) prefs.setInt("level", i);
  prefs.setString("wall_1", "Walls/4x4/1");
  prefs.deleteKey("wall_1");
  eng().saves().stage(other, "{\"a\":1}");
  eng().saves().stage(other, "{\"a\":2}");

  // Nothing on disk yet, and every reader already sees the frame's values.
  EXPECT_EQ(replaces.take(), Replaces{});
  EXPECT_FALSE(fs::exists(dataDir_ / "prefs.json"));
  EXPECT_EQ(prefs.getInt("level"), 5);
  ASSERT_NE(eng().saves().pending(other), nullptr);
  EXPECT_EQ(*eng().saves().pending(other), "{\"a\":2}");
  ASSERT_NE(eng().saves().pending(dataDir_ / "prefs.json"), nullptr);
  EXPECT_EQ(nlohmann::json::parse(*eng().saves().pending(dataDir_ / "prefs.json")),
            nlohmann::json({{"level", 5}}));

  frames(1);
  EXPECT_EQ(replaces.take(), (Replaces{{"prefs.json", 1}, {"stars.json", 1}}));
  EXPECT_EQ(commits, (std::vector<std::vector<fs::path>>{{dataDir_ / "prefs.json", other}}));
  EXPECT_EQ(nlohmann::json::parse(readBytes(dataDir_ / "prefs.json")), nlohmann::json({{"level", 5}}));
  EXPECT_EQ(readBytes(other), "{\"a\":2}");
  EXPECT_EQ(eng().saves().pending(other), nullptr);

  // A frame that changes nothing writes nothing and tells no listener.
  frames(3);
  EXPECT_EQ(replaces.take(), Replaces{});
  EXPECT_EQ(commits.size(), 1u);
  EXPECT_EQ(Prefs(dataDir_ / "prefs.json").getInt("level"), 5);
}

TEST_F(SaveWriterTest, ChangesReachTheDiskBeforeASceneLoadAndWhenTheEngineEnds) {
  writeContent("Scenes/Next.json", R"({"objects": [{"name": "Level"}]})");
  const fs::path file = dataDir_ / "prefs.json";
  std::string onDiskAtLoad;
  world().addSceneLoadedListener([&](const std::string&) { onDiskAtLoad = readBytes(file); });
  // A change and a scene load in the same frame's update.
  const int hook = eng().addFrameHook(engine::FramePhase::AfterRoutines, [&](float) {
    eng().prefs().setInt("level", 7);
    world().loadScene("Next");
  });
  frames(1);
  eng().removeFrameHook(hook);
  ASSERT_FALSE(onDiskAtLoad.empty()) << "the scene loaded";
  EXPECT_EQ(nlohmann::json::parse(onDiskAtLoad)["level"], 7) << "the save was on disk before the load";

  // A change after the last frame (a command between frames) is written as the engine ends.
  eng().prefs().setInt("level", 8);
  eng().saves().stage(dataDir_ / "editor.json", "[]");
  engine_.reset();
  EXPECT_EQ(Prefs(file).getInt("level"), 8);
  EXPECT_EQ(readBytes(dataDir_ / "editor.json"), "[]");
}

TEST_F(SaveWriterTest, AFailedWriteIsReportedOnceAndTheNextChangeWritesAgain) {
  const fs::path file = dataDir_ / "blocked.json";
  fs::create_directories(file);  // a folder where the file should be: the rename fails
  std::vector<std::string> outcomes;
  const auto note = [&](bool written, const std::string& error) {
    outcomes.push_back(written ? "written" : (error.empty() ? "failed, no reason" : "failed"));
  };
  eng().saves().stage(file, "one", note);
  EXPECT_TRUE(eng().saves().commit().empty());
  EXPECT_TRUE(eng().saves().commit().empty()) << "not retried every frame";
  EXPECT_EQ(outcomes, std::vector<std::string>{"failed"});
  for (const auto& entry : fs::directory_iterator(dataDir_))
    EXPECT_FALSE(engine::isTemporaryName(entry.path().filename().string())) << "no temporary left behind";

  fs::remove_all(file);
  eng().saves().stage(file, "two", note);
  EXPECT_EQ(eng().saves().commit(), std::vector<fs::path>{file});
  EXPECT_EQ(outcomes, (std::vector<std::string>{"failed", "written"}));
  EXPECT_EQ(readBytes(file), "two");
}

TEST_F(SaveWriterTest, StagingFromAnOutcomeGoesIntoTheNextCommit) {
  const fs::path a = dataDir_ / "a.json", b = dataDir_ / "b.json";
  eng().saves().stage(a, "1", [&](bool, const std::string&) { eng().saves().stage(b, "2"); });
  EXPECT_EQ(eng().saves().commit(), std::vector<fs::path>{a});
  EXPECT_TRUE(eng().saves().hasPending());
  EXPECT_EQ(eng().saves().commit(), std::vector<fs::path>{b});
  EXPECT_FALSE(eng().saves().hasPending());
}

}  // namespace
