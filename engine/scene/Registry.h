#pragma once
// Component types by name, each with its table of fields, so that templates and scenes can make
// components and set their fields by the names the game uses.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/FieldValue.h"

namespace engine {

class Component;

// A handler that content can bind a control to, "KyGameManager.onLevelStarted". The argument is
// what the binding carries (null when it carries nothing).
using MethodCall = std::function<void(Component&, const nlohmann::json& argument)>;

struct ComponentType {
  std::string name;
  std::function<std::shared_ptr<Component>()> make;
  std::vector<std::pair<std::string, FieldSetter>> fields;
  std::map<std::string, MethodCall> methods;
  const FieldSetter* field(const std::string& fieldName) const;
  const MethodCall* method(const std::string& methodName) const;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& instance();

  template <class T>
  class Builder {
   public:
    explicit Builder(ComponentType& type) : type_(type) {}
    // A field set from content straight into a member.
    template <class M>
    Builder& field(const std::string& name, M T::*member) {
      type_.fields.emplace_back(name, [member](Component& c, const nlohmann::json& value, FieldContext& ctx) {
        readField(value, static_cast<T&>(c).*member, ctx);
      });
      return *this;
    }
    // A handler without arguments that content can bind controls to.
    Builder& method(const std::string& name, void (T::*fn)()) {
      type_.methods[name] = [fn](Component& c, const nlohmann::json&) { (static_cast<T&>(c).*fn)(); };
      return *this;
    }
    Builder& method(const std::string& name, MethodCall call) {
      type_.methods[name] = std::move(call);
      return *this;
    }
    // A field with its own setter, for values that need work when set.
    Builder& custom(const std::string& name, FieldSetter setter) {
      type_.fields.emplace_back(name, std::move(setter));
      return *this;
    }

   private:
    ComponentType& type_;
  };

  // Registers (or re-registers) a type. Registering again keeps one entry.
  template <class T>
  Builder<T> add(const std::string& name) {
    ComponentType& type = types_[name];
    type.name = name;
    type.make = [] { return std::make_shared<T>(); };
    type.fields.clear();
    type.methods.clear();
    names_[std::type_index(typeid(T))] = name;
    return Builder<T>(type);
  }

  const ComponentType* find(const std::string& name) const;
  // "Type.method" to its handler, or null.
  const MethodCall* findMethod(const std::string& qualifiedName) const;
  // The registered name of a component's class, or "" when it was never registered.
  std::string nameOf(const std::type_info& type) const;

 private:
  std::map<std::string, ComponentType> types_;
  std::map<std::type_index, std::string> names_;
};

}  // namespace engine
