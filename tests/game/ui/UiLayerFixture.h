#pragma once
// The game installed on a fresh engine with the UI layer components registered, a clock that
// steps in sixtieths, and small builders for the objects the layers point at.
#include <gtest/gtest.h>

#include <string>

#include "base/Ky_Sound_Manager.h"
#include "base/Var.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Ui.h"
#include "game/Game.h"
#include "support/UiFixture.h"
#include "ui/UiLayerComponents.h"

namespace uitest {

class UiLayerTest : public testsupport::UiTest {
 protected:
  static constexpr float kDt = 1.f / 60.f;

  void SetUp() override {
    UiTest::SetUp();
    install();
    Var::did_see_main_menu = false;
  }
  void TearDown() override {
    Var::did_see_main_menu = false;
    UiTest::TearDown();
  }
  // A relaunch on another platform needs the engine modules again.
  void relaunch(engine::RuntimePlatform platform) {
    makeEngine(platform);
    install();
  }
  void install() {
    game::install(eng());
    registerUiLayerComponents();
  }

  engine::Tweens& tweens() { return eng().service<engine::Tweens>(); }

  // Whole frames covering the given game time.
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

  engine::GameObject& object(const std::string& name, engine::GameObject* parent = nullptr) {
    return world().createObject(name, parent);
  }
  template <class T>
  T& with(const std::string& name, engine::GameObject* parent = nullptr) {
    return object(name, parent).addComponent<T>();
  }
  // A sound manager as scenes carry one; it switches itself off when the stored choice is off.
  Ky_Sound_Manager& soundManager() { return with<Ky_Sound_Manager>("SoundManager"); }

  // The value a tween from a to b shows at fraction u of its duration.
  static float eased(float a, float b, engine::Ease e, float u, float duration, float amplitude = 1.f,
                     float period = 0.f) {
    return a + (b - a) * engine::ease(e, u, duration, amplitude, period);
  }
};

}  // namespace uitest
