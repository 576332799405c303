/*
 * Exercises the shared sound manager: which instance stays in charge across scene loads, what a
 * second one hands over, how names find clips, and how the stored on/off choice decides whether
 * anything plays. Most tests create a manager, load a prepared scene that brings another, and run
 * a frame before looking at what is left. Sounds are observed through soundsPlayed, which is also
 * called on its own to discard earlier entries before the part that matters.
 */
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "support/BoardFixture.h"

namespace {
using testsupport::BoardTest;

class SoundManagerTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // The two scenes differ in one point. Next brings a new clip at volume 0.4, while Same repeats
    // the clip music but at 0.9, so a volume copied without a clip change would show.
    writeContent("Scenes/Next.json", R"({"objects": [{"name": "SoundManager", "components": [
        {"type": "AudioSource", "clip": "Spin_1_wall", "volume": 0.4, "playOnAwake": false},
        {"type": "Ky_Sound_Manager", "audio": {"ref": "SoundManager"}, "audioSources": ["next", "paint_1"]}]}]})");
    writeContent("Scenes/Same.json", R"({"objects": [{"name": "SoundManager", "components": [
        {"type": "AudioSource", "clip": "music", "volume": 0.9, "playOnAwake": false},
        {"type": "Ky_Sound_Manager", "audio": {"ref": "SoundManager"}, "audioSources": ["next"]}]}]})");
  }
};

TEST_F(SoundManagerTest, FirstManagerIsSharedAndSurvivesSceneChanges) {
  auto& first = makeSoundManager("SoundManager", "music", 0.5f);
  EXPECT_EQ(Ky_Sound_Manager::Instance(), &first);
  ASSERT_TRUE(world().loadSceneNow("Next"));
  EXPECT_EQ(Ky_Sound_Manager::Instance(), &first);
  // The newcomer handed its clip and volume over and went.
  EXPECT_EQ(first.audio->clip(), "Spin_1_wall");
  EXPECT_FLOAT_EQ(first.audio->volume(), 0.4f);
  // The frame lets the newcomer's removal finish before managers are counted.
  frames(1);
  EXPECT_EQ(world().findObjectsOfType<Ky_Sound_Manager>(true).size(), 1u);
}

TEST_F(SoundManagerTest, SameClipChangesNothing) {
  auto& first = makeSoundManager("SoundManager", "music", 0.5f);
  ASSERT_TRUE(world().loadSceneNow("Same"));
  frames(1);
  EXPECT_EQ(first.audio->clip(), "music");
  EXPECT_FLOAT_EQ(first.audio->volume(), 0.5f) << "the volume only travels with a new clip";
}

TEST_F(SoundManagerTest, PlaysTheFirstClipOfThatNameAndIgnoresUnknownOnes) {
  auto& m = makeSoundManager();
  // Complete is listed twice on purpose: one request must give one sound, not one for each match.
  m.audioSources = {"Complete", "zoom_in", "Complete"};
  soundsPlayed();
  engine::Log::clear();
  m.playSound("Complete");
  m.playSound("complete");  // names are exact
  m.playSound("nothing");
  EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"Complete"}));
  EXPECT_TRUE(engine::Log::drain().empty()) << "an unknown name is silent";
  EXPECT_NE(m.getAudioClipByName("zoom_in"), nullptr);
  EXPECT_EQ(m.getAudioClipByName("next"), nullptr) << "only names the manager lists";
}

TEST_F(SoundManagerTest, SwitchingOffStoresTheChoiceAndSilencesEverything) {
  auto& m = makeSoundManager();
  EXPECT_TRUE(Ky_Sound_Manager::is_soundEnabled()) << "no key reads as on";
  m.setSoundEnabled(false);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(eng().prefs().getInt("sound_enabled", -1), 0);
  EXPECT_FALSE(m.gameObject().activeSelf());
  soundsPlayed();
  m.playSound("next");
  ASSERT_TRUE(world().loadSceneNow("Next"));
  frames(1);
  Ky_Sound_Manager::Instance()->playSound("next");
  EXPECT_TRUE(soundsPlayed().empty());
  // The manager stays the shared instance while its object is inactive, which is what lets
  // setSoundEnabled(true) bring it back later.
  EXPECT_EQ(Ky_Sound_Manager::Instance(), &m);
  EXPECT_FALSE(m.gameObject().activeSelf()) << "the newcomer does not wake the shared manager";
  m.setSoundEnabled(true);
  m.playSound("next");
  EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"next"}));
}

TEST_F(SoundManagerTest, StoredChoiceTakesEffectAtLaunch) {
  // Only a stored 1 means on; 2 and -1 count as off, so this is not a test for non-zero.
  const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
  for (auto [stored, on] : cases) {
    eng().prefs().setInt("sound_enabled", stored);
    auto& m = makeSoundManager("SoundManager" + std::to_string(stored));
    EXPECT_EQ(Ky_Sound_Manager::is_soundEnabled(), on) << stored;
    EXPECT_EQ(m.gameObject().activeSelf(), on) << stored;
    // Each case needs a manager that starts up as the first one. If the old one were left alive,
    // the next would be treated as a newcomer.
    world().destroy(m.gameObject());
    frames(1);
    EXPECT_EQ(Ky_Sound_Manager::Instance(), nullptr);
  }
}

}  // namespace
