/*
 * Decides whether a frame has to be drawn or the picture on screen can stay. observe compares the
 * scene version and canvas with what drawn last recorded and adds input and other activity;
 * mustDraw turns that into a yes or no. Call drawn after a frame really was drawn: observe records
 * nothing, so a change that was skipped keeps counting as a change.
 */
#include "platform/shared/StillScreen.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/RenderList.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Gui.h"

namespace platform {
namespace {

// Everything of a canvas item that reaches the screen (the object it came from does not).
bool sameLook(const engine::UiDrawItem& a, const engine::UiDrawItem& b) {
  // A field added to UiDrawItem that shows on screen has to be compared here too, or a change to
  // it alone will not cause a draw.
  return a.kind == b.kind && a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.w == b.rect.w &&
         a.rect.h == b.rect.h && a.color == b.color && a.sortingOrder == b.sortingOrder &&
         a.sprite == b.sprite && a.fillAmount == b.fillAmount && a.fillMethod == b.fillMethod &&
         a.fillOrigin == b.fillOrigin && a.text == b.text && a.font == b.font && a.fontSize == b.fontSize &&
         a.alignment == b.alignment;
}

bool anyInput(const engine::Input& in) {
  if (in.touchCount() > 0 || in.getMouseButtonDown() || in.getMouseButton() || in.getMouseButtonUp())
    return true;
  return in.anyKeyDown() || in.scrollDelta() != 0.f;
}

}  // namespace

bool mustDraw(const FrameActivity& a) {
  // A running tween alone does not draw: whatever it moves, tints or resizes on screen shows in
  // this frame's render list or canvas. A pulse on a hidden control changes neither.
  return a.forced || a.input || a.particles > 0 || a.immediateGui || a.uiChanged || a.sceneChanged;
}

// Lists tweens even though mustDraw ignores them, so the result can hold a name while no draw is
// needed.
std::vector<std::string> pendingNames(const FrameActivity& a) {
  std::vector<std::string> out;
  const std::pair<bool, const char*> all[] = {{a.forced, "forced"},      {a.input, "input"},
                                              {a.tweens > 0, "tweens"},  {a.particles > 0, "particles"},
                                              {a.immediateGui, "onGUI"}, {a.uiChanged, "ui"},
                                              {a.sceneChanged, "scene"}};
  for (const auto& [on, name] : all)
    if (on) out.push_back(name);
  return out;
}

FrameActivity StillScreen::observe(engine::Engine& engine, bool forced, int particlesAlive) const {
  FrameActivity a;
  // Nothing has been recorded before the first draw, so that frame is forced.
  a.forced = forced || !everDrawn_;
  a.input = anyInput(engine.input());
  a.particles = particlesAlive;
  if (auto* tweens = engine.findService<engine::Tweens>()) a.tweens = tweens->countShowing();
  if (auto* gui = engine.findService<engine::GuiDrawList>()) a.immediateGui = !gui->items().empty();
  if (auto* list = engine.findService<engine::RenderList>())
    a.sceneChanged = list->sceneVersion() != sceneVersion_;
  if (auto* canvas = engine.findService<engine::CanvasDrawList>()) {
    const auto& items = canvas->items();
    // The sizes are compared first because std::equal reads as many entries from canvas_ as items
    // holds.
    a.uiChanged =
        items.size() != canvas_.size() || !std::equal(items.begin(), items.end(), canvas_.begin(), sameLook);
  } else {
    // Without a canvas list, a change means the last drawn frame still showed items.
    a.uiChanged = !canvas_.empty();
  }
  return a;
}

void StillScreen::drawn(engine::Engine& engine) {
  everDrawn_ = true;
  auto* list = engine.findService<engine::RenderList>();
  sceneVersion_ = list ? list->sceneVersion() : 0;
  auto* canvas = engine.findService<engine::CanvasDrawList>();
  canvas_ = canvas ? canvas->items() : std::vector<engine::UiDrawItem>{};
}

}  // namespace platform
