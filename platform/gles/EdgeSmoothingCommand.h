#pragma once
// The window's and the page's `edge-smoothing [auto|on|off]` command: sets the renderer's mode
// when given one, and answers the mode, whether frames go through the pass, and the screen's
// samples per pixel.
#include "engine/automation/Automation.h"

namespace render {

class Renderer;

// Adds the command to the app's automation. A bad mode throws std::invalid_argument, changing
// nothing; a mode given sets mustRedraw, since the picture changes without the game changing.
void addEdgeSmoothingCommand(engine::Automation& automation, Renderer& renderer, bool& mustRedraw);

}  // namespace render
