#pragma once
// Controls: buttons with click handlers (from code, and bound from content), and receivers
// of pointer down / up for effects such as a press that shrinks a button.
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/FieldValue.h"
#include "engine/scene/Ref.h"

namespace engine {

class GameObject;

struct PointerEventData {
  int pointerId = 0;  // a finger id, or EventSystem::kMousePointer / kSimulatedPointer
  glm::vec2 position{0.f};
  glm::vec2 pressPosition{0.f};
  GameObject* hit = nullptr;            // the topmost widget under the pointer now
  GameObject* pressReceiver = nullptr;  // the object that got the pointer down
};

// Derive from this to hear the pointer on the object (or any widget below it). The nearest
// object with a handler gets the down; the up goes to that same object wherever the pointer
// is let go; a click follows when it is let go over the same object.
class PointerHandler : public Component {
 public:
  virtual void onPointerDown(const PointerEventData&) {}
  virtual void onPointerUp(const PointerEventData&) {}
  virtual void onPointerClick(const PointerEventData&) {}
};

// The same, with callbacks set in code.
class PointerEvents : public PointerHandler {
 public:
  static void registerType(ComponentRegistry& r);
  std::function<void(const PointerEventData&)> down, up, click;
  void onPointerDown(const PointerEventData& e) override {
    if (down) down(e);
  }
  void onPointerUp(const PointerEventData& e) override {
    if (up) up(e);
  }
  void onPointerClick(const PointerEventData& e) override {
    if (click) click(e);
  }
};

// A handler bound in content: {"target": {"ref": "Path"}, "method": "Type.method", "argument": ...}.
struct ButtonBinding {
  ObjRef target;
  std::string targetPath;   // as written, for messages once the target is gone
  std::string method;       // "KyGameManager.onLevelStarted"
  nlohmann::json argument;  // null when the binding carries none
};

class Button : public Component {
 public:
  static void registerType(ComponentRegistry& r);
  bool interactable = true;
  // The way back of the layer it sits in: Escape presses it while it can be pressed.
  bool cancel = false;
  std::vector<ButtonBinding> bindings;
  // The graphic a player sees as the control when it is not the button's own (a hit area wider
  // than the plate it stands for); see faceOf.
  ObjRef face;

  // Code listeners run after the bound handlers, in the order added. A name shows in the
  // automation state beside the bound handlers.
  int addListener(std::function<void()> listener, std::string name = "");
  void removeListener(int id);
  void removeAllListeners();

  // Bound handlers then listeners, by name: what a press of this button runs.
  std::vector<std::string> handlerNames() const;
  // The button, its object and every group above it allow a press.
  bool isInteractable() const;
  // Held down by some pointer right now.
  bool isPressed() const { return pressCount_ > 0; }
  int clickCount() const { return clickCount_; }

  // What a click does: the bound handlers, then the listeners. The event system calls it once
  // the rules are met; it checks nothing itself.
  void invokeClick();

  // Reads the content form of "onClick": a binding whose target or method does not resolve
  // is left out and reported.
  static void readBindings(Button& button, const nlohmann::json& value, FieldContext& ctx);

 private:
  friend class EventSystem;
  struct Listener {
    int id;
    std::string name;
    std::function<void()> fn;
  };
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
  int pressCount_ = 0;
  int clickCount_ = 0;
};

// What a player sees as the control: its face when set, else its own image when it shows, else
// the first of its children's images that shows; null for a control with nothing drawn.
GameObject* faceOf(const Button& button);

// The nearest Button on the object or above it (any state), or null.
Button* buttonOf(GameObject* object);

}  // namespace engine
