#pragma once
// An object of a scene: name, tag, active flag, a transform, components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class World;

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(World& world, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(const std::string& tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  // Cached until an object changes its parent or active flag anywhere in the world.
  bool activeInHierarchy() const {
    return activeEpoch_ == *hierarchyEpoch_ ? activeCached_ : recomputeActive();
  }
  // Runs onEnable / onDisable (and a first awake) on every component whose active state changes.
  void setActive(bool active);

  bool destroyed() const { return destroyPending_; }
  int scene() const { return scene_; }
  unsigned long long id() const { return id_; }
  // The object's path of names from its root, "Root/Child/Grandchild".
  std::string path() const;

  // Adds a component; on an active object, awake and onEnable run at once.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component), typeid(T).name());
    return ref;
  }
  // Adds an already made component (the registry builds them by type name).
  Component& addComponent(std::shared_ptr<Component> component, const std::string& typeName);

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (!c->destroyPending_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyPending_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* child : transform_.children())
      if (auto* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    collect<T>(out, includeInactive);
    return out;
  }
  Component* getComponentByName(const std::string& typeName) const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Component;
  friend class Instantiator;
  template <class T>
  void collect(std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (auto* child : transform_.children()) child->gameObject().collect<T>(out, includeInactive);
  }
  void attach(std::shared_ptr<Component> component, const std::string& typeName);
  bool recomputeActive() const;

  World& world_;
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  mutable bool activeCached_ = true;
  mutable unsigned long long activeEpoch_ = 0;  // the world's hierarchy epoch activeCached_ is for
  const unsigned long long* hierarchyEpoch_;    // the world's, read on every activeInHierarchy
  bool destroyPending_ = false;
  bool building_ = false;  // inside an instantiation: hooks wait until every field is set
  int scene_ = 0;
  unsigned long long id_ = 0;
  std::vector<std::shared_ptr<Component>> components_;
};

template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

}  // namespace engine
