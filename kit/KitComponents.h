#pragma once
// Joins the services kit to the game: its component types by name, the consent popup's
// registration after the first scene, and its part of the automation interface.
#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace kit {

// Idempotent; the component registry is process-wide.
void registerComponents();
// The popup registration hook and the automation: `bridge`, the `kit` and `services` sections.
void install(engine::Engine& engine);
// What the `kit` section shows.
nlohmann::ordered_json describeKit();

}  // namespace kit
