/*
 * Reduces touch or mouse input to one phase, point and widget flag, read afresh per call with no
 * memory of earlier frames.
 */
#include "base/PointerGesture.h"

#include "base/Var.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/EventSystem.h"

namespace {
bool overUi(int pointerId) {
  // Without an event system there are no widgets to hit, so the answer is false.
  auto* events = engine::Engine::current().findService<engine::EventSystem>();
  return events && events->isPointerOverGameObject(pointerId);
}
}  // namespace

PointerGesture readPointerGesture(const engine::Input& input) {
  PointerGesture g;
  if (Var::IsMobile()) {
    const engine::Touch* t = input.touch(0);
    if (!t) return g;
    g.point = {t->position.x, t->position.y, 0.f};
    switch (t->phase) {
      case engine::TouchPhase::Began:
        g.phase = GesturePhase::Began;
        break;
      case engine::TouchPhase::Moved:
        g.phase = GesturePhase::Moved;
        break;
      case engine::TouchPhase::Ended:
        g.phase = GesturePhase::Ended;
        break;
      default:
        // A resting or cancelled finger keeps its point but leaves overWidget false, as the UI is
        // not asked.
        return g;
    }
    g.overWidget = overUi(t->fingerId);
    return g;
  }
  // The mouse always rests somewhere: over a widget it is the widget's.
  g.overWidget = overUi(engine::EventSystem::kMousePointer);
  const glm::vec2 m = input.mousePosition();
  g.point = {m.x, m.y, 0.f};
  // Press is tested before hold, since a button just pressed also counts as held and would
  // otherwise read as Moved.
  if (input.getMouseButtonDown())
    g.phase = GesturePhase::Began;
  else if (input.getMouseButton())
    g.phase = GesturePhase::Moved;
  else if (input.getMouseButtonUp())
    g.phase = GesturePhase::Ended;
  return g;
}
