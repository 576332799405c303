// The consent popup: registered once after the first scene, ticked and unticked, OK hides it,
// and the loading scene waits while it shows.
#include <gtest/gtest.h>

#include "base/KyFader.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/kit/KitFixture.h"
#include "kit/KyKit.h"
#include "kit/KyMoUI.h"
#include "kit/Storage.h"

namespace {

// Builds small JSON scenes, loads them into a test engine and drives the consent popup through its
// own buttons. In the popup tests openFirstScene writes and loads the scene, which fills the
// static KyMoUI::instance; popup(), accept(), ok() and acceptImages() all go through that pointer,
// so they may be used only after the load. Presses come from invokeClick and time from frames() or
// seconds(), and the checks then read the popup, the buttons and the world. The base fixture
// resets the kit around each test, so no popup or tick carries over.
class KitConsentTest : public kittest::KitTest {
 protected:
  // A first scene with the popup (shown or hidden) and the loading controller that waits for it.
  void openFirstScene(bool popupActive, bool withLoader = false, int checkImages = 1) {
    std::string check;
    // Each image entry ends in a comma because the Label object follows it in the same array; with
    // checkImages at 0 the string stays empty and the array is still valid JSON.
    for (int i = 0; i < checkImages; ++i)
      check += R"({"name": "Check)" + std::to_string(i) +
               R"(", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "scene"}]},)";
    const std::string popup = std::string(R"(
      {"name": "Popup", "active": )") +
                              (popupActive ? "true" : "false") + R"(, "components": [
        {"type": "Canvas"},
        {"type": "KyMoUI", "checkedOn": "on", "checkedOff": "off", "textTitle": {"ref": "Popup/Title"},
         "textTop": {"ref": "Popup/Top"}, "textBottom": {"ref": "Popup/Bottom"},
         "buttonAccept": {"ref": "Popup/Accept"}, "buttonOk": {"ref": "Popup/Ok"}}],
       "children": [
        {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "scene title"}]},
        {"name": "Top", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "scene top"}]},
        {"name": "Bottom", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "scene bottom"},
                                          {"type": "Button"}]},
        {"name": "Accept", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}],
         "children": [)" + check +
                              R"(
           {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "scene accept"}]}]},
        {"name": "Ok", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                      {"type": "Button", "interactable": false}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "scene ok"}]}]}]})";
    const std::string loader = withLoader ? R"(,
      {"name": "Loader", "components": [{"type": "KyLoadingManager", "ulmaro_gdpr_ui": {"ref": "Popup"}}]})"
                                          : "";
    writeContent("Scenes/First.json", R"({"objects": [{"name": "Camera"},)" + popup + loader + "]}");
    // The loading controller moves on to this scene, so it has to exist on disk before the first
    // one starts running.
    writeContent("Scenes/GameplayScene.json", R"({"objects": [{"name": "Gameplay"}]})");
    ASSERT_TRUE(world().loadSceneNow("First"));
  }
  KyMoUI& popup() { return *KyMoUI::instance; }
  engine::Button& accept() { return *popup().buttonAccept; }
  engine::Button& ok() { return *popup().buttonOk; }
  std::vector<engine::Image*> acceptImages() {
    // Index 0 is the button's own background and index 1 the first check image below it; with
    // checkImages at 0 there is no index 1. The argument true takes in inactive children, so the
    // list is the same while the popup is hidden.
    return accept().gameObject().getComponentsInChildren<engine::Image>(true);
  }
  // A fader in the world is the sign that loading has gone past its wait: 0 while held, 1 once it
  // goes on.
  int faders() { return static_cast<int>(world().findObjectsOfType<KyFader>().size()); }
};

TEST_F(KitConsentTest, TheFirstSceneRegistersThePopupOnce) {
  openFirstScene(true);
  ASSERT_TRUE(KyMoUI::instance);
  EXPECT_EQ(popup().gameObject().name(), "[UlmaroUI]");
  EXPECT_EQ(popup().gameObject().scene(), -1) << "kept across scene changes";
  EXPECT_EQ(KyMoUI::getInstance(), &popup());
  EXPECT_EQ(KyMoUI::getInstance(), &popup());
  // A single entry after two getInstance calls shows that asking again adds no handler. With two
  // handlers one press would tick and untick at once, leaving accepted() false.
  EXPECT_EQ(accept().handlerNames(), (std::vector<std::string>{"KyMoUI.ClickAccept"}));
  // One press toggles once, however often the popup was asked for.
  accept().invokeClick();
  EXPECT_TRUE(popup().accepted());
  EXPECT_TRUE(ok().interactable);
}

TEST_F(KitConsentTest, ShownByTheSceneItKeepsTheScenesLookUntilTheFirstTick) {
  openFirstScene(true);
  EXPECT_FALSE(ok().interactable);
  // Registration must not repaint a popup that the scene already shows: the sprite is still
  // "scene" here, not "off".
  EXPECT_EQ(acceptImages()[1]->sprite, "scene");
  EXPECT_EQ(popup().textTitle->text, "scene title");
  struct Step {
    bool ticked;
    const char* sprite;
    glm::vec4 color;
  };
  // The steps build on each other, since each press flips the state the last one left: false to
  // true, to false, to true. The third proves that a popup can be ticked again after it was
  // unticked.
  const Step steps[] = {{true, "on", KyMoUI::colorAccepted},
                        {false, "off", KyMoUI::colorNotAccepted},
                        {true, "on", KyMoUI::colorAccepted}};
  for (const auto& s : steps) {
    accept().invokeClick();
    EXPECT_EQ(popup().accepted(), s.ticked);
    EXPECT_EQ(ok().interactable, s.ticked);
    EXPECT_EQ(acceptImages()[1]->sprite, s.sprite);
    EXPECT_EQ(acceptImages()[0]->color, s.color);
  }
  // Colour channels run from 0 to 1, so a green of 135 is about 0.529 and a red of 243 about
  // 0.953.
  EXPECT_FLOAT_EQ(KyMoUI::colorAccepted.y, 135.f / 255.f);
  EXPECT_FLOAT_EQ(KyMoUI::colorNotAccepted.x, 243.f / 255.f);
}

