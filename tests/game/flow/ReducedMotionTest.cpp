// Reduced motion: a level's completion by cuts (no spin, no confetti, no springs or pulses), the
// same moments as with full motion or sooner, and the choice from the settings or the system.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "base/Accessibility.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Pressable.h"
#include "support/GameplayFixture.h"

namespace {

// What a level's completion showed, frame by frame, from the frame it completed.
struct Finish {
  float yawTurned = 0.f;           // the most the pivot turned between two frames, degrees
  bool confetti = false;           // a confetti emitter group appeared
  bool idleSpin = false;           // the idle spin ran
  std::optional<float> nextShown;  // seconds until the next control was full size and pressable
  std::optional<float> wallTurn;   // seconds from a finished first wall to the second one playable
  float cameraYAtStart = 0.f;      // the camera's height the frame after completion
  bool turnByHand = false;         // the house could be turned by hand 2.6 s after completion
  bool nextPulses = false;
};

class ReducedMotionTest : public testsupport::GameplayTest {
 protected:
  Finish play(bool reduced) {
    auto& gm = launch(2);
    eng().prefs().setInt(Var::Pref::reduced_motion, reduced ? 1 : 0);
    frames(5);
    gm.onLevelStarted();
    seconds(1);
    Finish f;
    // The first wall, then the time until the second accepts swipes.
    skipWall(gm);
    for (int i = 0; i < 240; ++i) {
      if (gm.house->walls[1]->canPaint) {
        f.wallTurn = static_cast<float>(i) / 60.f;
        break;
      }
      frames(1);
    }
    for (int w = 1; w < 4; ++w) {
      seconds(1);
      skipWall(gm);
    }
    EXPECT_TRUE(gm.levelCompleted);
    engine::GameObject* next = find("Canvas/LevelCompleted/Next");
    auto* nextButton = next ? next->getComponent<engine::Button>() : nullptr;
    EXPECT_NE(nextButton, nullptr);
    float lastYaw = gm.cameraAncer->transform().eulerAngles().y;
    f.cameraYAtStart = gm.cam->transform().localPosition().y;
    for (int i = 1; i <= 5 * 60; ++i) {
      frames(1);
      const float yaw = gm.cameraAncer->transform().eulerAngles().y;
      float d = std::fabs(yaw - lastYaw);
      d = std::min(d, 360.f - d);
      f.yawTurned = std::max(f.yawTurned, d);
      lastYaw = yaw;
      f.confetti = f.confetti || eng().world().find("Confetti") != nullptr ||
                   (gm.house && gm.house->transform().find("Confetti"));
      f.idleSpin = f.idleSpin || tweens().isTweening(KyGameManager::kIdleSpinId);
      if (!f.nextShown && nextButton && next->transform().localScale().x >= 1.f &&
          engine::whyNotPressable(eng().service<engine::EventSystem>(), *nextButton).empty())
        f.nextShown = static_cast<float>(i) / 60.f;
      if (i == 156) f.turnByHand = gm.canManualyRotateHouse;
      if (auto* content = find("Canvas/LevelCompleted/Next/Content"))
        f.nextPulses = f.nextPulses || content->transform().localScale().x < 0.99f;
    }
    return f;
  }
};

TEST_F(ReducedMotionTest, CompletionCutsWhereFullMotionMovesAndNoWaitIsLonger) {
  const Finish full = play(false);
  const Finish calm = play(true);
  // Full motion shows what reduced motion takes away, so the measures can see it.
  EXPECT_GT(full.yawTurned, 1.f);
  EXPECT_TRUE(full.confetti);
  EXPECT_TRUE(full.idleSpin);
  EXPECT_TRUE(full.nextPulses);

  EXPECT_LT(calm.yawTurned, 0.01f) << "no spin, no idle spin: the house stands still";
  EXPECT_FALSE(calm.confetti);
  EXPECT_FALSE(calm.idleSpin);
  EXPECT_FALSE(calm.nextPulses);
  EXPECT_NEAR(calm.cameraYAtStart, 17.25f, 0.01f) << "the camera is cut to its height";
  EXPECT_TRUE(calm.turnByHand) << "the house can be turned by hand when the idle spin would start";

  ASSERT_TRUE(full.nextShown && calm.nextShown && full.wallTurn && calm.wallTurn);
  EXPECT_LE(*calm.nextShown, *full.nextShown) << "the next control is there no later";
  EXPECT_LE(*calm.wallTurn, *full.wallTurn) << "the turn to the next wall is no longer";
}

TEST_F(ReducedMotionTest, TheSavedChoiceWinsOverTheSystemsWish) {
  launch(1);
  struct Case {
    std::optional<int> saved;
    bool system, want;
  };
  const Case cases[] = {
      {std::nullopt, false, false}, {std::nullopt, true, true}, {0, true, false}, {1, false, true}};
  for (const Case& c : cases) {
    if (c.saved)
      eng().prefs().setInt(Var::Pref::reduced_motion, *c.saved);
    else
      eng().prefs().deleteKey(Var::Pref::reduced_motion);
    accessibility::setSystemPrefersReducedMotion(c.system);
    EXPECT_EQ(accessibility::reducedMotion(), c.want) << (c.saved ? *c.saved : -1) << " " << c.system;
  }
}

TEST_F(ReducedMotionTest, TheSettingsSwitchesSaveTheChoicesAndShowThem) {
  auto& gm = launch(1);
  frames(30);
  gm.didSelectMenuSettings();
  frames(2);
  struct Case {
    const char* path;
    const char* key;
  };
  for (const Case& c :
       {Case{"Canvas/SettingsLayer/Panel/MotionSlot/ReducedMotion", Var::Pref::reduced_motion},
        Case{"Canvas/SettingsLayer/Panel/ContrastSlot/HighContrast", Var::Pref::high_contrast}}) {
    engine::GameObject* control = find(c.path);
    ASSERT_NE(control, nullptr) << c.path;
    engine::Transform* on = control->transform().find("On");
    engine::Transform* off = control->transform().find("Off");
    ASSERT_TRUE(on && off) << c.path;
    EXPECT_TRUE(off->gameObject().activeSelf()) << "off by default: " << c.path;
    for (int want : {1, 0}) {
      control->getComponent<engine::Button>()->invokeClick();
      frames(1);
      EXPECT_EQ(eng().prefs().getInt(c.key, -1), want) << c.path;
      EXPECT_EQ(on->gameObject().activeSelf(), want == 1) << c.path;
      EXPECT_EQ(off->gameObject().activeSelf(), want == 0) << c.path;
    }
  }
}

}  // namespace
