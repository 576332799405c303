#include "ui/LevelComposer.h"

#include <vector>

#include "board/Ky_Wall_Manager.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

void KyLevelComposition::start() {
  engine::Engine::current().time().targetFrameRate = 60;
  if (!levelParent) return;
  // A copy, so a wall that moves objects about while it prepares cannot upset the walk.
  const std::vector<engine::Transform*> children = levelParent->transform().children();
  for (engine::Transform* child : children)
    if (auto* wall = child->gameObject().getComponent<Ky_Wall_Manager>()) {
      wall->prepare();
      wall->showPainter(false);
    }
}

// The field lives in the shared base, so the member type is named for the conversion.
void KYManagerComposer::registerType(engine::ComponentRegistry& r) {
  r.add<KYManagerComposer>("KYManagerComposer")
      .field<engine::ObjRef>("levelParent", &KYManagerComposer::levelParent);
}

void KyManagerComp::registerType(engine::ComponentRegistry& r) {
  r.add<KyManagerComp>("KyManagerComp").field<engine::ObjRef>("levelParent", &KyManagerComp::levelParent);
}
