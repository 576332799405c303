/*
 * Runs the menu layer from its opening to its exit. start() notes in Var that the menu has been
 * seen and sets the prompt pulsing; animateOnExit() switches off the side objects, fades the
 * prompt and the logo, and activates GamePlay. The exit leaves the layer itself in the world:
 * destroyMe() is a separate call, also registered by name.
 */
#include "ui/Ky_Ui_Main.h"

#include "base/Accessibility.h"
#include "base/Var.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

void Ky_Ui_Main::start() {
  if (!Var::did_see_main_menu) Var::did_see_main_menu = true;
  if (tap_to_play && !accessibility::reducedMotion())  // the pulse is motion only: it says nothing
    engine::Tweens::get()
        .scaleLocal(tap_to_play->gameObject(), glm::vec3(kPromptScale), kPromptPulseSeconds)
        .ease(engine::Ease::InOutSine)
        .loops(-1, engine::LoopType::Yoyo);
}

void Ky_Ui_Main::animateOnExit() {
  for (engine::GameObject* o : {img.get(), play.get(), shop.get(), clem.get()})
    if (o) o->setActive(false);

  auto& tw = engine::Tweens::get();
  // No ease named: the faded pieces use the library's default.
  if (tap_to_play)
    if (auto* group = tap_to_play->gameObject().getComponent<engine::CanvasGroup>())
      tw.floatTo(
          *group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.f,
          kExitFadeSeconds);
  // The logo fades through the w of its own colour, which is the alpha, so its red, green and blue
  // are left alone.
  if (engine::Image* l = logo.get())
    tw.floatTo(
        *l, [l] { return l->color.w; }, [l](float a) { l->color.w = a; }, 0.f, kExitFadeSeconds);

  // Switched on at once, not after the fades, so both layers are up for the 0.25 seconds the
  // tweens take.
  if (GamePlay) GamePlay->setActive(true);
}

void Ky_Ui_Main::destroyMe() { gameObject().world().destroy(gameObject()); }

void Ky_Ui_Main::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_Ui_Main>("Ky_Ui_Main")
      .field("tap_to_play", &Ky_Ui_Main::tap_to_play)
      .field("logo", &Ky_Ui_Main::logo)
      .field("settings", &Ky_Ui_Main::settings)
      .field("GamePlay", &Ky_Ui_Main::GamePlay)
      .field("play", &Ky_Ui_Main::play)
      .field("shop", &Ky_Ui_Main::shop)
      .field("clem", &Ky_Ui_Main::clem)
      .field("img", &Ky_Ui_Main::img)
      .method("animateOnEnter", &Ky_Ui_Main::animateOnEnter)
      .method("animateOnExit", &Ky_Ui_Main::animateOnExit)
      .method("destroyMe", &Ky_Ui_Main::destroyMe);
}
