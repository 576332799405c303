#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/GameSounds.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "support/EngineFixture.h"

namespace {

std::filesystem::path contentDir() {
  const char* env = std::getenv("HC_CONTENT_DIR");
  return env && *env ? env : HC_CONTENT_DIR;
}

// The browser build ships no sound files and makes every effect from code instead: each file in
// Sounds/ must have its recipe, and the recipe must give the file's samples exactly.
TEST(GameSoundsTest, EverySoundFileIsMadeFromCodeSampleForSample) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(contentDir() / "Sounds"))
    if (entry.path().extension() == ".wav") files.push_back(entry.path().stem().string());
  std::sort(files.begin(), files.end());
  std::vector<std::string> made = gameSoundNames();
  std::sort(made.begin(), made.end());
  ASSERT_EQ(files, made);

  for (const std::string& name : files) {
    SCOPED_TRACE(name);
    const auto onDisk = engine::loadWavFile(contentDir() / "Sounds" / (name + ".wav"), name);
    const auto fromCode = makeGameSound(name);
    ASSERT_NE(onDisk, nullptr);
    ASSERT_NE(fromCode, nullptr);
    EXPECT_EQ(fromCode->name, name);
    EXPECT_EQ(fromCode->sampleRate, onDisk->sampleRate);
    EXPECT_EQ(fromCode->channels, onDisk->channels);
    EXPECT_EQ(fromCode->format, engine::SampleFormat::Int16);
    EXPECT_TRUE(fromCode->samples16 == onDisk->samples16) << "made samples differ from the file";
  }
  EXPECT_EQ(makeGameSound("Spin_2_wall"), nullptr);
  EXPECT_TRUE(makeGameSoundSamples("").empty());
}

// Where the files are missing, as in the browser, the module makes the clips without a warning.
class MadeSoundsTest : public testsupport::EngineTest {};

TEST_F(MadeSoundsTest, AudioModuleMakesTheClipsWithoutTheirFiles) {
  engine::Audio& audio = eng().service<engine::Audio>();
  useMadeGameSounds(audio);
  for (const std::string& name : gameSoundNames()) {
    SCOPED_TRACE(name);
    const auto clip = audio.clip(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_GE(clip->duration(), 0.08);
    EXPECT_LE(clip->duration(), 1.2);
  }
  EXPECT_TRUE(engine::Log::peek().empty());
  EXPECT_EQ(audio.clip("music"), nullptr);  // not made here and no file: warned about as before
  EXPECT_EQ(engine::Log::peek().size(), 1u);
}

}  // namespace
