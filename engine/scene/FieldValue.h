#pragma once
// Reading a field's value from content. One overload per kind of field; references to objects
// and components inside the same template are resolved through the context.
#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {

class Component;
class GameObject;
class Resources;

struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What a field being set can look up: objects by path inside the template (or scene) being
// built, and other templates by resource path.
struct FieldContext {
  std::function<GameObject*(const std::string& path)> findObject;
  Resources* resources = nullptr;
};

using FieldSetter = std::function<void(Component&, const nlohmann::json&, FieldContext&)>;

// A resource path in content, loaded when the field is set.
struct TemplateRef {
  std::string path;
  TemplatePtr tpl;
  explicit operator bool() const { return tpl != nullptr; }
};

void readField(const nlohmann::json& v, bool& out, FieldContext&);
void readField(const nlohmann::json& v, int& out, FieldContext&);
void readField(const nlohmann::json& v, float& out, FieldContext&);
void readField(const nlohmann::json& v, double& out, FieldContext&);
void readField(const nlohmann::json& v, std::string& out, FieldContext&);
void readField(const nlohmann::json& v, glm::vec2& out, FieldContext&);
void readField(const nlohmann::json& v, glm::vec3& out, FieldContext&);
void readField(const nlohmann::json& v, glm::vec4& out, FieldContext&);
// A rotation is written as Euler angles in degrees.
void readField(const nlohmann::json& v, glm::quat& out, FieldContext&);
void readField(const nlohmann::json& v, TemplateRef& out, FieldContext&);
void readField(const nlohmann::json& v, ObjRef& out, FieldContext&);
// An object reference written {"ref": "path"}; null or "" for none.
GameObject* readObjectRef(const nlohmann::json& v, FieldContext& ctx);
Component* findComponentByName(GameObject& object, const std::string& typeName);

template <class E>
requires std::is_enum_v<E>
void readField(const nlohmann::json& v, E& out, FieldContext& ctx) {
  int n = 0;
  readField(v, n, ctx);
  out = static_cast<E>(n);
}

// A component reference: {"ref": "path"} takes the first component of type T on that object.
template <class T>
requires std::is_base_of_v<Component, T>
void readField(const nlohmann::json& v, Ref<T>& out, FieldContext& ctx) {
  GameObject* object = readObjectRef(v, ctx);
  if (!object) {
    out = nullptr;
    return;
  }
  T* found = object->getComponent<T>();
  if (!found) throw FieldError("no such component on the referenced object");
  out = found;
}

template <class T>
void readField(const nlohmann::json& v, std::vector<T>& out, FieldContext& ctx) {
  if (!v.is_array()) throw FieldError("expected an array");
  std::vector<T> items;
  items.reserve(v.size());
  for (const auto& item : v) {
    T value{};
    readField(item, value, ctx);
    items.push_back(std::move(value));
  }
  out = std::move(items);
}

}  // namespace engine
