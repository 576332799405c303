#pragma once
// Joins the game to an engine: registers the game's component types (so content can name
// them) and its automation commands and state sections.
namespace engine {
class Engine;
}

namespace game {

// Idempotent; the component registry is process-wide.
void registerComponents();
// Everything the running game adds to one engine.
void install(engine::Engine& engine);

}  // namespace game
