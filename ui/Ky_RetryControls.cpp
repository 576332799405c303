/*
 * Sets two buttons and their key marks from four flags. Nothing is remembered between calls, so
 * each show() must be given the full state.
 */
#include "ui/Ky_RetryControls.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace {
constexpr float kDimmed = 0.4f;

// The press and the look are set separately: a control lacking a Button or a CanvasGroup just goes
// without that half.
void setUsable(const engine::ObjRef& control, bool usable) {
  if (!control) return;
  if (auto* b = control->getComponent<engine::Button>()) b->interactable = usable;
  if (auto* g = control->getComponent<engine::CanvasGroup>()) g->alpha = usable ? 1.f : kDimmed;
}
}  // namespace

void Ky_RetryControls::show(bool canRestart, bool canUndo, bool keys, bool visible) {
  if (restartButton) restartButton->setActive(visible);
  if (undoButton) undoButton->setActive(visible);
  setUsable(restartButton, canRestart);
  setUsable(undoButton, canUndo);
  // The marks follow keys alone; visible is not consulted for them.
  if (restartKey) restartKey->setActive(keys);
  if (undoKey) undoKey->setActive(keys);
}

void Ky_RetryControls::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_RetryControls>("Ky_RetryControls")
      .field("restartButton", &Ky_RetryControls::restartButton)
      .field("undoButton", &Ky_RetryControls::undoButton)
      .field("restartKey", &Ky_RetryControls::restartKey)
      .field("undoKey", &Ky_RetryControls::undoKey);
}
