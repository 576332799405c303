#pragma once
// Builds objects from their description in content. Three passes: make every object and
// component with hooks held back, set every field (references inside the template resolve
// then, whatever their order), then run awake / onEnable over the new objects.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/Template.h"

namespace engine {

class World;
class Resources;
class GameObject;
class Component;

class Instantiator {
 public:
  // The most objects one template (or scene) may make, nested templates included.
  static constexpr std::size_t kMaxObjects = 100000;

  Instantiator(World& world, Resources& resources) : world_(world), resources_(resources) {}

  GameObject* instantiate(const Template& tpl, GameObject* parent);
  // A scene document: {"objects": [ ... root objects ... ]}.
  void buildScene(const Template& scene);

 private:
  // Where references are looked up: below one template instance's root, or from the roots of
  // the scene being built.
  struct Scope {
    GameObject* root = nullptr;
    std::vector<GameObject*>* sceneRoots = nullptr;
    std::string where;  // for error lines: the template or scene path
  };
  struct PendingFields {
    Component* component;
    const nlohmann::json* desc;
    Scope* scope;
  };

  GameObject* build(const nlohmann::json& desc, GameObject* parent, Scope& scope, int depth);
  void applyObjectFields(GameObject& object, const nlohmann::json& desc, const Scope& scope);
  void addComponents(GameObject& object, const nlohmann::json& desc, Scope& scope);
  void setFields();
  void finish(const std::vector<GameObject*>& roots);
  // Past kMaxObjects: logs one line, throws away everything built and answers true.
  bool refuseIfTooMany(const std::string& where);
  GameObject* resolve(const Scope& scope, const std::string& path) const;

  World& world_;
  Resources& resources_;
  std::vector<std::unique_ptr<Scope>> scopes_;
  std::vector<TemplatePtr> keepAlive_;  // nested templates whose text the pending fields point into
  std::vector<PendingFields> pending_;
  std::vector<GameObject*> built_;
  bool tooMany_ = false;
};

}  // namespace engine
