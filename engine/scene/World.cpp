/*
 * Carries objects and components through their lives: creation, awake and onEnable, the per-frame
 * hooks, then onDisable, onDestroy and release. Destruction has two halves. Marking hides an
 * object from lookups at once, and flushDestroys, reached from endFrame, loadSceneNow and clear,
 * later runs the hooks and frees the memory. Hooks can call back into the world, so the loops that
 * run them walk copies or a count fixed beforehand. Epoch counters go up on changes, so that
 * answers cached against an older count are worked out again.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/Resources.h"

namespace engine {

World::World(Resources& resources) : resources_(resources) {}

// Runs the remaining onDisable and onDestroy hooks while the world's members still exist.
World::~World() { clear(); }

GameObject& World::createObject(const std::string& name, GameObject* parent) {
  auto object = std::make_shared<GameObject>(*this, name);
  object->id_ = nextObjectId_++;
  object->scene_ = sceneHandle_;
  objects_.push_back(object);
  ++componentsEpoch_;
  // keepWorld is false: the new object keeps its default local values and so starts at the
  // parent's origin, turned and scaled with it.
  if (parent) object->transform().setParent(&parent->transform(), false);
  return *object;
}

// Type lists still hold components marked for destruction, so they are filtered here. The
// component's own enabled flag is not looked at: a disabled component on an active object is
// found.
bool World::shownToFind(const Component& c, bool includeInactive) {
  const GameObject& o = *c.owner_;
  return !c.destroyPending_ && !o.destroyPending_ && (includeInactive || o.activeInHierarchy());
}

// A new component joins every pass list, whether or not it overrides the hook. runPass takes it
// out of a list once its idlePasses_ bit for that pass is set.
void World::registerComponent(Component& c) {
  ++componentsEpoch_;
  c.order_ = nextComponentOrder_++;
  components_.push_back(&c);
  for (auto* list : {&starting_, &updaters_, &lateUpdaters_, &guiDrawers_}) list->push_back(&c);
}

// Runs awake at most once, and onEnable only when no earlier onEnable is still waiting for its
// onDisable. Calling it again on an enabled component does nothing.
void World::enableComponent(Component& c) {
  if (c.destroyPending_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.awake();
  }
  // Tested after awake, which may itself have disabled or destroyed the component or deactivated
  // its object.
  if (!c.enabledCalled_ && c.enabled_ && !c.destroyPending_ && c.owner_->activeInHierarchy()) {
    c.enabledCalled_ = true;
    c.onEnable();
  }
}

void World::disableComponent(Component& c) {
  if (!c.enabledCalled_) return;
  // Cleared before the hook, so a nested call from onDisable returns early instead of running it
  // twice.
  c.enabledCalled_ = false;
  c.onDisable();
}

namespace {
// Parents come before their children, so hooks run from the top down. The result is a snapshot:
// children added later are not in it.
void collectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (auto* child : root.transform().children()) collectSubtree(child->gameObject(), out);
}
// Hooks may create or destroy components; walk a copy of the list, holding each alive.
std::vector<std::shared_ptr<Component>> componentsOf(const GameObject& o) { return o.components(); }
}  // namespace

void World::activateHierarchy(GameObject& root) {
  std::vector<GameObject*> subtree;
  collectSubtree(root, subtree);
  for (auto* o : subtree) {
    // Asked for each object in turn, because a hook that ran earlier in this loop may have
    // deactivated or destroyed it.
    if (!o->activeInHierarchy() || o->destroyPending_) continue;
    for (auto& c : componentsOf(*o)) enableComponent(*c);
  }
}

// Calls hooks only on objects whose effective state flips. Switching on a child under an inactive
// parent gives false before and false after, so nothing runs until the parent is switched on; that
// call then finds the child going from false to true.
void World::setActiveState(GameObject& object, bool active) {
  std::vector<GameObject*> subtree;
  collectSubtree(object, subtree);
  std::vector<bool> before;
  before.reserve(subtree.size());
  for (auto* o : subtree) before.push_back(o->activeInHierarchy());
  object.activeSelf_ = active;
  // Must come before activeInHierarchy is asked again below, or the cached answers from before the
  // change would be read.
  hierarchyChanged();
  if (object.building_) return;
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    GameObject* o = subtree[i];
    if (o->building_ || o->destroyPending_) continue;
    const bool now = o->activeInHierarchy();
    if (now == before[i]) continue;
    // No transform value changed, but watchers also follow whether an object is shown.
    o->transform().tellWatchers();
    for (auto& c : componentsOf(*o)) {
      if (now)
        enableComponent(*c);
      else
        disableComponent(*c);
    }
  }
}

// Marks the whole subtree and runs no component hooks. An object already marked is skipped along
// with what is below it.
void World::markDestroy(GameObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  ++enabledEpoch_;
  for (auto& c : object.components_) c->destroyPending_ = true;
  object.transform().tellWatchers();  // no longer shown, from this moment
  for (auto* child : object.transform().children()) markDestroy(child->gameObject());
  destroysPending_ = true;
}

void World::destroy(GameObject& object) { markDestroy(object); }

void World::destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  ++enabledEpoch_;
  component.owner_->transform().tellWatchers();
  pendingComponentDestroys_.push_back(&component);
  destroysPending_ = true;
}

void World::dontDestroyOnLoad(GameObject& object) {
  // Works on the whole tree the object belongs to, from its topmost parent down. Scene -1 is the
  // mark loadSceneNow spares.
  Transform* root = &object.transform();
  while (root->parent()) root = root->parent();
  std::vector<GameObject*> subtree;
  collectSubtree(root->gameObject(), subtree);
  for (auto* o : subtree) o->scene_ = -1;
}

// Two walks over the subtree: every onDisable runs before the first onDestroy, so no onDestroy
// meets a sibling that is still enabled. Nothing is freed here.
void World::destroyNow(GameObject& object) {
  std::vector<GameObject*> subtree;
  collectSubtree(object, subtree);
  for (auto* o : subtree)
    for (auto& c : componentsOf(*o)) {
      // A component that was already gone before its object keeps its single onDestroy.
      if (c->destroyedCalled_) continue;
      disableComponent(*c);
    }
  for (auto* o : subtree)
    for (auto& c : componentsOf(*o)) {
      if (c->destroyedCalled_) continue;
      c->destroyedCalled_ = true;
      // A component whose awake never ran, such as one on an object that was never active, gets no
      // onDestroy.
      if (c->awoken_) c->onDestroy();
    }
  // Only the top is cut from its surviving parent. Links inside the subtree stay until
  // flushDestroys unties them.
  if (object.transform().parent()) object.transform().parent()->detachChild(&object.transform());
  object.transform().parent_ = nullptr;
  object.transform().markDirty();
  hierarchyChanged();
}

// Works in rounds: with A's onDestroy destroying B, round one handles A and round two B. After 64
// rounds the flag is still set, so what is left waits for the next call.
void World::flushDestroys() {
  // Freed only after the component list has let go of them.
  std::vector<std::shared_ptr<Component>> deadComponents;
  std::vector<std::shared_ptr<GameObject>> deadObjects;
  // onDestroy may destroy more; keep going until nothing is pending.
  for (int round = 0; destroysPending_ && round < 64; ++round) {
    // Reset before any hook runs, so a destroy made by a hook sets it again and brings another
    // round.
    destroysPending_ = false;
    auto comps = std::move(pendingComponentDestroys_);
    pendingComponentDestroys_.clear();
    for (Component* c : comps) {
      GameObject* owner = c->owner_;
      if (owner->destroyPending_) continue;  // goes with its object below
      disableComponent(*c);
      c->destroyedCalled_ = true;
      if (c->awoken_) c->onDestroy();
      auto& list = owner->components_;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
          deadComponents.push_back(std::move(*it));
          list.erase(it);
          break;
        }
    }
    // Only marked objects without a marked parent are roots. destroyNow covers everything below
    // them, so each subtree is handled once.
    std::vector<std::shared_ptr<GameObject>> roots;
    for (auto& o : objects_) {
      if (!o->destroyPending_) continue;
      Transform* p = o->transform().parent();
      if (!p || !p->gameObject().destroyPending_) roots.push_back(o);
    }
    for (auto& r : roots) destroyNow(*r);
    // Objects leave the world after every hook of this round has run.
    auto split =
        std::stable_partition(objects_.begin(), objects_.end(), [](auto& o) { return !o->destroyPending_; });
    for (auto it = split; it != objects_.end(); ++it) {
      // Catches components without an onDestroy call, such as those a hook added during this
      // round. The clean-up below finds dead list entries by this flag, and a missed one would
      // leave a dangling pointer.
      for (auto& c : (*it)->components_) c->destroyedCalled_ = true;
      deadObjects.push_back(std::move(*it));
    }
    objects_.erase(split, objects_.end());
  }
  if (deadComponents.empty() && deadObjects.empty()) return;
  ++componentsEpoch_;
  for (auto* list : {&components_, &starting_, &updaters_, &lateUpdaters_, &guiDrawers_})
    list->erase(std::remove_if(list->begin(), list->end(), [](Component* c) { return c->destroyedCalled_; }),
                list->end());
  for (auto& d : deadObjects) {
    // Children of a destroyed object went with it; untie them so nothing points at freed memory.
    for (auto* child : d->transform().children_) {
      child->parent_ = nullptr;
      child->markDirty();
    }
    d->transform().children_.clear();
  }
  hierarchyChanged();
  deadObjects.clear();
  deadComponents.clear();
}

GameObject* World::instantiate(const Template& tpl, GameObject* parent) {
  Instantiator builder(*this, resources_);
  return builder.instantiate(tpl, parent);
}

GameObject* World::instantiate(const std::string& resourcePath, GameObject* parent) {
  // Holding the pointer keeps the template alive while it is built, even if the cache drops its
  // entry meanwhile.
  TemplatePtr tpl = resources_.load(resourcePath);
  if (!tpl) return nullptr;
  return instantiate(*tpl, parent);
}

// Objects kept across scenes carry scene -1, so they appear only when scene is negative.
std::vector<GameObject*> World::rootObjects(int scene) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->transform().parent() && !o->destroyPending_ && (scene < 0 || o->scene_ == scene))
      out.push_back(o.get());
  return out;
}

// For "Root/a/b" the head is "Root" and "a/b" is searched below each active root of that name,
// until one yields an active object. A name without a slash matches at any depth, in creation
// order.
GameObject* World::find(const std::string& nameOrPath) const {
  const auto slash = nameOrPath.find('/');
  if (slash != std::string::npos) {
    const std::string head = nameOrPath.substr(0, slash);
    for (auto* root : rootObjects())
      if (root->name() == head && root->activeInHierarchy())
        if (auto* t = root->transform().find(nameOrPath.substr(slash + 1)))
          if (t->gameObject().activeInHierarchy()) return &t->gameObject();
    return nullptr;
  }
  for (auto& o : objects_)
    if (!o->destroyPending_ && o->name() == nameOrPath && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* World::findWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (!o->destroyPending_ && o->tag() == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyPending_ && o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

// The last request in a frame wins, and an empty name leaves none pending.
void World::loadScene(const std::string& name) { pendingScene_ = name; }

// The template is read before anything is destroyed, so a failed load leaves the current scene
// intact. Old objects are gone before the new ones are built.
bool World::loadSceneNow(const std::string& name) {
  pendingScene_.clear();
  TemplatePtr scene = Resources::isSafePath(name) ? resources_.load("Scenes/" + name) : nullptr;
  if (!scene) {
    Log::error("Scene '" + name + "' could not be loaded; staying in '" + sceneName_ + "'");
    return false;
  }
  for (auto& o : objects_)
    if (o->scene_ != -1) markDestroy(*o);
  flushDestroys();
  // Raised before building, so that new objects are stamped with the new scene's handle.
  ++sceneHandle_;
  sceneName_ = name;
  Instantiator builder(*this, resources_);
  builder.buildScene(*scene);
  // A copy, so listeners may add or remove listeners while being called; such changes count from
  // the next load.
  auto listeners = sceneLoaded_;
  for (auto& [id, fn] : listeners) fn(name);
  return true;
}

int World::addSceneLoadedListener(std::function<void(const std::string&)> listener) {
  const int id = nextListenerId_++;
  sceneLoaded_.emplace_back(id, std::move(listener));
  return id;
}

void World::removeSceneLoadedListener(int id) {
  sceneLoaded_.erase(
      std::remove_if(sceneLoaded_.begin(), sceneLoaded_.end(), [id](auto& p) { return p.first == id; }),
      sceneLoaded_.end());
}

template <class Fn>
void World::runPass(std::vector<Component*>& list, unsigned char pass, Fn&& fn) {
  // Components added during this pass wait for the next frame.
  const std::size_t count = list.size();
  // The second test stops the walk early if a hook made the list shorter than the count taken at
  // the start.
  for (std::size_t i = 0; i < count && i < list.size(); ++i) {
    Component* c = list[i];
    if (c->owner_->building_ || !c->isActiveAndEnabled()) continue;
    fn(*c);
  }
  // Only after the walk: a hook may have added components to the list or destroyed some.
  if (!idleMarked_ || pass == 0) return;
  // Pass 0, used for starts, returns above and leaves this mark for the next pass that prunes.
  idleMarked_ = false;
  list.erase(
      std::remove_if(list.begin(), list.end(), [pass](Component* c) { return (c->idlePasses_ & pass) != 0; }),
      list.end());
}

// Components that are inactive now stay in the list and start in the first later frame that finds
// them active. Until then the other passes skip them through started_.
void World::runStarts() {
  if (starting_.empty()) return;
  runPass(starting_, 0, [](Component& c) {
    if (c.started_) return;
    c.started_ = true;
    c.start();
  });
  starting_.erase(
      std::remove_if(starting_.begin(), starting_.end(), [](Component* c) { return c->started_; }),
      starting_.end());
}

void World::runUpdates() {
  runPass(updaters_, Component::kUpdatePass, [](Component& c) {
    if (c.started_) c.update();
  });
}

void World::runLateUpdates() {
  runPass(lateUpdaters_, Component::kLateUpdatePass, [](Component& c) {
    if (c.started_) c.lateUpdate();
  });
}

void World::runOnGUI() {
  runPass(guiDrawers_, Component::kGuiPass, [](Component& c) {
    if (c.started_) c.onGUI();
  });
}

void World::endFrame() {
  flushDestroys();
  if (!pendingScene_.empty()) {
    // A copy is needed: loadSceneNow takes the name by reference and clears pendingScene_ first,
    // which would empty it.
    const std::string next = pendingScene_;
    loadSceneNow(next);
  }
}

void World::clear() {
  for (auto& o : objects_) markDestroy(*o);
  flushDestroys();
  // Drops what the flush left behind, such as objects created by its hooks.
  objects_.clear();
  ++componentsEpoch_;
  for (auto* list : {&components_, &starting_, &updaters_, &lateUpdaters_, &guiDrawers_}) list->clear();
}

}  // namespace engine
