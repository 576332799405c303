/*
 * Turns content and code into the work a button press runs. Loading resolves each "onClick" entry
 * to a target object and a method name, and invokeClick looks the method and its receiving
 * component up again at every press, so a target that has changed since is logged and skipped.
 * Code listeners run after those bound handlers. Two free functions walk the hierarchy: faceOf
 * looks down for the visible graphic, buttonOf looks up for the owning button.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {
// Cuts at the first dot: "KyGameManager.onLevelStarted" gives "KyGameManager", the component name
// to look for on the target.
std::string typeOfMethod(const std::string& qualified) {
  const auto dot = qualified.find('.');
  return dot == std::string::npos ? std::string() : qualified.substr(0, dot);
}
}  // namespace

int Button::addListener(std::function<void()> listener, std::string name) {
  const int id = nextListenerId_++;
  listeners_.push_back({id, std::move(name), std::move(listener)});
  return id;
}

void Button::removeListener(int id) {
  listeners_.erase(
      std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
      listeners_.end());
}

void Button::removeAllListeners() { listeners_.clear(); }

std::vector<std::string> Button::handlerNames() const {
  std::vector<std::string> names;
  for (const auto& b : bindings) names.push_back(b.method);
  for (const auto& l : listeners_)
    if (!l.name.empty()) names.push_back(l.name);
  return names;
}

bool Button::isInteractable() const {
  return interactable && isActiveAndEnabled() && groupStateOf(gameObject()).interactable;
}

void Button::invokeClick() {
  const auto keepAlive = shared_from_this();  // a handler may destroy this button's object
  // Counted before any handler runs, so a handler that reads clickCount sees this click included.
  ++clickCount_;
  const auto boundNow = bindings;  // handlers may rebind
  for (const auto& b : boundNow) {
    GameObject* target = b.target.get();
    if (!target || target->destroyed()) {
      Log::warning("Button '" + gameObject().path() + "': the target of " + b.method + " ('" + b.targetPath +
                   "') is gone");
      continue;
    }
    const MethodCall* call = ComponentRegistry::instance().findMethod(b.method);
    Component* receiver = target->getComponentByName(typeOfMethod(b.method));
    if (!call || !receiver) {
      Log::error("Button '" + gameObject().path() + "': '" + target->path() + "' cannot take " + b.method);
      continue;
    }
    (*call)(*receiver, b.argument);
  }
  // Copied only now, after the bound handlers: a listener one of them adds still runs in this
  // click, while one added by another listener waits for the next.
  const auto listenersNow = listeners_;
  for (const auto& l : listenersNow)
    if (l.fn) l.fn();
}

// Gathers every problem instead of stopping at the first. With three entries and a bad second one,
// entries 0 and 2 are bound and the error reads "handler 1: ...", counting from 0.
void Button::readBindings(Button& button, const nlohmann::json& value, FieldContext& ctx) {
  std::vector<ButtonBinding> good;
  std::string problems;
  const auto fail = [&](std::size_t index, const std::string& why) {
    if (!problems.empty()) problems += "; ";
    problems += "handler " + std::to_string(index) + ": " + why;
  };
  // Thrown before anything is stored, so a wrong type leaves the existing bindings alone; null
  // passes and clears them.
  if (!value.is_null() && !value.is_array()) throw FieldError("expected an array of handlers");
  if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      const auto& item = value[i];
      if (!item.is_object() || !item.contains("method") || !item["method"].is_string()) {
        fail(i, "needs a \"method\" such as \"Type.method\"");
        continue;
      }
      ButtonBinding b;
      b.method = item["method"].get<std::string>();
      if (auto a = item.find("argument"); a != item.end()) b.argument = *a;
      if (!ComponentRegistry::instance().findMethod(b.method)) {
        fail(i, "no bindable method '" + b.method + "'");
        continue;
      }
      // Caught per entry, so one unresolvable reference joins the list of problems and the loop
      // goes on.
      try {
        GameObject* target = readObjectRef(item.contains("target") ? item["target"] : nlohmann::json(), ctx);
        if (!target) {
          fail(i, "needs a \"target\"");
          continue;
        }
        if (!target->getComponentByName(typeOfMethod(b.method))) {
          fail(i, "'" + target->path() + "' has no " + typeOfMethod(b.method));
          continue;
        }
        b.target = target;
        b.targetPath = item["target"]["ref"].get<std::string>();
      } catch (const FieldError& e) {
        fail(i, e.what());
        continue;
      }
      good.push_back(std::move(b));
    }
  }
  // The good bindings must be stored before the throw below, or one bad entry would lose them all.
  button.bindings = std::move(good);
  if (!problems.empty()) throw FieldError(problems);
}

void Button::registerType(ComponentRegistry& r) {
  r.add<Button>("Button")
      .field("interactable", &Button::interactable)
      .field("cancel", &Button::cancel)
      .field("face", &Button::face)
      .custom("onClick", [](Component& c, const nlohmann::json& v, FieldContext& ctx) {
        Button::readBindings(static_cast<Button&>(c), v, ctx);
      });
}

void PointerEvents::registerType(ComponentRegistry& r) { r.add<PointerEvents>("PointerEvents"); }

// A face that is set wins without a check that it shows. Otherwise the button's own image must be
// active, enabled and at least 0.05 opaque, so a nearly clear hit area at 0.01 gives way to a
// child's plate. Only direct children are searched, in order.
GameObject* faceOf(const Button& button) {
  if (GameObject* face = button.face.get()) return face;
  auto shows = [](GameObject& o) {
    const auto* image = o.getComponent<Image>();
    return o.activeInHierarchy() && image && image->enabled() && image->color.w >= 0.05f;
  };
  GameObject& own = button.gameObject();
  if (shows(own)) return &own;
  for (Transform* child : own.transform().children())
    if (shows(child->gameObject())) return &child->gameObject();
  return nullptr;
}

Button* buttonOf(GameObject* object) {
  // Starts at the object itself; a null object skips the loop and gives null.
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
    if (auto* b = t->gameObject().getComponent<Button>()) return b;
  return nullptr;
}

}  // namespace engine
