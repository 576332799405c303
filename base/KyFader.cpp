/*
 * Runs a scene change from the GUI pass: alpha climbs until the screen is covered, the scene is
 * loaded, the loaded event flips isFadeIn, and alpha falls until the fader destroys its object.
 * The listener must be registered before the load, or the flip is missed.
 */
#include "base/KyFader.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Gui.h"

void KyFader::onEnable() {
  if (sceneLoadedListener_) return;
  sceneLoadedListener_ = engine::Engine::current().world().addSceneLoadedListener(
      [this](const std::string&) { isFadeIn = true; });
}

void KyFader::onDisable() { unsubscribe(); }

void KyFader::onDestroy() { unsubscribe(); }

void KyFader::unsubscribe() {
  if (!sceneLoadedListener_) return;
  if (auto* engine = engine::Engine::currentOrNull())
    engine->world().removeSceneLoadedListener(sceneLoadedListener_);
  // Zero means no listener, so when disabling and destroying both call this, the second call does
  // nothing.
  sceneLoadedListener_ = 0;
}

void KyFader::onGUI() {
  if (!start) return;
  // Drawn before the step, so the first pass is fully transparent.
  const glm::vec4 tint = engine::Gui::color();
  engine::Gui::setColor({tint.x, tint.y, tint.z, alpha});
  engine::Gui::drawRect(engine::Gui::screenRect(), fadeColor);

  // One pass per frame on every platform we ship, so the frame time paces the fade.
  const float dt = engine::Engine::current().time().deltaTime;
  // The clamp stops a long frame from stepping past the target. With fadeDamp 2 and a 0.016 s
  // frame, t is 0.032 and alpha goes from 0 to about 0.035.
  const float t = std::clamp(fadeDamp * dt, 0.f, 1.f);
  const float target = isFadeIn ? kUncoverTarget : kCoverTarget;
  alpha += (target - alpha) * t;

  auto& world = engine::Engine::current().world();
  if (alpha >= 1.f && !isFadeIn) {
    world.loadScene(fadeScene);
    world.dontDestroyOnLoad(gameObject());
  } else if (alpha <= 0.f && isFadeIn) {
    world.destroy(gameObject());
  }
}

void KyFader::registerType(engine::ComponentRegistry& r) {
  r.add<KyFader>("KyFader")
      .field("start", &KyFader::start)
      .field("fadeDamp", &KyFader::fadeDamp)
      .field("fadeScene", &KyFader::fadeScene)
      .field("alpha", &KyFader::alpha)
      .field("fadeColor", &KyFader::fadeColor)
      .field("isFadeIn", &KyFader::isFadeIn);
}
