/*
 * Looks up component types by name, and through them their field setters and handlers, and gives
 * null or an empty string when a name is not there.
 */
#include "engine/scene/Registry.h"

namespace engine {

const FieldSetter* ComponentType::field(const std::string& fieldName) const {
  for (auto& [name, setter] : fields)
    if (name == fieldName) return &setter;
  return nullptr;
}

const MethodCall* ComponentType::method(const std::string& methodName) const {
  auto it = methods.find(methodName);
  return it == methods.end() ? nullptr : &it->second;
}

const MethodCall* ComponentRegistry::findMethod(const std::string& qualifiedName) const {
  // Splits at the first dot; a later dot stays in the method name.
  const auto dot = qualifiedName.find('.');
  if (dot == std::string::npos) return nullptr;
  const ComponentType* type = find(qualifiedName.substr(0, dot));
  return type ? type->method(qualifiedName.substr(dot + 1)) : nullptr;
}

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry registry;
  return registry;
}

// The pointer leads into the registry's own map: adding other types leaves it valid, while adding
// this name again refills the same entry.
const ComponentType* ComponentRegistry::find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

std::string ComponentRegistry::nameOf(const std::type_info& type) const {
  auto it = names_.find(std::type_index(type));
  return it == names_.end() ? std::string() : it->second;
}

}  // namespace engine
