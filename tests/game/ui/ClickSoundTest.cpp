// Buttons without a sound of their own click through the sound manager, so the click obeys the
// player's sound switch; play and next keep their own sounds only.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/GameplayFixture.h"
#include "ui/ToggleVisuals.h"

namespace {

// Checks go through heard(), which empties the audio service's list of played clips, so a count
// covers just what played since the previous call. Tests therefore call it and drop the result
// before the press they mean to measure.
class ClickSoundTest : public testsupport::GameplayTest {
 protected:
  // A real press: the pointer goes down and up over the control's middle.
  void press(const std::string& path) {
    // A failed ASSERT leaves this helper, not the calling test, so the caller's own checks still
    // run after it.
    engine::GameObject* o = find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    const glm::vec2 at = o->getComponent<engine::RectTransform>()->screenRect().center();
    mouse(true, false, at);
    mouse(false, true, at);
    frames(1);
  }
  std::vector<std::string> heard() {
    std::vector<std::string> names;
    for (auto& p : eng().service<engine::Audio>().drainPlayed()) names.push_back(p.clip);
    return names;
  }
  static int clicks(const std::vector<std::string>& sounds) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), "Button_Click"));
  }
};

TEST_F(ClickSoundTest, EveryPlainButtonClicksOnce) {
  auto& gm = launch(1);
  frames(30);
  // Drops whatever played during launch, so the first press is counted from an empty list.
  heard();
  // Each press, in an order that opens the layer the next one lives on.
  const char* presses[] = {"Canvas/Menu/TopBar/SettingsButton",
                           "Canvas/SettingsLayer/Panel/VibrationSlot/Vibration",
                           "Canvas/SettingsLayer/Panel/BackSlot/Back"};
  for (const char* path : presses) {
    press(path);
    // The wait comes before the count, so a second click arriving within 0.6 s would show up as 2.
    seconds(0.6);
    EXPECT_EQ(clicks(heard()), 1) << path;
  }
  key(engine::Key::Escape);
  seconds(0.6);
  ASSERT_TRUE(gm.ui_ExitLayer->activeSelf());
  // Drops anything heard while the exit layer opened, so the count below belongs to the No button
  // alone.
  heard();
  press("Canvas/ExitLayer/Popup/No");
  EXPECT_EQ(clicks(heard()), 1) << "exit: no";
}

TEST_F(ClickSoundTest, ClickFollowsTheSoundSwitch) {
  launch(1);
  frames(30);
  press("Canvas/Menu/TopBar/SettingsButton");
  seconds(0.6);
  heard();
  press("Canvas/SettingsLayer/Panel/SoundSlot/Sound");  // off
  // The switch's own press is left out of the check; the vibration press after it is the one
  // judged.
  heard();
  press("Canvas/SettingsLayer/Panel/VibrationSlot/Vibration");
  EXPECT_EQ(clicks(heard()), 0) << "sound is off: the click is silent too";
  press("Canvas/SettingsLayer/Panel/SoundSlot/Sound");  // on again
  heard();
  press("Canvas/SettingsLayer/Panel/VibrationSlot/Vibration");
  EXPECT_EQ(clicks(heard()), 1);
}

TEST_F(ClickSoundTest, PlayKeepsItsOwnSoundOnly) {
  launch(1);
  frames(30);
  heard();
  press("Canvas/Menu/Play");
  // Kept in a variable because a second heard() would come back without these clips and the search
  // for zoom_in would fail.
  const auto sounds = heard();
  EXPECT_EQ(clicks(sounds), 0);
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "zoom_in"), sounds.end());
}

TEST_F(ClickSoundTest, SoundSwitchShowsItsStateByLookAndColour) {
  launch(1);
  frames(30);
  press("Canvas/Menu/TopBar/SettingsButton");
  seconds(0.6);
  auto* toggle = find("Canvas/SettingsLayer/Panel/SoundSlot/Sound")->getComponent<Ky_Toggle_Btn>();
  ASSERT_NE(toggle, nullptr);
  engine::GameObject* on = toggle->activeToggle.get();
  engine::GameObject* off = toggle->inactiveToggle.get();
  ASSERT_TRUE(on && off);
  // A fresh launch has the sound on, so one press must swap the two looks.
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  press("Canvas/SettingsLayer/Panel/SoundSlot/Sound");
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());
  auto colourOf = [](engine::GameObject* o) { return o->getComponent<engine::Image>()->color; };
  EXPECT_NE(colourOf(on), colourOf(off)) << "on and off differ by colour, not only by words";
}

}  // namespace
