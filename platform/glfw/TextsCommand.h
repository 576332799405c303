#pragma once
// The window's `texts` command: every text the canvas draws now as the renderer lays it out,
// each with its object's path, its lines and the box its glyphs cover, so a test can tell a
// label that wrapped or spilled out of its place from one that fits.
#include "engine/automation/Automation.h"

namespace engine {
class Engine;
}

namespace render {
class Renderer;
}

void addTextsCommand(engine::Automation& automation, engine::Engine& engine, render::Renderer& renderer);
