#include "level/HouseBounds.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <limits>

#include "engine/render/RenderComponents.h"
#include "engine/render/RenderList.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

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

constexpr const char* kPartNames[3] = {"body", "roof", "chimney"};

void collectMeshes(engine::GameObject& piece, std::vector<HouseBoxCache::MeshBox>& out) {
  for (auto* mesh : piece.getComponentsInChildren<engine::MeshRenderer>(true))
    out.push_back({mesh, &mesh->transform(), mesh->isActiveAndEnabled()});
}

// The house's meshes by part, active or not, each with whether it is drawn now.
void sortParts(const KyHomeManager& house, std::vector<HouseBoxCache::MeshBox> (&parts)[3]) {
  for (auto& p : parts) p.clear();
  for (auto* child : house.transform().children()) {
    engine::GameObject& piece = child->gameObject();
    if (!piece.activeInHierarchy() || piece.name() == "HouseBaseShadow") continue;
    if (piece.getComponent<KY_S_Roof>())
      collectMeshes(piece, parts[1]);
    else if (piece.name() == "Chimney")
      collectMeshes(piece, parts[2]);
    else
      collectMeshes(piece, parts[0]);
  }
}

// The unit cube under a matrix spans its centre plus or minus half the absolute sum of its axes.
// Each mesh's own box is worked out again only when its transform changed.
void measure(std::vector<HouseBoxCache::MeshBox> (&parts)[3], std::vector<HouseBox>& boxes) {
  boxes.clear();
  for (int p = 0; p < 3; ++p) {
    Growing box;
    for (auto& e : parts[p]) {
      if (!e.drawn) continue;
      const engine::Transform& t = *e.transform;
      if (e.worldVersion != t.worldVersion()) {
        e.worldVersion = t.worldVersion();
        const glm::mat4 m = t.localToWorldMatrix();
        const glm::vec3 centre(m[3]);
        const glm::vec3 half =
            0.5f * (glm::abs(glm::vec3(m[0])) + glm::abs(glm::vec3(m[1])) + glm::abs(glm::vec3(m[2])));
        e.lo = centre - half;
        e.hi = centre + half;
      }
      box.add(e.lo);
      box.add(e.hi);
    }
    if (!box.empty) boxes.push_back({kPartNames[p], box.lo, box.hi});
  }
}

}  // namespace

std::vector<HouseBox> houseBoxes(const KyHomeManager& house) {
  std::vector<HouseBoxCache::MeshBox> parts[3];
  sortParts(house, parts);
  std::vector<HouseBox> boxes;
  measure(parts, boxes);
  return boxes;
}

const std::vector<HouseBox>& HouseBoxCache::boxes(const KyHomeManager& house) {
  auto& engine = engine::Engine::current();
  const engine::World& world = engine.world();
  if (!sorted_ || house_ != &house || hierarchyEpoch_ != world.hierarchyEpoch() ||
      componentsEpoch_ != world.componentsEpoch()) {
    sortParts(house, parts_);
    house_ = &house;
    hierarchyEpoch_ = world.hierarchyEpoch();
    componentsEpoch_ = world.componentsEpoch();
    enabledEpoch_ = world.enabledEpoch();
    sorted_ = true;
    measured_ = false;
  } else if (enabledEpoch_ != world.enabledEpoch()) {
    for (auto& part : parts_)
      for (auto& e : part) e.drawn = e.mesh->isActiveAndEnabled();
    enabledEpoch_ = world.enabledEpoch();
    measured_ = false;
  }
  const std::uint64_t notices = engine.service<engine::RenderList>().changeNotices();
  if (!measured_ || notices_ != notices) {
    measure(parts_, boxes_);
    notices_ = notices;
    measured_ = true;
  }
  return boxes_;
}

}  // namespace level
