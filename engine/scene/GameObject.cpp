/*
 * Holds an object's components, its place in the tree and a cached active state, and leaves the
 * enabling and disabling of components to the world. A component is stored and registered before
 * its awake runs. Lookup by type name skips components that are waiting to be destroyed.
 */
#include "engine/scene/GameObject.h"

#include <typeinfo>

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(world), transform_(*this), name_(std::move(name)), hierarchyEpoch_(&world.hierarchyEpoch_) {}

GameObject::~GameObject() = default;

// The parent answers from its own cache when it can, so the walk up stops at the first ancestor
// already current for this epoch.
bool GameObject::recomputeActive() const {
  const unsigned long long epoch = *hierarchyEpoch_;
  const Transform* parent = transform_.parent();
  activeCached_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
  activeEpoch_ = epoch;
  return activeCached_;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  world_.setActiveState(*this, active);
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
  return p;
}

void GameObject::attach(std::shared_ptr<Component> component, const std::string& fallbackName) {
  std::string name = ComponentRegistry::instance().nameOf(typeid(*component));
  addComponent(std::move(component), name.empty() ? fallbackName : name);
}

Component& GameObject::addComponent(std::shared_ptr<Component> component, const std::string& typeName) {
  Component& c = *component;
  c.owner_ = this;
  c.typeName_ = typeName;
  components_.push_back(std::move(component));
  world_.registerComponent(c);
  if (!building_ && activeInHierarchy()) {
    c.awoken_ = true;
    c.awake();
    // awake may disable or destroy the component or deactivate its object, so the state is tested
    // again before enabling.
    if (c.enabled_ && !c.destroyPending_ && activeInHierarchy()) world_.enableComponent(c);
  }
  return c;
}

Component* GameObject::getComponentByName(const std::string& typeName) const {
  for (auto& c : components_)
    if (!c->destroyPending_ && c->typeName_ == typeName) return c.get();
  return nullptr;
}

}  // namespace engine
