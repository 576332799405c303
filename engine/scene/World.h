#pragma once
// Every live object, in creation order, with the lifecycle rules: deferred destroy, scene
// changes at the end of a frame, objects that survive a change, the scene-loaded event.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

class Resources;
struct Template;

class World {
 public:
  explicit World(Resources& resources);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // A new active object in the current scene, under parent when one is given.
  GameObject& createObject(const std::string& name, GameObject* parent = nullptr);
  // Objects and components go at the end of the frame; until then they still answer.
  void destroy(GameObject& object);
  void destroy(Component& component);
  void dontDestroyOnLoad(GameObject& object);

  // Builds a template's objects under parent (or at the root), sets every field, resolves the
  // references inside it, then runs awake / onEnable. Null and one error line if it cannot be built.
  GameObject* instantiate(const Template& tpl, GameObject* parent = nullptr);
  GameObject* instantiate(const std::string& resourcePath, GameObject* parent = nullptr);

  // Root objects, in creation order; with scene >= 0 only that scene's.
  std::vector<GameObject*> rootObjects(int scene = -1) const;
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
  // The first active object by name (a path "Root/child" also works) or by tag.
  GameObject* find(const std::string& nameOrPath) const;
  GameObject* findWithTag(const std::string& tag) const;
  std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
  // Looked up in a list per type kept until objects or components come or go, so asking every
  // frame costs what the type has, not what the world has.
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (Component* c : componentsOfType<T>())
      if (shownToFind(*c, includeInactive)) return dynamic_cast<T*>(c);
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : componentsOfType<T>())
      if (shownToFind(*c, includeInactive)) out.push_back(dynamic_cast<T*>(c));
    return out;
  }

  // Scenes by name from Scenes/<name>. The change happens at the end of the current frame.
  void loadScene(const std::string& name);
  // Loads at once (start-up, tests). False and one error line if the scene cannot be read.
  bool loadSceneNow(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  int sceneHandle() const { return sceneHandle_; }
  bool sceneChangePending() const { return !pendingScene_.empty(); }
  // Called after a scene's objects exist (awake / onEnable done), before their start.
  int addSceneLoadedListener(std::function<void(const std::string&)> listener);
  void removeSceneLoadedListener(int id);

  // Frame phases, called by the engine in order.
  void runStarts();
  void runUpdates();
  void runLateUpdates();
  void runOnGUI();
  void endFrame();  // deferred destroys, then a pending scene load

  // How many components the update, late-update and GUI passes walk: those that override the
  // hook, and those not yet visited once (benchmarks and tests look at these).
  struct PassSizes {
    std::size_t starts = 0, updates = 0, lateUpdates = 0, guis = 0;
  };
  PassSizes passSizes() const {
    return {starting_.size(), updaters_.size(), lateUpdaters_.size(), guiDrawers_.size()};
  }

  // An object changed its parent or its active flag: every cached activeInHierarchy is stale.
  void hierarchyChanged() { ++hierarchyEpoch_; }
  unsigned long long hierarchyEpoch() const { return hierarchyEpoch_; }
  // One more each time objects or components come or go.
  unsigned long long componentsEpoch() const { return componentsEpoch_; }
  // One more each time a component is switched on or off or marked for destruction: while this
  // and the hierarchy epoch hold, every component's isActiveAndEnabled answers as it did.
  unsigned long long enabledEpoch() const { return enabledEpoch_; }

  // Destroys everything at once (engine shutdown).
  void clear();

 private:
  friend class GameObject;
  friend class Component;
  friend class Instantiator;
  void registerComponent(Component& c);
  void activateHierarchy(GameObject& root);
  void setActiveState(GameObject& object, bool active);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void markDestroy(GameObject& object);
  void flushDestroys();
  void destroyNow(GameObject& object);
  template <class Fn>
  void runPass(std::vector<Component*>& list, unsigned char pass, Fn&& fn);
  // Every component of type T (or derived from it), in object creation order and then in
  // each object's order, destroyed ones included until they are freed.
  template <class T>
  const std::vector<Component*>& componentsOfType() const {
    TypeList& entry = byType_[std::type_index(typeid(T))];
    if (entry.epoch != componentsEpoch_) {
      entry.epoch = componentsEpoch_;
      entry.components.clear();
      for (auto& o : objects_)
        for (auto& c : o->components_)
          if (dynamic_cast<T*>(c.get())) entry.components.push_back(c.get());
    }
    return entry.components;
  }
  static bool shownToFind(const Component& c, bool includeInactive);

  Resources& resources_;
  std::vector<std::shared_ptr<GameObject>> objects_;
  struct TypeList {
    unsigned long long epoch = 0;
    std::vector<Component*> components;
  };
  mutable std::unordered_map<std::type_index, TypeList> byType_;
  unsigned long long componentsEpoch_ = 1;  // one more each time objects or components come or go
  // Creation order. Raw pointers are safe here: components are only freed in flushDestroys,
  // which takes them out of this list first.
  std::vector<Component*> components_;
  // Per pass, the components that may have work in it, in creation order: those whose start
  // has not run, and those not yet known to have only the base's empty hook.
  std::vector<Component*> starting_, updaters_, lateUpdaters_, guiDrawers_;
  bool idleMarked_ = false;  // a base hook ran during this pass: its component leaves the list
  std::vector<Component*> pendingComponentDestroys_;
  bool destroysPending_ = false;
  unsigned long long nextObjectId_ = 1;
  unsigned long long hierarchyEpoch_ = 1;
  unsigned long long enabledEpoch_ = 1;
  unsigned long long nextComponentOrder_ = 1;
  std::string sceneName_;
  int sceneHandle_ = 0;
  std::string pendingScene_;
  int nextListenerId_ = 1;
  std::vector<std::pair<int, std::function<void(const std::string&)>>> sceneLoaded_;
};

}  // namespace engine
