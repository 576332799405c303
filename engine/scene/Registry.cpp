#include "engine/scene/Registry.h"

namespace engine {

const FieldSetter* ComponentType::field(const std::string& fieldName) const {
  for (auto& [name, setter] : fields)
    if (name == fieldName) return &setter;
  return nullptr;
}

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry registry;
  return registry;
}

const ComponentType* ComponentRegistry::find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

std::string ComponentRegistry::nameOf(const std::type_info& type) const {
  auto it = names_.find(std::type_index(type));
  return it == names_.end() ? std::string() : it->second;
}

}  // namespace engine
