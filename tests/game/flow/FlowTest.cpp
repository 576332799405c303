/*
 * Drives the game from the menu through play to the celebration by feeding it keys, mouse input
 * and passing time, then checks the manager, the layers, the preferences and the camera. A launch
 * yields the manager, onLevelStarted begins play, and skipping walls stands in for painting them.
 * Frames and seconds then let waits and turns run, so many checks depend on how much time has
 * passed since the last step. Preferences, the remote configuration and the interstitial counter
 * can outlast a launch, which is why some tests reset them or launch twice on purpose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "base/Ky_Sound_Manager.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/GameplayFixture.h"

namespace {
using testsupport::GameplayTest;

float yaw(const engine::GameObject& o) { return o.transform().localEulerAngles().y; }
// Gives the signed shortest turn in degrees, from -180 up to but not including 180, so a turn
// across the 0/360 seam reads correctly. From 10 to 280: 270 + 540 = 810, which leaves 90 after
// fmod, and 90 - 180 = -90. The 540 is a full turn plus the 180 taken off again; it keeps fmod's
// argument positive for two angles within one turn.
float yawDelta(float from, float to) {
  float d = std::fmod(to - from + 540.f, 360.f) - 180.f;
  return d;
}

class FlowTest : public GameplayTest {};

TEST_F(FlowTest, BackKeyInTheMenuOpensAndClosesTheExitLayerAndClosesSettingsFirst) {
  auto& gm = launch();
  key(engine::Key::Escape);
  EXPECT_TRUE(gm.ui_ExitLayer->activeSelf());
  key(engine::Key::Escape);
  EXPECT_FALSE(gm.ui_ExitLayer->activeSelf());
  gm.didSelectMenuSettings();
  EXPECT_TRUE(gm.ui_SettingsLayer->activeSelf());
  // One press closes one layer: the same key that shuts the settings must not go on to open the
  // exit question.
  key(engine::Key::Escape);
  EXPECT_FALSE(gm.ui_SettingsLayer->activeSelf());
  EXPECT_FALSE(gm.ui_ExitLayer->activeSelf()) << "the exit layer is left alone";
  gm.onLevelStarted();
  frames(1);
  key(engine::Key::Escape);
  EXPECT_FALSE(gm.ui_ExitLayer->activeSelf()) << "during play the back key does nothing";
  EXPECT_FALSE(eng().quitRequested());
}

TEST_F(FlowTest, EscapeWithThePointerOnAWidgetDoesNothingThatFrame) {
  auto& gm = launch();
  // The input is filled in by hand because the pointer position and the key have to arrive in the
  // same frame.
  auto& in = eng().pendingInput();
  in.hasMouse = true;
  in.mousePosition = {540, 420};  // over the menu's play control
  in.keysDown.push_back(engine::Key::Escape);
  frames(1);
  EXPECT_FALSE(gm.ui_ExitLayer->activeSelf());
  // Resting over the house, the pointer leaves the back key working.
  auto& again = eng().pendingInput();
  again.hasMouse = true;
  again.mousePosition = {540, 1200};
  again.keysDown.push_back(engine::Key::Escape);
  frames(1);
  EXPECT_TRUE(gm.ui_ExitLayer->activeSelf());
}

TEST_F(FlowTest, FirstRunSoundChoiceOncePerInstall) {
  UlmaroInternal::RemoteConfig off;
  off.game_settings.sound_enabled = 0;
  KyKit::setRemoteConfig(off);
  launch();
  // The fallback of -1 is neither 0 nor 1, so a key that was never written cannot pass for a
  // stored choice.
  EXPECT_EQ(eng().prefs().getInt("sound_enabled", -1), 0);
  EXPECT_EQ(eng().prefs().getInt("abTestSounds", -1), 1);
  EXPECT_FALSE(Ky_Sound_Manager::Instance()->gameObject().activeSelf());
  KyKit::resetRemoteConfig();  // the remote value goes back to 1
  // Launching again on the same preferences makes this a later run of the same install, now with a
  // remote value that disagrees with the stored one.
  launch();
  EXPECT_EQ(eng().prefs().getInt("sound_enabled", -1), 0) << "later changes of the remote value do nothing";
  EXPECT_FALSE(Ky_Sound_Manager::Instance()->gameObject().activeSelf())
      << "and the stored choice holds at launch";
}

TEST_F(FlowTest, HouseTurnsOnlyAfterCompletionAndAFortyPixelDragAimsTenDegrees) {
  auto& gm = launch();
  const float before = yaw(*gm.cameraAncer);
  mouse(true, false, {200, 900});
  // The drag covers 400 pixels, which would aim the house 100 degrees round after completion, so a
  // leak into the menu could not be missed.
  for (float x = 200; x <= 600; x += 40) mouse(false, false, {x, 900});
  mouse(false, true, {600, 900});
  seconds(1);
  EXPECT_NEAR(yaw(*gm.cameraAncer), before, 1e-3f) << "a drag in the menu never turns the house";

  gm.onLevelStarted();
  skipAllWalls(gm);
  // The spin starts 2.5 seconds after completion, so three seconds are enough to have it running
  // before the touch.
  seconds(3);
  ASSERT_TRUE(gm.levelCompleted);
  ASSERT_TRUE(tweens().isTweening(KyGameManager::kIdleSpinId));
  // Below the level-complete screen's next button, where no widget takes the pointer.
  mouse(true, false, {540, 1000});
  EXPECT_FALSE(tweens().isTweening(KyGameManager::kIdleSpinId)) << "the first touch stops the spin";
  EXPECT_TRUE(gm.canManualyRotateHouse);
  // The yaw is read after the press has stopped the spin; read earlier, it would mix the spin's
  // own turning into the drag's ten degrees.
  const float atDown = yaw(*gm.cameraAncer);
  mouse(false, false, {580, 1000});
  // The pointer moved from 540 to 580, the forty pixels of the test's name, and the two seconds
  // let the house reach its aim.
  seconds(2);
  EXPECT_NEAR(yawDelta(atDown, yaw(*gm.cameraAncer)), 10.f, 0.05f);
}

TEST_F(FlowTest, EachWallCompletesOnceAndTheLastWithTheLevelInOneFrame) {
  auto& gm = launch(3);
  gm.onLevelStarted();
  seconds(1);
  std::vector<float> turns;
  for (int w = 0; w < 3; ++w) {
    // Taken before the skip, because completing the wall is what sets off the turn to the next
    // one.
    const float from = yaw(*gm.cameraAncer);
    skipWall(gm);
    EXPECT_TRUE(gm.house->walls[static_cast<std::size_t>(w)]->wallSuccessfullyCompleted);
    EXPECT_EQ(gm.currentWall.get(), gm.house->walls[static_cast<std::size_t>(w + 1)].get());
    // The two waits bracket the moment painting opens: still closed after 0.62 seconds, open by
    // 0.72. A change to the turn's length has to keep within that window or move both checks.
    seconds(0.62);
    EXPECT_FALSE(gm.house->walls[static_cast<std::size_t>(w + 1)]->canPaint)
        << "the next wall waits for the turn";
    seconds(0.1);
    EXPECT_TRUE(gm.house->walls[static_cast<std::size_t>(w + 1)]->canPaint);
    turns.push_back(yawDelta(from, yaw(*gm.cameraAncer)));
    seconds(0.5);
  }
  for (float t : turns) EXPECT_NEAR(t, -90.f, 0.01f);
  EXPECT_EQ(Var::interstitial_show_count, 3);
  EXPECT_FALSE(gm.levelCompleted);
  skipWall(gm);
  EXPECT_TRUE(gm.house->walls[3]->wallSuccessfullyCompleted);
  EXPECT_TRUE(gm.levelCompleted) << "the last wall and the level complete in the same frame";
  EXPECT_EQ(Var::interstitial_show_count, 4) << "four walls on level 3";
  // Half a second of further frames would show a completion that fires again for a wall already
  // finished.
  frames(30);
  EXPECT_EQ(Var::interstitial_show_count, 4) << "once per wall";
}

TEST_F(FlowTest, InterstitialCounterStaysOnTheFirstTwoLevels) {
  for (int level : {1, 2}) {
    // The counter belongs to no single launch, so it is zeroed for each level; otherwise a count
    // from level 1 would be blamed on level 2.
    Var::interstitial_show_count = 0;
    auto& gm = launch(level);
    gm.onLevelStarted();
    skipAllWalls(gm);
    EXPECT_TRUE(gm.levelCompleted);
    EXPECT_EQ(Var::interstitial_show_count, 0) << level;
  }
}

TEST_F(FlowTest, CompletionSavesTheNextLevelAndClearsTheDrawnHouse) {
  auto& gm = launch(12);
  EXPECT_FALSE(eng().prefs().getString("wall_1", "").empty()) << "level 12 draws and saves its house";
  gm.onLevelStarted();
  skipAllWalls(gm);
  ASSERT_TRUE(gm.levelCompleted);
  EXPECT_EQ(eng().prefs().getInt("level", 0), 13);
  // The fallback "x" differs from the expected value, so a missing key fails here just as an
  // uncleared wall does.
  for (const char* k : Var::Pref::walls) EXPECT_EQ(eng().prefs().getString(k, "x"), "") << k;
  EXPECT_FALSE(eng().prefs().getString("previous_wall_1", "").empty());
  EXPECT_TRUE(gm.ui_LevelCompleted->activeSelf());
}

TEST_F(FlowTest, CompletionCountsOnWithoutWrappingPastTheLargestLevel) {
  struct Case {
    int level, next;
  };
  constexpr int kTop = std::numeric_limits<int>::max();
  // The largest int has no successor, and adding one would overflow, so that level stays where it
  // is. Zero and negative levels count up like the others: -3 becomes -2.
  for (const Case& c : {Case{12, 13}, Case{kTop - 1, kTop}, Case{kTop, kTop}, Case{0, 1}, Case{-3, -2}}) {
    auto& gm = launch(c.level);
    gm.onLevelStarted();
    skipAllWalls(gm);
    ASSERT_TRUE(gm.levelCompleted) << c.level;
    EXPECT_EQ(eng().prefs().getInt("level", 0), c.next) << c.level;
    EXPECT_EQ(gm.level, c.next) << c.level;
  }
}

TEST_F(FlowTest, HintOnLevelOneStaysAndLaterLevelsWaitASecondUnlessTheyMove) {
  auto& one = launch(1);
  one.onLevelStarted();
  frames(1);
  EXPECT_TRUE(one.ui_Tutorial->activeSelf());
  // Two directions are tried on level 1, where even a successful move must leave the hint at full
  // opacity.
  key(engine::Key::Right);
  key(engine::Key::Up);
  seconds(1);
  EXPECT_TRUE(one.ui_Tutorial->activeSelf()) << "level 1 keeps the hint";
  EXPECT_NEAR(one.ui_Tutorial->getComponent<engine::CanvasGroup>()->alpha, 1.f, 1e-4f);

  auto& two = launch(2);
  two.onLevelStarted();
  seconds(0.5);
  EXPECT_FALSE(two.ui_Tutorial->activeSelf());
  EXPECT_TRUE(tweens().isTweening(KyGameManager::kDelayedHintId));
  // With the 0.5 seconds above this makes 1.1, just past the one-second delay.
  seconds(0.6);
  EXPECT_TRUE(two.ui_Tutorial->activeSelf());
  // A successful move fades it out.
  for (auto k : {engine::Key::Right, engine::Key::Left, engine::Key::Up, engine::Key::Down}) {
    key(k);
    seconds(0.5);
  }
  EXPECT_FALSE(two.ui_Tutorial->activeSelf());

  auto& three = launch(3);
  three.onLevelStarted();
  seconds(0.3);
  // The keys go in at about 0.3 seconds, before the hint is due; the 1.5 seconds after them run
  // well past the moment it would have appeared.
  for (auto k : {engine::Key::Right, engine::Key::Left, engine::Key::Up, engine::Key::Down}) key(k);
  seconds(1.5);
  EXPECT_FALSE(three.ui_Tutorial->activeSelf()) << "a move before the second passes means no hint";
}

TEST_F(FlowTest, CameraRisesAndBacksOffForAWideHouse) {
  // Level 4's house has walls 5 wide in slot 1 and 5 wide in slot 2; level 9's are 7 wide.
  auto& gm = launch(9);
  gm.onLevelStarted();
  skipAllWalls(gm);
  ASSERT_TRUE(gm.levelCompleted);
  EXPECT_EQ(gm.biggestWallSize.x, 7.f);
  // The depth is checked as a change from this value, so it has to be read before time runs on;
  // the height is checked as an absolute 17.25.
  const float zBefore = gm.cam->transform().localPosition().z;
  seconds(3.1);
  EXPECT_NEAR(gm.cam->transform().localPosition().y, 17.25f, 1e-3f);
  EXPECT_NEAR(gm.cam->transform().localPosition().z, zBefore - 15.f, 0.5f);
}

TEST_F(FlowTest, LevelLabelAndSkipButtonComeInWhenTheCountdownRunsOut) {
  auto& gm = launch(250);
  EXPECT_EQ(find("Canvas/HUD"), nullptr) << "the HUD waits for play";
  gm.onLevelStarted();
  frames(2);
  ASSERT_NE(find("Canvas/HUD"), nullptr);
  auto* label = find("Canvas/HUD/LevelLabel")->getComponent<engine::Text>();
  EXPECT_EQ(label->text, "LEVEL 250");
  auto* skip = find("Canvas/HUD/SkipWall");
  // The button slides along x: beyond 100 it is off the screen, and at -80 it rests in view.
  EXPECT_GT(skip->getComponent<engine::RectTransform>()->anchoredPosition.x, 100.f)
      << "out of view at the start";
  seconds(20.5);
  EXPECT_NEAR(skip->getComponent<engine::RectTransform>()->anchoredPosition.x, -80.f, 1.f);
  EXPECT_TRUE(skip->getComponent<engine::Button>()->interactable);
}

TEST_F(FlowTest, SkipOnAPhoneWaitsForTheVideo) {
  auto& gm = launch(1, engine::RuntimePlatform::Android);
  gm.onLevelStarted();
  seconds(1);
  // Choosing the button must not paint by itself; the reward hangs on the finished callback, which
  // the test calls in the video's place.
  gm.didSelectSkipWallVideoButton();
  frames(2);
  EXPECT_FALSE(gm.house->walls[0]->isFullyPainted);
  gm.onSkipWallVideoFinished();
  frames(2);
  EXPECT_TRUE(gm.house->walls[0]->isFullyPainted) << "a watched video grants the reward on a phone too";
  EXPECT_TRUE(gm.house->walls[0]->wallSuccessfullyCompleted);
}

}  // namespace

namespace {
TEST_F(FlowTest, IdleSpinKeepsTurningPastItsFirstLoop) {
  auto& gm = launch(2);
  gm.onLevelStarted();
  skipAllWalls(gm);
  ASSERT_TRUE(gm.levelCompleted);
  // This adds the wait, one whole loop and two seconds more, so a spin that ran only once would
  // have stopped by now.
  seconds(2.5 + 15 + 2);  // past the first 15 s loop
  EXPECT_TRUE(tweens().isTweening(KyGameManager::kIdleSpinId));
  const float before = gm.cameraAncer->transform().localEulerAngles().y;
  seconds(1);
  // No wrap handling is needed: one second turns the house about 24 degrees, and across the seam
  // the plain difference is about 336, still above 1.
  EXPECT_GT(std::fabs(before - gm.cameraAncer->transform().localEulerAngles().y), 1.f) << "still turning";
}
}  // namespace

namespace {
class CelebrationTest : public GameplayTest {
 protected:
  // Returns in the frame of completion, so callers can time the celebration from there. It uses
  // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
  KyGameManager& completeLevel(int level) {
    auto& gm = launch(level);
    gm.onLevelStarted();
    skipAllWalls(gm);
    EXPECT_TRUE(gm.levelCompleted);
    return gm;
  }
  // Searches the ids the tweens report as running, which must leave the spin out while it is still
  // waiting.
  bool listsIdleSpin() {
    const auto ids = tweens().runningIds();
    return std::find(ids.begin(), ids.end(), KyGameManager::kIdleSpinId) != ids.end();
  }
};

// The spin waits 2.5 s after the level's last turn; a tap in the wait must not cost the house its
// spin, and nothing reports the spin before it turns.
TEST_F(CelebrationTest, IdleSpinStartsOnlyAfterItsWaitAndATapInTheWaitChangesNothing) {
  auto& gm = completeLevel(2);
  int listed = 0;
  for (int f = 0; f < 60; ++f) {
    listed += listsIdleSpin() ? 1 : 0;
    frames(1);
  }
  EXPECT_EQ(listed, 0) << "frames of the first second that listed the spin before it started";
  mouse(true, false, {540, 1000});  // where the level-complete screen takes no pointer
  mouse(false, true, {540, 1000});
  EXPECT_FALSE(gm.canManualyRotateHouse) << "a tap during the wait changes nothing";
  // Sixty frames, the tap and these 1.3 seconds come to about 2.3, still inside the 2.5 second
  // wait; the next 0.2 carry it over.
  seconds(1.3);
  EXPECT_FALSE(listsIdleSpin());
  seconds(0.2);  // 2.5 s after completion
  ASSERT_TRUE(listsIdleSpin());
  EXPECT_TRUE(tweens().isTweening(KyGameManager::kIdleSpinId));
  seconds(5);
  const float before = yaw(*gm.cameraAncer);
  seconds(1);
  EXPECT_NEAR(yawDelta(before, yaw(*gm.cameraAncer)), -24.f, 0.5f) << "360 degrees in 15 s";
  // And the first touch after the wait still hands the house over.
  mouse(true, false, {540, 1000});
  EXPECT_FALSE(tweens().isTweening(KyGameManager::kIdleSpinId));
  EXPECT_TRUE(gm.canManualyRotateHouse);
}

// The level-up clip follows the player's sound choice like every other sound.
TEST_F(CelebrationTest, LevelUpClipFollowsTheSoundChoice) {
  for (bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn);
    auto& gm = launch(2);
    Ky_Sound_Manager::Instance()->setSoundEnabled(soundOn);
    gm.onLevelStarted();
    for (int w = 0; w < 3; ++w) {
      seconds(1);
      skipWall(gm);
    }
    seconds(1);
    // Throws away the clips of the first three walls, so the list read after the last skip holds
    // only what finishing the level played.
    eng().service<engine::Audio>().drainPlayed();
    skipWall(gm);
    ASSERT_TRUE(gm.levelCompleted);
    bool levelUp = false;
    for (auto& p : eng().service<engine::Audio>().drainPlayed()) levelUp = levelUp || p.clip == "LevelUp";
    EXPECT_EQ(levelUp, soundOn);
  }
}

// The skip-wall button comes in once per wall, however often the countdown runs out, and a
// delay of 0 brings it in at once.
TEST_F(CelebrationTest, SkipButtonComesInOncePerWall) {
  struct Case {
    float delay;
    double watch;  // seconds of play watched after it came in
  };
  // The watch outlasts further countdowns: 45 seconds hold two more of 20, and 10 seconds hold
  // three more of 3, so a button that came in again would be caught.
  for (const Case c : {Case{20.f, 45.0}, Case{3.f, 10.0}, Case{0.f, 3.0}}) {
    SCOPED_TRACE(c.delay);
    UlmaroInternal::RemoteConfig cfg;
    cfg.game_settings.skip_wall_button_appear_delay = c.delay;
    KyKit::setRemoteConfig(cfg);
    auto& gm = launch(3);
    gm.onLevelStarted();
    seconds(c.delay + 0.6);
    auto* skip = find("Canvas/HUD/SkipWall");
    ASSERT_NE(skip, nullptr);
    auto* rect = skip->getComponent<engine::RectTransform>();
    EXPECT_NEAR(rect->anchoredPosition.x, -80.f, 1.f) << "in view";
    // Keeps the largest x seen in any watched frame, since a slide out and back could be over
    // before a single check at the end.
    float farthest = -80.f;
    for (int f = 0; f < static_cast<int>(c.watch * 60); ++f) {
      frames(1);
      farthest = std::max(farthest, rect->anchoredPosition.x);
    }
    EXPECT_LT(farthest, -70.f) << "it stays in view, never slides in again";
    EXPECT_TRUE(skip->getComponent<engine::Button>()->interactable);
    // The next wall offers it again once its own countdown runs out.
    skipWall(gm);
    seconds(0.6);
    // With no delay the button is already back after 0.6 seconds, so there is no hidden state to
    // check.
    if (c.delay > 0.f) {
      EXPECT_GT(rect->anchoredPosition.x, 150.f) << "hidden with the wall";
    }
    seconds(c.delay + 0.6);
    EXPECT_NEAR(rect->anchoredPosition.x, -80.f, 1.f) << "back for the next wall";
    // Puts the remote values back so that this case's delay does not carry over into later
    // launches.
    KyKit::resetRemoteConfig();
  }
}
}  // namespace
