#pragma once
// The page's live region says what the game announces, and the browser's prefers-reduced-motion
// becomes the system's wish for less motion (library_a11y.js).
namespace engine {
class Engine;
}

namespace platform {

void installPageVoice(engine::Engine& engine);

}  // namespace platform
