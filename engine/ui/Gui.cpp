/*
 * Records immediate-mode drawing calls as a list of tinted rectangles. The static Gui calls look
 * up the current engine's list and append to it in call order; the tint stays in force until it is
 * set again or the list is cleared.
 */
#include "engine/ui/Gui.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"

namespace engine {

GuiDrawList::GuiDrawList(Engine& engine) : engine_(engine) {
  // The earliest hook of a frame: last frame's drawing stays readable until then.
  hook_ = engine_.addFrameHook(FramePhase::AfterInput, [this](float) { clear(); });
}

GuiDrawList::~GuiDrawList() { engine_.removeFrameHook(hook_); }

void GuiDrawList::clear() {
  items_.clear();
  tint = glm::vec4(1.f);
}

namespace {
GuiDrawList& list() { return Engine::current().service<GuiDrawList>(); }
}  // namespace

void Gui::setColor(const glm::vec4& tint) { list().tint = tint; }
glm::vec4 Gui::color() { return list().tint; }

UiRect Gui::screenRect() {
  const glm::vec2 s = uiScreenSize();
  return {0.f, 0.f, s.x, s.y};
}

void Gui::drawFullScreen() {
  auto& l = list();
  l.add({screenRect(), l.tint, ""});
}

void Gui::drawRect(const UiRect& rect, const glm::vec4& color) {
  auto& l = list();
  // Multiplied per channel: red (1, 0, 0, 1) under tint (1, 1, 1, 0.5) is stored as (1, 0, 0,
  // 0.5).
  l.add({rect, color * l.tint, ""});
}

void Gui::drawTexture(const UiRect& rect, const std::string& texture) {
  auto& l = list();
  l.add({rect, l.tint, texture});
}

}  // namespace engine
