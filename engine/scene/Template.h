#pragma once
// A template: objects described in content, loaded by resource path and instantiated.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

struct Template {
  std::string path;     // "Walls/4x5/12"
  std::string name;     // last part of the path, "12"
  nlohmann::json root;  // the root object's description (see content/README.md)
};

using TemplatePtr = std::shared_ptr<const Template>;

}  // namespace engine
