/*
 * Checks the settings layer, the exit popup and the two-state looks on objects wired by hand. The
 * tests call a layer's methods directly, step the clock with frames() at a sixtieth of a second
 * each, and compare scales with eased(), which gives the expected tween value for a progress and a
 * duration. The sound choice travels from the stored sound_enabled value to the look when the
 * layer opens, and from a press back to the store, the sound manager's object and the look.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/prefs/Prefs.h"
#include "game/ui/UiLayerFixture.h"
#include "ui/KyLayerManager.h"
#include "ui/KyMoLayerSetting.h"
#include "ui/ToggleVisuals.h"

namespace {
using engine::Ease;
using engine::GameObject;

// ---- Settings layer -------------------------------------------------------------------------

class SettingsLayerTest : public uitest::UiLayerTest {
 protected:
  void SetUp() override {
    UiLayerTest::SetUp();
    auto& layer = object("Settings");
    settings = &layer.addComponent<KyMoLayerSetting>();
    auto& sound = with<engine::Button>("Sound", &layer);
    toggle = &sound.gameObject().addComponent<Ky_Toggle_Btn>();
    on = &object("On", &sound.gameObject());
    off = &object("Off", &sound.gameObject());
    toggle->activeToggle = on;
    toggle->inactiveToggle = off;
    settings->soundButton = &sound;
    settings->vibrationButton = &with<engine::Button>("Vibration", &layer);
  }
  // The default of -1 tells a choice that was never stored apart from a stored off, which is 0.
  int storedChoice() { return eng().prefs().getInt("sound_enabled", -1); }
  // Which look shows: "on", "off", or what else is wrong.
  std::string look() const {
    if (on->activeSelf() && !off->activeSelf()) return "on";
    if (off->activeSelf() && !on->activeSelf()) return "off";
    return on->activeSelf() ? "both" : "none";
  }

  KyMoLayerSetting* settings = nullptr;
  Ky_Toggle_Btn* toggle = nullptr;
  GameObject* on = nullptr;
  GameObject* off = nullptr;
};

TEST_F(SettingsLayerTest, OpeningWithSoundOffShowsOffAndOnePressTurnsItOn) {
  // The choice is stored before the manager is made, because the test needs the manager to come up
  // already inactive.
  eng().prefs().setInt("sound_enabled", 0);
  Ky_Sound_Manager& sound = soundManager();
  ASSERT_FALSE(sound.gameObject().activeSelf());
  settings->animateOnEnter();
  EXPECT_EQ(look(), "off");

  settings->didSelectSoundButton();
  EXPECT_EQ(storedChoice(), 1);
  EXPECT_TRUE(sound.gameObject().activeSelf()) << "unmuted at once";
  EXPECT_EQ(look(), "on");

  settings->didSelectSoundButton();
  EXPECT_EQ(storedChoice(), 0);
  EXPECT_FALSE(sound.gameObject().activeSelf());
  EXPECT_EQ(look(), "off");
}

TEST_F(SettingsLayerTest, OpeningWithSoundOnShowsOn) {
  soundManager();
  settings->animateOnEnter();
  EXPECT_EQ(look(), "on");
  EXPECT_EQ(storedChoice(), -1) << "opening only reads the choice";
}

// Without a manager a press neither stores a choice nor flips the look. The second half makes a
// manager first, so that nothing changing there is down to the two controls and not to its
// absence.
TEST_F(SettingsLayerTest, PressesWithoutASoundManagerAndTheInertControlsChangeNothing) {
  settings->animateOnEnter();
  ASSERT_EQ(look(), "on");
  settings->didSelectSoundButton();
  EXPECT_EQ(storedChoice(), -1);
  EXPECT_EQ(look(), "on");

  Ky_Sound_Manager& sound = soundManager();
  settings->didSelectVibrationButton();
  settings->didSelectGdprButton();
  EXPECT_EQ(storedChoice(), -1);
  EXPECT_EQ(look(), "on");
  EXPECT_TRUE(sound.gameObject().activeSelf());
}

TEST_F(SettingsLayerTest, ListedObjectsPopInOneAfterAnother) {
  std::vector<GameObject*> items;
  for (int i = 0; i < 3; ++i) {
    GameObject& o = object("Item" + std::to_string(i), &settings->gameObject());
    settings->listOfAnimationObjects.push_back(&o);
    items.push_back(&o);
  }
  settings->animateOnEnter();
  // All items shrink at once, also those whose pop starts later; an item left at full size would
  // jump down when its turn came.
  for (GameObject* o : items) EXPECT_FLOAT_EQ(o->transform().localScale().x, 0.9f) << o->name();
  frames(6);  // 0.1 s: the first halfway, the second a quarter in, the third not started
  EXPECT_NEAR(items[0]->transform().localScale().x, eased(0.9f, 1.f, Ease::InOutSine, 0.5f, 0.2f), 1e-4);
  EXPECT_NEAR(items[1]->transform().localScale().x, eased(0.9f, 1.f, Ease::InOutSine, 0.25f, 0.2f), 1e-4);
  EXPECT_FLOAT_EQ(items[2]->transform().localScale().x, 0.9f);
  // The id is still busy at 0.1 s and free at frame 18, when the last item, started at 0.1 s, has
  // run its 0.2 s.
  EXPECT_TRUE(tweens().isTweening(KyLayerManager::kPopupSpringId));
  frames(12);  // 0.3 s: the last ends at 0.2 + 2 x 0.05
  for (GameObject* o : items) EXPECT_FLOAT_EQ(o->transform().localScale().x, 1.f) << o->name();
  EXPECT_FALSE(tweens().isTweening(KyLayerManager::kPopupSpringId));
}

// ---- Exit layer ---------------------------------------------------------------------------

class ExitLayerTest : public SettingsLayerTest {
 protected:
  // Keeps the settings layer from the base fixture, so one test can work with both layers.
  void SetUp() override {
    SettingsLayerTest::SetUp();
    auto& layer = object("Exit");
    exitLayer = &layer.addComponent<KyLayerManager>();
    popup = &object("Popup", &layer);
    exitLayer->popup = popup;
    exitLayer->yesButton = &object("Yes", popup);
    exitLayer->noButton = &object("No", popup);
  }
  float popupScale() const { return popup->transform().localScale().x; }

  KyLayerManager* exitLayer = nullptr;
  GameObject* popup = nullptr;
};

TEST_F(ExitLayerTest, PopupSpringsInFromNothing) {
  exitLayer->prepare();
  EXPECT_EQ(popup->transform().localScale(), glm::vec3(0.f));
  EXPECT_TRUE(tweens().isTweening(222665));
  // Fifteen frames are 0.25 s, half of the 0.5 s spring; the next fifteen finish it.
  frames(15);
  EXPECT_NEAR(popupScale(), eased(0.f, 1.f, Ease::OutElastic, 0.5f, 0.5f, 1.f, 0.65f), 1e-4);
  frames(15);
  EXPECT_EQ(popup->transform().localScale(), glm::vec3(1.f));
  EXPECT_FALSE(tweens().isTweening(222665));
}

TEST_F(ExitLayerTest, OpeningTwiceRestartsFromNothingEachTime) {
  for (int open = 0; open < 2; ++open) {
    exitLayer->prepare();
    EXPECT_EQ(popup->transform().localScale(), glm::vec3(0.f)) << open;
    EXPECT_EQ(tweens().count(), 1) << "the earlier spring was stopped";
    // The first round stops 0.15 s into the 0.5 s spring, so the second opening meets one still
    // running; the second round runs the full 30 frames.
    frames(open == 0 ? 9 : 30);
  }
  EXPECT_EQ(popup->transform().localScale(), glm::vec3(1.f));
}

TEST_F(ExitLayerTest, OpeningSettingsDuringTheSpringStopsItWhereItIs) {
  // Two rounds, without and with a listed item, because stopping the popup must not depend on
  // there being items to animate.
  for (bool withItems : {false, true}) {
    if (withItems) settings->listOfAnimationObjects.push_back(&object("Item", &settings->gameObject()));
    exitLayer->prepare();
    frames(6);
    const glm::vec3 caught = popup->transform().localScale();
    ASSERT_GT(caught.x, 0.f);
    settings->animateOnEnter();
    // Forty frames are 0.67 s, more than the 0.4 s the spring had left, so a spring still running
    // would have reached 1 by now.
    frames(40);
    EXPECT_EQ(popup->transform().localScale(), caught) << withItems;
    if (withItems) {
      EXPECT_FLOAT_EQ(settings->listOfAnimationObjects[0]->transform().localScale().x, 1.f)
          << "its own pops still run";
    }
  }
}

// ---- Two-state looks --------------------------------------------------------------------------

TEST_F(SettingsLayerTest, EachTwoStateLookShowsExactlyOneLook) {
  struct Start {
    bool on, off;
  };
  // The four possible earlier states are tried against both targets: code that merely flipped each
  // object would fail when both or none were showing.
  const Start starts[] = {{true, true}, {false, false}, {true, false}, {false, true}};
  auto& generic = with<Ky_Start>("State");
  GameObject& a = object("Active", &generic.gameObject());
  GameObject& b = object("Inactive", &generic.gameObject());
  generic.activeState = &a;
  generic.inactiveState = &b;
  for (const Start& s : starts)
    for (bool state : {true, false}) {
      on->setActive(s.on);
      off->setActive(s.off);
      toggle->setActiveState(state);
      EXPECT_EQ(look(), state ? "on" : "off") << s.on << s.off << state;
      a.setActive(s.on);
      b.setActive(s.off);
      generic.refreshState(state);
      EXPECT_EQ(a.activeSelf(), state) << s.on << s.off << state;
      EXPECT_EQ(b.activeSelf(), !state) << s.on << s.off << state;
    }
}

// look() is not used here, since the off object is no longer wired to the toggle.
TEST_F(SettingsLayerTest, ALookWithoutItsOffObjectStillShowsTheOnOne) {
  toggle->inactiveToggle = nullptr;
  toggle->setActiveState(false);
  EXPECT_FALSE(on->activeSelf());
  toggle->setActiveState(true);
  EXPECT_TRUE(on->activeSelf());
}

}  // namespace
