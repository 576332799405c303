// Keys against a resting mouse pointer on desktop: the pointer-over-widget rule is for pointer
// gestures; the back key still closes an open layer and the arrow keys still paint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "support/GameplayFixture.h"

namespace {
using testsupport::GameplayTest;

// Adds a pointer that rests without a button held, so that key presses can be tested apart from
// clicks and drags.
class PointerAndKeysTest : public GameplayTest {
 protected:
  // One frame with the mouse resting (no button) at `at`, and the keys pressed in it.
  void rest(glm::vec2 at, std::vector<engine::Key> keys = {}) {
    auto& in = eng().pendingInput();
    in.hasMouse = true;
    in.mousePosition = at;
    // Replaces the keys of the frame instead of adding to them, so a plain rest presses nothing.
    in.keysDown = std::move(keys);
    frames(1);
  }
  bool pointerOnWidget() {
    auto* events = eng().findService<engine::EventSystem>();
    // Without an event system there is no widget to be over, and the answer is false.
    return events && events->isPointerOverGameObject(engine::EventSystem::kMousePointer);
  }
};

TEST_F(PointerAndKeysTest, BackKeyClosesTheOpenLayerWhereverThePointerRests) {
  struct Case {
    const char* layer;
    const char* where;
    glm::vec2 at;
  };
  const Case cases[] = {
      {"exit", "shade", {540, 1700}},     {"exit", "popup", {540, 960}},
      {"exit", "yes button", {350, 810}}, {"settings", "shade", {540, 1700}},
      {"settings", "panel", {540, 1300}}, {"settings", "sound button", {540, 1080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layer) + " / " + c.where);
    // A fresh launch for each case, so a layer left open by one cannot help or hinder the next.
    auto& gm = launch();
    const bool exit = std::string(c.layer) == "exit";
    if (exit)
      gm.openExitLayer();
    else
      gm.didSelectMenuSettings();
    engine::GameObject& layer = exit ? *gm.ui_ExitLayer : *gm.ui_SettingsLayer;
    rest(c.at);
    // Guards the case itself: if a layout change left this spot empty, the back key would work for
    // the wrong reason.
    ASSERT_TRUE(pointerOnWidget());
    rest(c.at, {engine::Key::Escape});
    EXPECT_FALSE(layer.activeSelf()) << "the back key closes it";
    EXPECT_FALSE(gm.ui_ExitLayer->activeSelf()) << "and opens nothing";
    EXPECT_FALSE(eng().quitRequested());
  }
}

TEST_F(PointerAndKeysTest, ArrowKeysPaintWhileThePointerRestsOnAControl) {
  auto& gm = launch(1);
  gm.onLevelStarted();
  seconds(21);  // the skip control has come in
  const engine::GameObject* skip = eng().world().find("Canvas/HUD/SkipWall");
  ASSERT_NE(skip, nullptr);
  // Taken from the control's own frame once it has slid in, so the pointer stays on it if the
  // layout changes.
  const glm::vec2 onSkip = engine::uiFrameOf(*skip).screenRect().center();
  rest(onSkip);
  ASSERT_TRUE(pointerOnWidget());
  std::vector<std::string> moves;
  const int listener = KyBoderManager::onSuccessMovement().add(
      [&moves](KyBoderManager::MOVE_SIDE s) { moves.push_back(moveSideName(s)); });
  for (auto k : {engine::Key::Right, engine::Key::Up, engine::Key::Left, engine::Key::Down}) {
    rest(onSkip, {k});
    // Half a second for the move to finish, with the pointer held on the control in every frame.
    for (int f = 0; f < 30; ++f) rest(onSkip);
  }
  // The listener holds a reference to the local list, so it must be gone before the list is.
  KyBoderManager::onSuccessMovement().remove(listener);
  EXPECT_FALSE(moves.empty()) << "the keys move the painter whatever the pointer rests on";
  EXPECT_FALSE(gm.house->walls[0]->wallSuccessfullyCompleted) << "no click reached the skip control";
}

}  // namespace
