#include "level/HouseBounds.h"

#include <algorithm>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <limits>

#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"

namespace level {
namespace {

struct Growing {
  glm::vec3 lo{std::numeric_limits<float>::max()};
  glm::vec3 hi{std::numeric_limits<float>::lowest()};
  bool empty = true;
  void add(glm::vec3 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
    empty = false;
  }
};

void addMeshes(engine::GameObject& piece, Growing& box) {
  for (auto* mesh : piece.getComponentsInChildren<engine::MeshRenderer>()) {
    if (!mesh->isActiveAndEnabled()) continue;
    const glm::mat4 m = mesh->transform().localToWorldMatrix();
    for (int i = 0; i < 8; ++i) {
      const glm::vec4 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.f);
      box.add(glm::vec3(m * corner));
    }
  }
}

}  // namespace

std::vector<HouseBox> houseBoxes(const KyHomeManager& house) {
  Growing body, roof, chimney;
  for (auto* child : house.transform().children()) {
    engine::GameObject& piece = child->gameObject();
    if (!piece.activeInHierarchy() || piece.name() == "HouseBaseShadow") continue;
    if (piece.getComponent<KY_S_Roof>())
      addMeshes(piece, roof);
    else if (piece.name() == "Chimney")
      addMeshes(piece, chimney);
    else
      addMeshes(piece, body);
  }
  std::vector<HouseBox> boxes;
  for (auto [name, box] : {std::pair{"body", &body}, {"roof", &roof}, {"chimney", &chimney}})
    if (!box->empty) boxes.push_back({name, box->lo, box->hi});
  return boxes;
}

}  // namespace level
