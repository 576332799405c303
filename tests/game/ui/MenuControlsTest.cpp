// The gameplay scene's controls as the player meets them: what play start takes away, what a
// press leaves behind, and that nothing dressed as a button is dead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "support/GameplayFixture.h"
#include "ui/Ky_Ui_Main.h"

namespace {
using testsupport::GameplayTest;

class MenuControlsTest : public GameplayTest {
 protected:
  void click(glm::vec2 at) {
    mouse(true, false, at);
    mouse(false, true, at);
  }
  static glm::vec3 scaleUnder(const engine::GameObject& o, const engine::GameObject& top) {
    glm::vec3 s(1.f);
    for (const engine::Transform* t = &o.transform(); t && &t->gameObject() != &top; t = t->parent())
      s *= t->localScale();
    return s;
  }
};

TEST_F(MenuControlsTest, PlayStartTakesTheSettingsControlAway) {
  auto& gm = launch();
  auto* menu = gm.ky_Menu->getComponent<Ky_Ui_Main>();
  ASSERT_TRUE(menu && menu->settings);
  const glm::vec2 onSettings{970, 1810};
  click(onSettings);
  ASSERT_TRUE(gm.ui_SettingsLayer->activeSelf()) << "in the menu the control opens settings";
  gm.didSelectSettingsBack();

  gm.onLevelStarted();
  frames(2);
  EXPECT_FALSE(menu->settings->gameObject().activeInHierarchy()) << "hidden with the menu pieces";
  click(onSettings);
  EXPECT_FALSE(gm.ui_SettingsLayer->activeSelf()) << "settings cannot open during play";
}

// Pressed while the layer pops in and let go after: the button returns to its full size.
TEST_F(MenuControlsTest, SettingsButtonPressedDuringThePopReturnsToItsSize) {
  struct Case {
    const char* button;
    glm::vec2 at;
  };
  for (const Case& c :
       {Case{"Sound", {540, 1080}}, Case{"Vibration", {540, 880}}, Case{"Back", {540, 630}}}) {
    SCOPED_TRACE(c.button);
    auto& gm = launch();
    gm.didSelectMenuSettings();
    frames(1);
    mouse(true, false, c.at);
    for (int f = 0; f < 30; ++f) mouse(false, false, c.at);  // held past the pop
    mouse(false, true, c.at);
    seconds(0.5);
    engine::GameObject* button = nullptr;
    for (auto* b : eng().world().findObjectsOfType<engine::Button>(true))
      if (b->gameObject().name() == c.button &&
          b->gameObject().transform().isChildOf(gm.ui_SettingsLayer->transform()))
        button = &b->gameObject();
    ASSERT_NE(button, nullptr);
    const glm::vec3 s = scaleUnder(*button, *gm.ui_SettingsLayer);
    EXPECT_NEAR(s.x, 1.f, 1e-4f);
    EXPECT_NEAR(s.y, 1.f, 1e-4f);
  }
}

// A button runs a handler; the plate buttons wear is worn by buttons only.
TEST_F(MenuControlsTest, NothingDressedAsAButtonDoesNothing) {
  auto& gm = launch();
  for (auto* b : eng().world().findObjectsOfType<engine::Button>(true))
    EXPECT_FALSE(b->handlerNames().empty()) << b->gameObject().name() << " has no handler";
  auto* menu = gm.ky_Menu->getComponent<Ky_Ui_Main>();
  for (engine::GameObject* piece : {menu->shop.get(), menu->clem.get()}) {
    ASSERT_NE(piece, nullptr);
    std::vector<engine::Transform*> todo{&piece->transform()};
    while (!todo.empty()) {
      engine::Transform* t = todo.back();
      todo.pop_back();
      if (t->gameObject().getComponent<engine::Button>()) continue;  // a real control and its looks
      if (auto* img = t->gameObject().getComponent<engine::Image>()) {
        EXPECT_NE(img->sprite, "rounded")
            << piece->name() << "/" << t->gameObject().name() << " looks like a button but is none";
      }
      for (engine::Transform* c : t->children()) todo.push_back(c);
    }
  }
}

}  // namespace
