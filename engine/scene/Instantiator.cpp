/*
 * Turns a template or scene description into objects in the world. build walks the JSON
 * recursively, makes objects with building_ set and queues each component's fields in pending_;
 * setFields then works through the queue, and finish clears building_ and activates the active
 * roots. The order matters: a reference may point to an object described later, and awake must
 * find the fields set. A bad field or child is logged and left out while the rest is built, but
 * exceeding the object limit discards everything.
 */
#include "engine/scene/Instantiator.h"

#include "engine/core/Log.h"
#include "engine/scene/FieldValue.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
constexpr int kMaxDepth = 32;  // nesting of templates and children; deeper content is refused

std::string descName(const nlohmann::json& desc, const std::string& fallback) {
  auto it = desc.find("name");
  if (it != desc.end() && it->is_string()) return it->get<std::string>();
  return fallback;
}
}  // namespace

// A template scope looks below its root, where an empty path or "." means the root itself. A scene
// scope takes the first path segment as a root's name.
GameObject* Instantiator::resolve(const Scope& scope, const std::string& path) const {
  if (scope.root) {
    if (path.empty() || path == ".") return scope.root;
    Transform* t = scope.root->transform().find(path);
    return t ? &t->gameObject() : nullptr;
  }
  if (!scope.sceneRoots) return nullptr;
  const auto slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (GameObject* r : *scope.sceneRoots) {
    if (r->name() != head) continue;
    if (slash == std::string::npos) return r;
    // Roots may share a name: for "Door/Handle" with two roots called Door, the second is tried
    // when the first has no Handle.
    if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

// For a template instance this runs first with the template's own description and then with the
// overrides. Absent keys are left alone, so an override holding just a scale keeps the template's
// position.
void Instantiator::applyObjectFields(GameObject& object, const nlohmann::json& desc, const Scope& scope) {
  FieldContext ctx;
  ctx.resources = &resources_;
  const auto vec = [&](const char* key, auto&& apply) {
    auto it = desc.find(key);
    if (it == desc.end()) return;
    try {
      glm::vec3 v;
      readField(*it, v, ctx);
      apply(v);
    } catch (const std::exception& e) {
      Log::error(scope.where + ": object '" + object.name() + "' field '" + key + "': " + e.what());
    }
  };
  vec("position", [&](const glm::vec3& v) { object.transform().setLocalPosition(v); });
  vec("rotation", [&](const glm::vec3& v) { object.transform().setLocalEulerAngles(v); });
  vec("scale", [&](const glm::vec3& v) { object.transform().setLocalScale(v); });
  if (auto it = desc.find("name"); it != desc.end() && it->is_string())
    object.setName(it->get<std::string>());
  if (auto it = desc.find("tag"); it != desc.end() && it->is_string()) object.setTag(it->get<std::string>());
  // The flag is written directly because setActive would have the world run hooks before the
  // fields are set.
  if (auto it = desc.find("active"); it != desc.end() && it->is_boolean())
    object.activeSelf_ = it->get<bool>();
}

void Instantiator::addComponents(GameObject& object, const nlohmann::json& desc, Scope& scope) {
  auto it = desc.find("components");
  if (it == desc.end()) return;
  if (!it->is_array()) {
    Log::error(scope.where + ": object '" + object.name() + "': 'components' must be an array");
    return;
  }
  for (const auto& cspec : *it) {
    if (!cspec.is_object() || !cspec.contains("type") || !cspec["type"].is_string()) {
      Log::error(scope.where + ": object '" + object.name() + "': a component without a type");
      continue;
    }
    const std::string type = cspec["type"].get<std::string>();
    const ComponentType* info = ComponentRegistry::instance().find(type);
    if (!info) {
      Log::error(scope.where + ": object '" + object.name() + "': unknown component type '" + type + "'");
      continue;
    }
    Component& c = object.addComponent(info->make(), type);
    if (auto en = cspec.find("enabled"); en != cspec.end() && en->is_boolean()) c.enabled_ = en->get<bool>();
    // cspec is kept by address, so the JSON must outlive setFields; keepAlive_ sees to that for
    // nested templates.
    pending_.push_back({&c, &cspec, &scope});
  }
}

GameObject* Instantiator::build(const nlohmann::json& desc, GameObject* parent, Scope& scope, int depth) {
  if (tooMany_) return nullptr;
  // Depth 32 is accepted and 33 refused. Children and template steps both add one, so a template
  // that contains itself ends here.
  if (depth > kMaxDepth) {
    Log::error(scope.where + ": objects nested too deep");
    return nullptr;
  }
  if (!desc.is_object()) {
    Log::error(scope.where + ": an object description must be a JSON object");
    return nullptr;
  }
  GameObject* object = nullptr;
  if (auto t = desc.find("template"); t != desc.end()) {
    // An instance of another template, with this description's overrides on top.
    TemplatePtr nested = t->is_string() ? resources_.load(t->get<std::string>()) : nullptr;
    if (!nested) {
      Log::error(scope.where + ": no template '" + (t->is_string() ? t->get<std::string>() : t->dump()) +
                 "'");
      return nullptr;
    }
    keepAlive_.push_back(nested);
    // Scopes are allocated one by one because pending_ and the callers up the recursion hold their
    // addresses while scopes_ grows.
    scopes_.push_back(std::make_unique<Scope>());
    Scope& inner = *scopes_.back();
    inner.where = nested->path;
    object = build(nested->root, parent, inner, depth + 1);
    if (!object) return nullptr;
    inner.root = object;
  } else {
    if (built_.size() >= kMaxObjects) {
      // Templates that hold many copies of the next multiply: stop at the bound, and the caller
      // throws away what was built.
      tooMany_ = true;
      return nullptr;
    }
    object = &world_.createObject(descName(desc, "GameObject"), parent);
    object->building_ = true;
    built_.push_back(object);
    if (!scope.root && !scope.sceneRoots) scope.root = object;
  }
  applyObjectFields(*object, desc, scope);
  // For a nested template the overrides use the outer scope, so their references resolve from the
  // enclosing root, not the nested one.
  addComponents(*object, desc, scope);
  if (auto ch = desc.find("children"); ch != desc.end()) {
    if (!ch->is_array())
      Log::error(scope.where + ": object '" + object->name() + "': 'children' must be an array");
    else
      for (const auto& childSpec : *ch) build(childSpec, object, scope, depth + 1);
  }
  return object;
}

void Instantiator::setFields() {
  for (auto& p : pending_) {
    Component& c = *p.component;
    const ComponentType* info = ComponentRegistry::instance().find(c.typeName());
    FieldContext ctx;
    ctx.resources = &resources_;
    Scope* scope = p.scope;
    ctx.findObject = [this, scope](const std::string& path) { return resolve(*scope, path); };
    for (auto it = p.desc->begin(); it != p.desc->end(); ++it) {
      if (it.key() == "type" || it.key() == "enabled") continue;
      const FieldSetter* setter = info ? info->field(it.key()) : nullptr;
      if (!setter) {
        Log::warning(scope->where + ": " + c.typeName() + " has no field '" + it.key() + "'");
        continue;
      }
      try {
        (*setter)(c, it.value(), ctx);
      } catch (const std::exception& e) {
        Log::error(scope->where + ": object '" + c.gameObject().path() + "' " + c.typeName() + "." +
                   it.key() + ": " + e.what());
      }
    }
  }
}

bool Instantiator::refuseIfTooMany(const std::string& where) {
  if (!tooMany_) return false;
  Log::error(where + ": more than " + std::to_string(kMaxObjects) +
             " objects in one build; nothing is built");
  // Parents come before their children here, so each subtree is marked once. None of these
  // objects has woken; they leave the world with the frame's other destroys.
  for (GameObject* o : built_) {
    o->building_ = false;
    world_.destroy(*o);
  }
  pending_.clear();
  return true;
}

void Instantiator::finish(const std::vector<GameObject*>& roots) {
  // Every flag is cleared before any hook runs, since an awake may add or enable components on
  // another new object, and those calls hold hooks back while building_ is set.
  for (GameObject* o : built_) o->building_ = false;
  // A root can be null after a failed build; an inactive one waits for a later setActive.
  for (GameObject* r : roots)
    if (r && r->activeInHierarchy()) world_.activateHierarchy(*r);
}

GameObject* Instantiator::instantiate(const Template& tpl, GameObject* parent) {
  scopes_.push_back(std::make_unique<Scope>());
  Scope& scope = *scopes_.back();
  scope.where = tpl.path;
  GameObject* root = build(tpl.root, parent, scope, 0);
  if (refuseIfTooMany(tpl.path)) return nullptr;
  // When the root description is itself a template instance, build leaves scope.root null or at
  // the first child made in this scope. Setting it here gives setFields the real root.
  if (root) scope.root = root;
  setFields();
  finish({root});
  return root;
}

void Instantiator::buildScene(const Template& scene) {
  std::vector<GameObject*> roots;
  scopes_.push_back(std::make_unique<Scope>());
  Scope& scope = *scopes_.back();
  scope.where = scene.path;
  // roots fills up as the scene is built but is first read in setFields, so a root may refer to
  // one listed after it.
  scope.sceneRoots = &roots;
  auto it = scene.root.find("objects");
  if (it == scene.root.end() || !it->is_array()) {
    Log::error(scene.path + ": a scene needs an 'objects' array");
    return;
  }
  for (const auto& desc : *it)
    if (GameObject* o = build(desc, nullptr, scope, 0)) roots.push_back(o);
  if (refuseIfTooMany(scene.path)) return;
  setFields();
  finish(roots);
}

}  // namespace engine