TEST_F(KitConsentTest, TickingRecordsNothingAndTheTermsControlDoesNothing) {
  openFirstScene(true);
  // Loading the scene may log lines of its own; clearing here leaves just what the two presses
  // write.
  engine::Log::clear();
  accept().invokeClick();
  popup().textBottom->gameObject().getComponent<engine::Button>()->invokeClick();
  EXPECT_TRUE(popup().gameObject().activeSelf());
  EXPECT_TRUE(popup().accepted());
  // loaded() only reports a storage that is already in memory, while instance() would read it in
  // and spoil this check.
  EXPECT_EQ(UlmaroInternal::Storage::loaded(), nullptr) << "the kit's storage is not touched";
  EXPECT_TRUE(eng().prefs().snapshot().empty());
  EXPECT_EQ(KyKit::initState, KyKit::InitState::None);
  EXPECT_TRUE(engine::Log::peek().empty());
}

TEST_F(KitConsentTest, TheLoadingSceneWaitsWhileThePopupShows) {
  openFirstScene(true, true);
  // 4.0 s is 240 frames and the bar needs 135, so by now the popup is the one thing that can hold
  // the loading back.
  seconds(4.0);  // well past the bar's 2.25 s
  EXPECT_EQ(faders(), 0);
  accept().invokeClick();
  ok().invokeClick();
  EXPECT_FALSE(popup().gameObject().activeSelf());
  // The bar's time has already run out, so the fader is due within two frames of OK and not after
  // another full wait.
  frames(2);
  EXPECT_EQ(faders(), 1) << "loading goes on after OK";
  seconds(3.0);
  EXPECT_EQ(world().sceneName(), "GameplayScene");
  ASSERT_TRUE(KyMoUI::instance);
  // Starting from the first root keeps the pointer valid for the last check even if the popup is
  // not found; that check then fails instead of reading null.
  auto* kept = world().rootObjects().front();
  bool found = false;
  for (auto* root : world().rootObjects())
    if (root->name() == "[UlmaroUI]") {
      found = true;
      EXPECT_FALSE(root->activeSelf());
      kept = root;
    }
  EXPECT_TRUE(found) << "the popup lives on, hidden";
  EXPECT_EQ(kept->getComponent<KyMoUI>(), &popup());
}

TEST_F(KitConsentTest, AHiddenPopupDoesNotHoldTheLoadingScene) {
  openFirstScene(false, true);
  ASSERT_TRUE(KyMoUI::instance) << "registered while hidden";
  // 2.5 s is 150 frames, just past the bar's 135, so a hidden popup may add hardly any delay.
  seconds(2.5);
  EXPECT_EQ(faders(), 1);
}

TEST_F(KitConsentTest, ShowPopupShowsItUntickedWithLocalizedTexts) {
  openFirstScene(false);
  UlmaroInternal::RemoteConfig config;
  UlmaroInternal::RemoteLocalizedMessages title;
  title.code = "gdpr_popup_title";
  title.text_en = "Privacy";
  // Only the title gets a message, so one call shows both outcomes: the title is translated and
  // the other four texts fall back to their keys.
  config.game_messages = {title};
  config.init(SystemLanguage::English);
  KyKit::setRemoteConfig(config);
  KyMoUI::ShowPopup();
  EXPECT_TRUE(popup().gameObject().activeSelf());
  EXPECT_EQ(popup().textTitle->text, "Privacy");
  EXPECT_EQ(popup().textTop->text, "gdpr_popup_text_top") << "without a message the key shows";
  EXPECT_EQ(popup().textBottom->text, "gdpr_popup_text_bottom");
  EXPECT_EQ(ok().gameObject().getComponentInChildren<engine::Text>(true)->text, "gdpr_popup_button_ok");
  EXPECT_EQ(accept().gameObject().getComponentInChildren<engine::Text>(true)->text,
            "gdpr_popup_button_accept");
  EXPECT_FALSE(ok().interactable);
  // Unlike a popup shown by the scene, ShowPopup paints the unticked look at once, replacing
  // "scene".
  EXPECT_EQ(acceptImages()[1]->sprite, "off");
  // Ticked, closed and shown again: unticked once more.
  accept().invokeClick();
  ok().invokeClick();
  KyMoUI::ShowPopup();
  EXPECT_FALSE(popup().accepted());
  EXPECT_FALSE(ok().interactable);
}

TEST_F(KitConsentTest, WithoutAPopupNothingIsRegisteredAndNothingBreaks) {
  writeContent("Scenes/Plain.json", R"({"objects": [{"name": "Camera"}]})");
  ASSERT_TRUE(world().loadSceneNow("Plain"));
  EXPECT_EQ(KyMoUI::getInstance(), nullptr);
  // There is no result to compare: the call passes by returning although no instance exists.
  KyMoUI::ShowPopup();
}

TEST_F(KitConsentTest, AnAcceptButtonWithoutItsCheckImageStillTicks) {
  openFirstScene(true, false, 0);
  accept().invokeClick();
  EXPECT_TRUE(popup().accepted());
  EXPECT_TRUE(ok().interactable);
  // Only the background is left, so a tick has no sprite to swap but must still colour the button
  // and enable OK.
  EXPECT_EQ(acceptImages().size(), 1u);
  EXPECT_EQ(acceptImages()[0]->color, KyMoUI::colorAccepted);
}

}  // namespace
