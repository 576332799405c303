#pragma once
// A piece of behaviour attached to an object. The engine calls the hooks; components override
// the ones they need.
#include <memory>
#include <string>

namespace engine {

class ComponentRegistry;  // each component class registers its own fields: T::registerType(r)
class GameObject;
class Transform;

class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& typeName() const { return typeName_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // The object is active in the hierarchy and this component is enabled.
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyPending_; }

  template <class T>
  T* getComponent() const;

  // Hooks, in the order the engine calls them. The base update, lateUpdate and onGUI do nothing
  // but note that this component has no work in that pass, so the world stops visiting it
  // there; an override does not call them.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update();
  virtual void lateUpdate();
  virtual void onGUI();
  virtual void onDisable() {}
  virtual void onDestroy() {}

 private:
  friend class GameObject;
  friend class Instantiator;
  friend class World;
  GameObject* owner_ = nullptr;
  std::string typeName_;
  enum Pass : unsigned char { kUpdatePass = 1, kLateUpdatePass = 2, kGuiPass = 4 };
  void markIdle(Pass pass);
  unsigned long long order_ = 0;  // creation order, which is also update order
  unsigned char idlePasses_ = 0;  // the passes whose hook is the base's empty one
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran and onDisable has not
  bool destroyPending_ = false;
  bool destroyedCalled_ = false;
};

}  // namespace engine
