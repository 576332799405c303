/*
 * Touches, the mouse and queued clicks all end in the same pointerDown, pointerMove and pointerUp
 * calls, which find their target by raycasting the walked canvases. A press stores the handler
 * object and the button it landed on as a Pointer in pointers_; the release compares what now lies
 * under it with that record to decide on a click. Handlers can change the scene in the middle of
 * this, so the press targets are kept as refs and read back at release. A move or release does
 * nothing for an id that has no stored press.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {
// The nearest object, from the hit upwards, with a live pointer handler.
GameObject* handlerObjectOf(GameObject* hit) {
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    for (auto* h : t->gameObject().getComponents<PointerHandler>())
      if (h->isActiveAndEnabled()) return &t->gameObject();
  return nullptr;
}

// Runs fn on the receiver's handlers, testing each one as its turn comes, so a handler can switch
// off the ones after it.
template <class Fn>
void sendToHandlers(GameObject* receiver, Fn&& fn) {
  if (!receiver || receiver->destroyed()) return;
  // A handler may add or remove components; hold on to the ones there now.
  std::vector<std::shared_ptr<Component>> held;
  // The shared pointers keep a component's memory valid even when an earlier handler removes it
  // from the object.
  for (auto* h : receiver->getComponents<PointerHandler>()) held.push_back(h->shared_from_this());
  for (auto& c : held) {
    auto* h = static_cast<PointerHandler*>(c.get());
    if (h->isActiveAndEnabled()) fn(*h);
  }
}
}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
  hook_ = engine_.addFrameHook(FramePhase::AfterInput, [this](float) { processInput(); });
}

EventSystem::~EventSystem() { engine_.removeFrameHook(hook_); }

std::vector<GameObject*> EventSystem::raycastAll(glm::vec2 screenPoint) const {
  const auto entries = walkCanvases(engine_.world());
  std::vector<GameObject*> hits;
  // The walk is in draw order, so going backwards meets the topmost graphic first. An object with
  // two graphics under the point is listed once, at the place of its upper one.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (!it->graphic->raycastTarget || !it->groups.blocksRaycasts) continue;
    if (!it->screenRect.contains(screenPoint)) continue;
    if (std::find(hits.begin(), hits.end(), it->object) == hits.end()) hits.push_back(it->object);
  }
  return hits;
}

GameObject* EventSystem::raycastTop(glm::vec2 screenPoint) const {
  const auto hits = raycastAll(screenPoint);
  return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::isPointerOverGameObject() const { return isPointerOverGameObject(kMousePointer); }

bool EventSystem::isPointerOverGameObject(int pointerId) const {
  const Input& in = engine_.input();
  if (pointerId == kMousePointer) {
    // A position of (0, 0) with no button activity counts as no mouse yet, not as a mouse resting
    // in the corner over some widget.
    const bool known = mouseSeen_ || in.getMouseButtonDown() || in.getMouseButton() ||
                       in.getMouseButtonUp() || in.mousePosition() != glm::vec2(0.f);
    return known && !raycastAll(in.mousePosition()).empty();
  }
  // This frame's touch is asked first: it answers even after its release has been handled and its
  // entry in pointers_ is gone.
  for (const Touch& t : in.touches())
    if (t.fingerId == pointerId) return !raycastAll(t.position).empty();
  if (const Pointer* p = find(pointerId)) return !raycastAll(p->position).empty();
  return false;
}

// isOverWidget hands a gesture's id straight to isPointerOverGameObject, so with different values
// the mouse would be looked up as a finger.
static_assert(EventSystem::kMousePointer == PointerGesture::kMouse, "one id for the mouse");

bool EventSystem::isOverWidget(Engine& engine, const PointerGesture& gesture) {
  const auto* events = engine.findService<EventSystem>();
  return events && events->isPointerOverGameObject(gesture.pointerId);
}

EventSystem::Pointer* EventSystem::find(int id) {
  for (auto& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

const EventSystem::Pointer* EventSystem::find(int id) const {
  for (const auto& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

bool EventSystem::isPressed(int pointerId) const { return find(pointerId) != nullptr; }

void EventSystem::pointerDown(int pointerId, glm::vec2 screenPoint) {
  // A release we never saw: let the old press go without a click.
  if (find(pointerId)) pointerUp(pointerId, screenPoint, true);
  GameObject* hit = raycastTop(screenPoint);
  GameObject* receiver = handlerObjectOf(hit);
  Button* button = buttonOf(hit);
  // A button that is not interactable at the press is forgotten here, so switching it on before
  // the release gives no click. The handlers still get the press.
  if (button && !button->isInteractable()) button = nullptr;
  Pointer p;
  p.id = pointerId;
  p.position = p.pressPosition = screenPoint;
  p.pressReceiver = receiver;
  p.pressButton = button;
  // Stored before the handlers run, so one that asks isPressed, or releases this id itself, finds
  // the press.
  pointers_.push_back(p);
  // A count and not a flag: two fingers on one button make it 2, and lifting one leaves 1.
  if (button) ++button->pressCount_;
  const PointerEventData e{pointerId, screenPoint, screenPoint, hit, receiver};
  sendToHandlers(receiver, [&](PointerHandler& h) { h.onPointerDown(e); });
}

void EventSystem::pointerMove(int pointerId, glm::vec2 screenPoint) {
  if (Pointer* p = find(pointerId)) p->position = screenPoint;
}

void EventSystem::pointerUp(int pointerId, glm::vec2 screenPoint, bool canceled) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(),
                         [pointerId](const Pointer& p) { return p.id == pointerId; });
  if (it == pointers_.end()) return;
  const Pointer p = *it;
  // Erased before the handlers run, and worked on as a copy, because a handler may press or
  // release pointers and so change the vector.
  pointers_.erase(it);
  // What lies under the pointer as it is let go, before any handler moves things.
  GameObject* hit = raycastTop(screenPoint);
  Button* pressed = p.pressButton.get();
  if (pressed && pressed->pressCount_ > 0) --pressed->pressCount_;
  // onPointerUp goes to the object that took the press, wherever the pointer is let go, so a
  // handler that began a drag also hears its end.
  GameObject* receiver = p.pressReceiver.get();
  const PointerEventData e{pointerId, screenPoint, p.pressPosition, hit, receiver};
  sendToHandlers(receiver, [&](PointerHandler& h) { h.onPointerUp(e); });
  if (canceled) return;
  if (receiver && handlerObjectOf(hit) == receiver)
    sendToHandlers(receiver, [&](PointerHandler& h) { h.onPointerClick(e); });
  // Ask again: an up handler may have switched the button off.
  pressed = p.pressButton.get();
  if (pressed && !pressed->destroyed() && buttonOf(hit) == pressed && pressed->isInteractable())
    pressed->invokeClick();
}

void EventSystem::queueClick(glm::vec2 screenPoint) { queuedClicks_.push_back(screenPoint); }

void EventSystem::processInput() {
  const Input& in = engine_.input();
  // Handlers may change what the input module holds; walk a copy.
  const std::vector<Touch> touches = in.touches();
  for (const Touch& t : touches) {
    switch (t.phase) {
      case TouchPhase::Began:
        pointerDown(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        pointerMove(t.fingerId, t.position);
        break;
      case TouchPhase::Ended:
        pointerUp(t.fingerId, t.position);
        break;
      case TouchPhase::Canceled:
        pointerUp(t.fingerId, t.position, true);
        break;
    }
  }
  if (in.getMouseButtonDown() || in.getMouseButton() || in.getMouseButtonUp() ||
      in.mousePosition() != glm::vec2(0.f))
    mouseSeen_ = true;
  const glm::vec2 mouse = in.mousePosition();
  if (in.getMouseButtonDown())
    pointerDown(kMousePointer, mouse);
  else if (in.getMouseButton())
    pointerMove(kMousePointer, mouse);
  // Not an else of the chain above: a press and release seen in the same frame must both run, down
  // first.
  if (in.getMouseButtonUp()) pointerUp(kMousePointer, mouse);
  // The queue is emptied before the clicks run, so a click queued by one of their handlers waits
  // for the next call.
  const auto clicks = std::exchange(queuedClicks_, {});
  for (const glm::vec2& at : clicks) {
    pointerDown(kSimulatedPointer, at);
    pointerUp(kSimulatedPointer, at);
  }
}

}  // namespace engine
