#include <string>

#include "base/KyFader.h"
#include "base/Var.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void Var::ChangeScene(const std::string& scene, glm::vec4 col, float damp) {
  // A fader of its own per call; it runs the whole change and then removes itself.
  engine::GameObject& o = engine::Engine::current().world().createObject("Fader");
  auto& fader = o.addComponent<KyFader>();
  fader.fadeDamp = damp;
  fader.fadeScene = scene;
  fader.fadeColor = col;
  fader.start = true;
}
