#pragma once
// Joins video ads and the social SDK to the game: their component types by name and their
// part of the automation interface.
#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace ads {

// Idempotent; the component registry is process-wide.
void registerComponents();
// `ads ready|result|close|state`, `social init ok|fail`, and the `ads` state section.
void install(engine::Engine& engine);
nlohmann::ordered_json describeAds(engine::Engine& engine);

}  // namespace ads
