#pragma once
// The window's and the page's `edge-smoothing [auto|on|off]` command: sets the renderer's mode
// when given one, and answers the mode, whether frames go through the pass, and the screen's
// samples per pixel.
#include <string>
#include <vector>

#include "engine/automation/Automation.h"

namespace render {

class Renderer;

// Throws std::invalid_argument on a bad mode, changing nothing. changed: a mode was given.
engine::Automation::Json edgeSmoothingCommand(Renderer& renderer, const std::vector<std::string>& args,
                                              bool& changed);

}  // namespace render
