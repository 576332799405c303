#pragma once
// Where the house is, as drawn now: world-space boxes round what its meshes show, one for the
// body with its base, one for the roof, one for the chimney. The framing keeps these in view.
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "level/HouseComponents.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

namespace level {

struct HouseBox {
  std::string name;  // "body", "roof" or "chimney"
  glm::vec3 min{0.f};
  glm::vec3 max{0.f};
};

// Boxes of the active meshes under the house (every built-in mesh fits the unit cube about its
// origin). The ground shadow is left out; a part with nothing drawn gives no box.
std::vector<HouseBox> houseBoxes(const KyHomeManager& house);

// The same boxes for a caller that asks every frame: which meshes make each part is kept until
// objects, components or the hierarchy change, which of them are drawn until one is switched on
// or off, and the boxes until a mesh changes, so a house at rest costs nothing and a moving one
// only its drawn meshes' matrices.
class HouseBoxCache {
 public:
  const std::vector<HouseBox>& boxes(const KyHomeManager& house);

  // One mesh's own box, as of its transform's worldVersion (0: not yet worked out).
  struct MeshBox {
    engine::MeshRenderer* mesh = nullptr;
    const engine::Transform* transform = nullptr;  // the mesh's
    bool drawn = false;                            // its isActiveAndEnabled, as last asked
    std::uint64_t worldVersion = 0;
    glm::vec3 lo{0.f}, hi{0.f};
  };

 private:
  const KyHomeManager* house_ = nullptr;
  unsigned long long hierarchyEpoch_ = 0, componentsEpoch_ = 0, enabledEpoch_ = 0;
  std::uint64_t notices_ = 0;
  bool sorted_ = false, measured_ = false;
  std::vector<MeshBox> parts_[3];  // body, roof, chimney
  std::vector<HouseBox> boxes_;
};

}  // namespace level
