#pragma once
// The UI canvas: components, the event system, the draw lists and the automation hooks.
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Engine;

// Registers RectTransform, Canvas, CanvasGroup, Image, Text, Button and PointerEvents with
// their fields. Idempotent.
void registerUiComponents();
// `click PATH` and the state sections `controls` and `ui`.
void installUiAutomation(Engine& engine);
// All of the above, plus the event system and both draw lists made at once.
void installUi(Engine& engine);

}  // namespace engine
