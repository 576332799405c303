#include "game/Game.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

namespace game {

void registerComponents() {
  // Game components join here as the subsystems arrive.
}

void install(engine::Engine& engine) {
  registerComponents();
  (void)engine;
}

}  // namespace game
