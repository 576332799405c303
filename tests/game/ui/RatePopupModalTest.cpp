// The rate popup is a modal: it draws over every layer, dims the screen behind it, takes every
// touch meant for what lies under it, and is not see-through itself.
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/GameplayFixture.h"

namespace {

class RatePopupModalTest : public testsupport::GameplayTest {};

TEST_F(RatePopupModalTest, DimsEverythingBlocksTouchesAndIsOpaque) {
  auto& gm = launch(7);  // a level that opens it
  frames(2);
  engine::GameObject* popup = find("Canvas/RatePopup");
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->activeInHierarchy());
  // Last under the canvas: drawn after, so over, every other layer.
  const auto siblings = popup->transform().parent()->children();
  EXPECT_EQ(siblings.back(), &popup->transform());
  // The dim covers the whole screen and is hit by pointers.
  auto* dim = popup->getComponent<engine::Image>();
  ASSERT_NE(dim, nullptr);
  EXPECT_TRUE(dim->raycastTarget);
  EXPECT_GT(dim->color.w, 0.3f);
  const engine::UiRect screen = popup->getComponent<engine::RectTransform>()->screenRect();
  EXPECT_EQ(screen.w, 1080.f);
  EXPECT_EQ(screen.h, 1920.f);
  auto* panel = find("Canvas/RatePopup/Panel")->getComponent<engine::Image>();
  EXPECT_EQ(panel->color.w, 1.f) << "the panel is opaque";

  // A press on the menu's play control under the dim does nothing.
  const glm::vec2 play =
      find("Canvas/Menu/Play")->getComponent<engine::RectTransform>()->screenRect().center();
  mouse(true, false, play);
  mouse(false, true, play);
  frames(2);
  EXPECT_FALSE(gm.levelStarted);
  // Once it is closed the same press plays.
  const glm::vec2 later =
      find("Canvas/RatePopup/Panel/Later")->getComponent<engine::RectTransform>()->screenRect().center();
  mouse(true, false, later);
  mouse(false, true, later);
  frames(2);
  EXPECT_FALSE(popup->activeSelf());
  mouse(true, false, play);
  mouse(false, true, play);
  frames(2);
  EXPECT_TRUE(gm.levelStarted);
}

}  // namespace
