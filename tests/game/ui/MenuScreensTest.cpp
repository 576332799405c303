/*
 * Checks the timing and end states of the main menu, the heads-up display and the level-complete
 * screen on layers wired by hand in SetUp. Tests start an animation, by its method or by letting
 * the first frame run, then step frames of a sixtieth of a second and compare the value on the
 * object with eased() for the same ends, curve, progress and duration. Tween counts show whether a
 * restarted slide replaced the old one. The saved level and the menu-seen flag live in Var,
 * outside the layers, so a level must be saved before the HUD's first frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Ui.h"
#include "game/ui/UiLayerFixture.h"
#include "ui/Ky_GamePlay.h"
#include "ui/Ky_Level_Ui.h"
#include "ui/Ky_Ui_Main.h"

namespace {
using engine::Ease;
using engine::GameObject;

// ---- Main menu ---------------------------------------------------------------------------

class MainMenuTest : public uitest::UiLayerTest {
 protected:
  void SetUp() override {
    UiLayerTest::SetUp();
    auto& layer = object("Menu");
    menu = &layer.addComponent<Ky_Ui_Main>();
    prompt = &with<engine::Image>("TapToPlay", &layer);
    group = &prompt->gameObject().addComponent<engine::CanvasGroup>();
    logo = &with<engine::Image>("Logo", &layer);
    menu->tap_to_play = prompt;
    menu->logo = logo;
    menu->settings = &with<engine::Button>("Settings", &layer);
    hud = &object("Gameplay");
    hud->setActive(false);
    menu->GamePlay = hud;
    // Pairs each name with a pointer to the matching member, so a piece lands both in its menu
    // field and in pieces, which the tests loop over.
    for (auto [name, field] : {std::pair{"Play", &Ky_Ui_Main::play}, std::pair{"Shop", &Ky_Ui_Main::shop},
                               std::pair{"Clem", &Ky_Ui_Main::clem}, std::pair{"Img", &Ky_Ui_Main::img}}) {
      GameObject& piece = object(name, &layer);
      menu->*field = &piece;
      pieces.push_back(&piece);
    }
  }
  float promptScale() { return prompt->gameObject().transform().localScale().x; }

  Ky_Ui_Main* menu = nullptr;
  engine::Image* prompt = nullptr;
  engine::CanvasGroup* group = nullptr;
  engine::Image* logo = nullptr;
  GameObject* hud = nullptr;
  std::vector<GameObject*> pieces;
};

TEST_F(MainMenuTest, OpeningMarksTheMenuSeenAndPulsesThePromptBackAndForth) {
  // Creating the component is not enough to mark the menu as seen; the flag is set once a frame
  // has run.
  EXPECT_FALSE(Var::did_see_main_menu);
  frames(1);
  EXPECT_TRUE(Var::did_see_main_menu);
  // Started in the first frame: after n frames it has played n sixtieths.
  frames(11);  // 0.2 s, half a swing
  EXPECT_NEAR(promptScale(), eased(1.f, 0.9f, Ease::InOutSine, 0.5f, 0.4f), 1e-4);
  frames(12);  // 0.4 s
  EXPECT_NEAR(promptScale(), 0.9f, 1e-4);
  frames(12);  // 0.6 s: on its way back
  // InOutSine is halfway at half time, so 0.2 s into the 0.4 s swing from 0.9 to 1 gives 0.95.
  EXPECT_NEAR(promptScale(), 0.95f, 1e-4);
  frames(12);  // 0.8 s
  EXPECT_NEAR(promptScale(), 1.f, 1e-4);
  // Frame 72 is 1.2 s, the end of the third swing of 0.4 s, so the scale is at its low point.
  frames(24);  // 1.2 s: and down again, without end
  EXPECT_NEAR(promptScale(), 0.9f, 1e-4);
  const glm::vec3 s = prompt->gameObject().transform().localScale();
  EXPECT_FLOAT_EQ(s.x, s.z) << "every axis pulses";
}

TEST_F(MainMenuTest, ExitHidesThePiecesFadesPromptAndLogoAndShowsTheHud) {
  frames(1);
  menu->animateOnExit();
  for (GameObject* piece : pieces) EXPECT_FALSE(piece->activeSelf()) << piece->name();
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_TRUE(menu->gameObject().activeSelf()) << "the layer stays, its faded pieces invisible";

  // No ease named: the library's default curve.
  frames(8);  // 0.133 s
  // The fade takes 0.25 s, which is 15 frames, so frame 8 is at progress 8/15.
  EXPECT_NEAR(group->alpha, eased(1.f, 0.f, tweens().defaultEase(), 8.f / 15.f, 0.25f), 1e-4);
  // The prompt fades through its CanvasGroup and the logo through its own colour, yet the two must
  // stay in step.
  EXPECT_NEAR(logo->color.w, group->alpha, 1e-6);
  frames(7);  // 0.25 s
  EXPECT_FLOAT_EQ(group->alpha, 0.f);
  EXPECT_FLOAT_EQ(logo->color.w, 0.f);
  EXPECT_FLOAT_EQ(logo->color.x, 1.f) << "only the alpha fades";
}

TEST_F(MainMenuTest, AnimateOnEnterLeavesEverythingAsItIs) {
  frames(1);
  menu->animateOnEnter();
  frames(3);
  for (GameObject* piece : pieces) EXPECT_TRUE(piece->activeSelf());
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha, 1.f);
}

TEST_F(MainMenuTest, DestroyMeRemovesTheMenuLayer) {
  // These references turn false once their target is gone; the raw menu and pieces pointers must
  // not be read after the destroy.
  engine::Ref<Ky_Ui_Main> ref(menu);
  engine::ObjRef piece(pieces[0]);
  engine::ObjRef otherLayer(hud);
  menu->destroyMe();
  frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(piece) << "with everything below it";
  EXPECT_TRUE(otherLayer) << "the HUD is another layer";
}

// ---- Heads-up display ----------------------------------------------------------------------

class HudTest : public uitest::UiLayerTest {
 protected:
  void SetUp() override {
    UiLayerTest::SetUp();
    makeHud();
  }
  // Kept apart from SetUp so that a test can save a level first and then build a new HUD; the
  // members then point to the newest one.
  void makeHud() {
    auto& layer = object("Gameplay");
    hud = &layer.addComponent<Ky_GamePlay>();
    label = &with<engine::Text>("Level", &layer);
    hud->levelLabel = label;
    skip = &object("SkipWall", &layer);
    rect = &skip->addComponent<engine::RectTransform>();
    // x 200 is the hidden place off screen and -80 the shown one; y 35 must survive the slides.
    rect->anchoredPosition = {200.f, 35.f};
    button = &skip->addComponent<engine::Button>();
    hud->skipWallButton = skip;
  }
  float x() const { return rect->anchoredPosition.x; }

  Ky_GamePlay* hud = nullptr;
  engine::Text* label = nullptr;
  GameObject* skip = nullptr;
  engine::RectTransform* rect = nullptr;
  engine::Button* button = nullptr;
};

TEST_F(HudTest, LabelShowsTheSavedLevel) {
  const std::pair<int, const char*> cases[] = {{1, "LEVEL 1"}, {12, "LEVEL 12"}, {250, "LEVEL 250"}};
  for (auto [level, text] : cases) {
    Var::setLevel(level);
    // A new HUD is needed for each level, because the label is filled from the level saved by its
    // first frame.
    makeHud();
    frames(1);
    EXPECT_EQ(label->text, text) << level;
  }
}

TEST_F(HudTest, FreshInstallShowsLevelOne) {
  frames(1);
  EXPECT_EQ(label->text, "LEVEL 1");
}

TEST_F(HudTest, ShowSlidesTheButtonInFromOffScreenWithASpring) {
  skip->setActive(false);
  // Put at the shown place on purpose: the slide must still begin at 200, not where the button
  // happens to be.
  rect->anchoredPosition = {-80.f, 35.f};
  hud->showSkipWallButton();
  EXPECT_TRUE(skip->activeSelf());
  EXPECT_FLOAT_EQ(x(), 200.f) << "starts off screen wherever it was";
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 35.f);
  frames(15);
  EXPECT_NEAR(x(), eased(200.f, -80.f, Ease::OutElastic, 0.5f, 0.5f, 1.f, 0.75f), 1e-3);
  frames(15);
  EXPECT_FLOAT_EQ(x(), -80.f);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 35.f);
}

TEST_F(HudTest, HideSlidesOutAndDisablesAtOnceButStaysActive) {
  hud->showSkipWallButton();
  frames(30);
  hud->hideSkipWallButton();
  EXPECT_FALSE(button->interactable);
  EXPECT_TRUE(skip->activeSelf());
  frames(15);
  // Half the time is half the distance on this curve: (-80 + 200) / 2 = 60.
  EXPECT_NEAR(x(), eased(-80.f, 200.f, Ease::InOutSine, 0.5f, 0.5f), 1e-3);
  frames(15);
  EXPECT_FLOAT_EQ(x(), 200.f);
  EXPECT_FALSE(button->interactable);
}

TEST_F(HudTest, HidingTwiceRestartsFromWhereItIs) {
  hud->showSkipWallButton();
  frames(30);
  hud->hideSkipWallButton();
  // Twelve frames are 0.2 s, progress 0.4, which puts the button near x 17. The second hide takes
  // a full 0.5 s from there, so 15 frames later it is near 108.
  frames(12);
  hud->hideSkipWallButton();
  const float from = x();
  ASSERT_GT(from, -80.f);
  ASSERT_LT(from, 200.f);
  EXPECT_EQ(tweens().count(), 1) << "the first slide was stopped";
  frames(15);
  EXPECT_NEAR(x(), eased(from, 200.f, Ease::InOutSine, 0.5f, 0.5f), 1e-3);
  frames(15);
  EXPECT_FLOAT_EQ(x(), 200.f);
  EXPECT_FALSE(button->interactable);
  EXPECT_EQ(tweens().count(), 0);
}

TEST_F(HudTest, ShowingAgainAfterHidingStopsTheSlideOutAndMakesItPressable) {
  hud->showSkipWallButton();
  frames(30);
  hud->hideSkipWallButton();
  frames(10);
  hud->showSkipWallButton();
  EXPECT_TRUE(button->interactable);
  EXPECT_FLOAT_EQ(x(), 200.f);
  EXPECT_EQ(tweens().count(), 1) << "the slide-out was stopped";
  // The stopped slide-out had 20 frames left and the new slide-in needs 30, so both times are over
  // by now.
  frames(40);  // past the end of the stopped slide-out too
  EXPECT_FLOAT_EQ(x(), -80.f);
}

TEST_F(HudTest, SkipButtonShowsTheLookOfItsPlatformOnly) {
  struct Case {
    engine::RuntimePlatform platform;
    bool ios, android;
  };
  const Case cases[] = {{engine::RuntimePlatform::Desktop, false, false},
                        {engine::RuntimePlatform::Android, false, true},
                        {engine::RuntimePlatform::IPhone, true, false}};
  for (const Case& c : cases) {
    // The platform is given at relaunch, so each case builds its objects after it; the pointers
    // set in SetUp are not used here.
    relaunch(c.platform);
    auto& o = object("SkipWall");
    auto& look = o.addComponent<Ky_Skip_Btn>();
    GameObject& ios = object("Ios", &o);
    GameObject& android = object("Android", &o);
    look.iosContent = &ios;
    look.androidContent = &android;
    frames(1);
    EXPECT_EQ(ios.activeSelf(), c.ios) << static_cast<int>(c.platform);
    EXPECT_EQ(android.activeSelf(), c.android) << static_cast<int>(c.platform);
  }
}

// ---- Level-complete screen ------------------------------------------------------------------

class LevelCompleteTest : public uitest::UiLayerTest {
 protected:
  void SetUp() override {
    UiLayerTest::SetUp();
    auto& layer = object("LevelCompleted");
    screen = &layer.addComponent<Ky_Level_Ui>();
    ribbon = &with<engine::Image>("Ribbon", &layer);
    ribbonRect = &ribbon->gameObject().addComponent<engine::RectTransform>();
    // The resting place the ribbon must return to; the non-zero x lets a test see that the drop
    // leaves x alone.
    ribbonRect->anchoredPosition = {12.f, -140.f};
    screen->topRibbon = ribbon;
    next = &with<engine::Button>("Next", &layer);
    // The pulse scales the content child while the spring scales the button itself, so neither
    // overwrites the other's scale.
    pulse = &next->gameObject().addComponent<KyNextBtn>();
    content = &object("Content", &next->gameObject());
    pulse->content = content;
    screen->nextButton = next;
    skip = &object("BtnSkip", &layer);
    screen->btnskip = skip;
  }
  float buttonScale() const { return next->gameObject().transform().localScale().x; }
  float contentScale() const { return content->transform().localScale().x; }

  Ky_Level_Ui* screen = nullptr;
  engine::Image* ribbon = nullptr;
  engine::RectTransform* ribbonRect = nullptr;
  engine::Button* next = nullptr;
  KyNextBtn* pulse = nullptr;
  GameObject* content = nullptr;
  GameObject* skip = nullptr;
};

TEST_F(LevelCompleteTest, NextButtonWaitsThenSpringsInThenPulses) {
  screen->animate();
  EXPECT_FALSE(skip->activeSelf());
  EXPECT_FLOAT_EQ(buttonScale(), 0.f);
  frames(89);  // just short of 1.5 s
  EXPECT_FLOAT_EQ(buttonScale(), 0.f) << "invisible for 1.5 s";
  EXPECT_FLOAT_EQ(contentScale(), 1.f);
  frames(16);  // 1.75 s: halfway through the spring
  EXPECT_NEAR(buttonScale(), eased(0.f, 1.f, Ease::OutElastic, 0.5f, 0.5f, 1.f, 0.65f), 1e-3);
  frames(15);  // 2.0 s
  EXPECT_NEAR(buttonScale(), 1.f, 1e-5);
  const glm::vec3 full = next->gameObject().transform().localScale();
  EXPECT_NEAR(full.z, 1.f, 1e-5);
  // The pulse starts as the spring ends: down to 0.925 and back every 0.5 s.
  frames(30);
  // The tolerance leaves room for a pulse that starts a frame off: the curve is flat near its
  // turning points, where one frame changes the scale by only about 0.0002.
  EXPECT_NEAR(contentScale(), 0.925f, 2e-3);
  frames(30);
  EXPECT_NEAR(contentScale(), 1.f, 2e-3);
  frames(30);
  EXPECT_NEAR(contentScale(), 0.925f, 2e-3);
  EXPECT_NEAR(buttonScale(), 1.f, 1e-5) << "the pulse is on the content, not the button";
}

TEST_F(LevelCompleteTest, RibbonDropsBackToItsPlaceAtOnce) {
  screen->animate();
  EXPECT_FLOAT_EQ(ribbonRect->anchoredPosition.x, 12.f);
  EXPECT_FLOAT_EQ(ribbonRect->anchoredPosition.y, 0.f);
  frames(15);  // 0.25 s, a third of the way: it does not wait for the button
  EXPECT_NEAR(ribbonRect->anchoredPosition.y,
              eased(0.f, -140.f, Ease::OutElastic, 1.f / 3.f, 0.75f, 1.f, 0.5f), 1e-2);
  // Frame 45 in all, the end of the 0.75 s drop.
  frames(30);
  EXPECT_FLOAT_EQ(ribbonRect->anchoredPosition.y, -140.f);
  EXPECT_FLOAT_EQ(ribbonRect->anchoredPosition.x, 12.f);
}

TEST_F(LevelCompleteTest, NextButtonPulseOnItsOwn) {
  // Called directly, the pulse starts without the 1.5 s wait; after 15 of the 30 frames of a swing
  // the scale is midway, 0.9625.
  pulse->animate();
  frames(15);
  EXPECT_NEAR(contentScale(), eased(1.f, 0.925f, Ease::InOutSine, 0.5f, 0.5f), 1e-4);
  frames(15);
  EXPECT_NEAR(contentScale(), 0.925f, 1e-4);
  frames(30);
  EXPECT_NEAR(contentScale(), 1.f, 1e-4);
}

}  // namespace
