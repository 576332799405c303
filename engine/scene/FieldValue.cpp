/*
 * Converts JSON values into typed component fields and throws FieldError when the shape or range
 * does not fit. Apart from the one for TemplateRef, the overloads here check before they assign,
 * so a refused value leaves the field unchanged. References go through the context: object paths
 * to findObject, template paths to resources. If either of these is unset, the reference counts as
 * not found.
 */
#include "engine/scene/FieldValue.h"

#include <cmath>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"

namespace engine {
namespace {
template <int N>
glm::vec<N, float> readVec(const nlohmann::json& v) {
  // The length must match exactly: a vec3 given [1, 2] is refused, not padded with zero.
  if (!v.is_array() || v.size() != N)
    throw FieldError("expected an array of " + std::to_string(N) + " numbers");
  glm::vec<N, float> out;
  for (int i = 0; i < N; ++i) {
    if (!v[static_cast<std::size_t>(i)].is_number()) throw FieldError("expected numbers");
    out[i] = v[static_cast<std::size_t>(i)].get<float>();
  }
  return out;
}
}  // namespace

void readField(const nlohmann::json& v, bool& out, FieldContext&) {
  if (v.is_boolean())
    out = v.get<bool>();
  else if (v.is_number_integer())
    out = v.get<long long>() != 0;
  else
    throw FieldError("expected true or false");
}

void readField(const nlohmann::json& v, int& out, FieldContext&) {
  if (v.is_number_integer()) {
    const auto n = v.get<long long>();
    // Compared as long long, since casting first could turn 2147483648 into a negative int and
    // hide the overflow.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
      throw FieldError("integer out of range");
    out = static_cast<int>(n);
  } else if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>() &&
             std::fabs(v.get<double>()) < 2147483647.0) {
    // A whole number written as a float is accepted, so 3.0 gives 3 while 3.5 falls through to the
    // error.
    out = static_cast<int>(v.get<double>());
  } else {
    throw FieldError("expected an integer");
  }
}

void readField(const nlohmann::json& v, float& out, FieldContext&) {
  if (!v.is_number()) throw FieldError("expected a number");
  out = v.get<float>();
}

void readField(const nlohmann::json& v, double& out, FieldContext&) {
  if (!v.is_number()) throw FieldError("expected a number");
  out = v.get<double>();
}

void readField(const nlohmann::json& v, std::string& out, FieldContext&) {
  if (!v.is_string()) throw FieldError("expected a string");
  out = v.get<std::string>();
}

void readField(const nlohmann::json& v, glm::vec2& out, FieldContext&) { out = readVec<2>(v); }
void readField(const nlohmann::json& v, glm::vec3& out, FieldContext&) { out = readVec<3>(v); }
void readField(const nlohmann::json& v, glm::vec4& out, FieldContext&) {
  // Colours may leave out alpha.
  if (v.is_array() && v.size() == 3) {
    const glm::vec3 rgb = readVec<3>(v);
    out = glm::vec4(rgb, 1.f);
    return;
  }
  out = readVec<4>(v);
}

void readField(const nlohmann::json& v, glm::quat& out, FieldContext&) { out = quatFromEuler(readVec<3>(v)); }

void readField(const nlohmann::json& v, TemplateRef& out, FieldContext& ctx) {
  if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
    out = TemplateRef{};
    return;
  }
  if (!v.is_string()) throw FieldError("expected a resource path");
  // The path is stored before the load, so when no template is found, out holds the new path with
  // a null tpl.
  out.path = v.get<std::string>();
  out.tpl = ctx.resources ? ctx.resources->load(out.path) : nullptr;
  if (!out.tpl) throw FieldError("no template at '" + out.path + "'");
}

GameObject* readObjectRef(const nlohmann::json& v, FieldContext& ctx) {
  if (v.is_null()) return nullptr;
  std::string path;
  // Indexing a const json value needs the key to exist, so contains is tested first.
  if (v.is_object() && v.contains("ref") && v["ref"].is_string())
    path = v["ref"].get<std::string>();
  else
    throw FieldError("expected {\"ref\": \"path\"}");
  GameObject* found = ctx.findObject ? ctx.findObject(path) : nullptr;
  if (!found) throw FieldError("no object at '" + path + "'");
  return found;
}

void readField(const nlohmann::json& v, ObjRef& out, FieldContext& ctx) { out = readObjectRef(v, ctx); }

Component* findComponentByName(GameObject& object, const std::string& typeName) {
  return object.getComponentByName(typeName);
}

}  // namespace engine
