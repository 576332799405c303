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

using Box = HouseBoxCache::Box;

void grow(Box& box, glm::vec3 lo, glm::vec3 hi) {
  box.lo = box.empty ? lo : glm::min(box.lo, lo);
  box.hi = box.empty ? hi : glm::max(box.hi, hi);
  box.empty = false;
}
void grow(Box& box, const Box& other) {
  if (!other.empty) grow(box, other.lo, other.hi);
}

// The box round `box` seen through m (whose last row is 0 0 0 1): its centre moved, its half
// extents through the matrix's absolute values. Exact for the unit cube of a mesh (its world box)
// and for a matrix that only scales, swaps or flips axes.
Box through(const glm::mat4& m, const Box& box) {
  if (box.empty) return box;
  const glm::vec3 c = 0.5f * (box.lo + box.hi), h = 0.5f * (box.hi - box.lo);
  const glm::vec3 centre =
      glm::vec3(m[3]) + glm::vec3(m[0]) * c.x + glm::vec3(m[1]) * c.y + glm::vec3(m[2]) * c.z;
  const glm::vec3 half =
      glm::abs(glm::vec3(m[0])) * h.x + glm::abs(glm::vec3(m[1])) * h.y + glm::abs(glm::vec3(m[2])) * h.z;
  return {centre - half, centre + half, false};
}

// Each axis of m lands on one axis (a house's walls stand at quarter turns; what rounding leaves
// of the others is far below a pixel): a box through it is the box of what it holds through it.
bool keepsAxes(const glm::mat4& m) {
  for (int c = 0; c < 3; ++c) {
    const glm::vec3 a = glm::abs(glm::vec3(m[c]));
    const float big = std::max(a.x, std::max(a.y, a.z));
    const int across = (a.x > 1e-6f * big) + (a.y > 1e-6f * big) + (a.z > 1e-6f * big);
    if (across > 1) return false;
  }
  return true;
}

const Box kUnitCube{glm::vec3(-0.5f), glm::vec3(0.5f), false};
constexpr const char* kPartNames[3] = {"body", "roof", "chimney"};

}  // namespace

void HouseBoxCache::addNode(const engine::Transform& t) {
  const std::size_t at = nodes_.size(), first = meshes_.size();
  nodes_.emplace_back();
  for (auto* mesh : t.gameObject().getComponents<engine::MeshRenderer>()) meshes_.push_back(mesh);
  const std::size_t own = meshes_.size();
  for (const engine::Transform* child : t.children()) addNode(*child);
  if (meshes_.size() == first) {  // nothing drawn can come from there
    nodes_.resize(at);
    return;
  }
  Node& n = nodes_[at];
  n.transform = &t;
  n.meshes = first;
  n.meshesEnd = own;
  n.end = nodes_.size();
}

// What is drawn at and below the node, in its own frame.
const Box& HouseBoxCache::localBox(std::size_t at) {
  Node& node = nodes_[at];
  if (!node.known || node.innerVersion != node.transform->innerVersion()) {
    Box box;
    if (node.drawn) grow(box, kUnitCube);
    for (std::size_t c = at + 1; c < node.end; c = nodes_[c].end)
      grow(box, boxThrough(c, nodes_[c].transform->localMatrix()));
    node.local = box;
    node.innerVersion = node.transform->innerVersion();
    node.known = true;
  }
  return node.local;
}

// What is drawn at and below the node, through toFrame (from the node's frame): its own box moved
// whole where the matrix keeps the axes, else each mesh's box through its own matrix.
HouseBoxCache::Box HouseBoxCache::boxThrough(std::size_t at, const glm::mat4& toFrame) {
  if (keepsAxes(toFrame)) return through(toFrame, localBox(at));
  Box box;
  if (nodes_[at].drawn) grow(box, through(toFrame, kUnitCube));
  for (std::size_t c = at + 1; c < nodes_[at].end; c = nodes_[c].end)
    grow(box, boxThrough(c, toFrame * nodes_[c].transform->localMatrix()));
  return box;
}

std::vector<HouseBox> houseBoxes(const KyHomeManager& house) {
  HouseBoxCache fresh;
  return fresh.boxes(house);
}

const std::vector<HouseBox>& HouseBoxCache::boxes(const KyHomeManager& house) {
  auto& engine = engine::Engine::current();
  const engine::World& world = engine.world();
  if (!sorted_ || house_ != &house || hierarchyEpoch_ != world.hierarchyEpoch() ||
      componentsEpoch_ != world.componentsEpoch()) {
    // The house's pieces by part: the roof, the chimney, and the body with the rest.
    nodes_.clear();
    meshes_.clear();
    for (auto& p : parts_) p.clear();
    for (auto* child : house.transform().children()) {
      engine::GameObject& piece = child->gameObject();
      if (!piece.activeInHierarchy() || piece.name() == "HouseBaseShadow") continue;
      const std::size_t at = nodes_.size();
      addNode(*child);
      if (nodes_.size() > at)
        parts_[piece.getComponent<KY_S_Roof>() ? 1 : piece.name() == "Chimney" ? 2 : 0].push_back(at);
    }
    house_ = &house;
    hierarchyEpoch_ = world.hierarchyEpoch();
    componentsEpoch_ = world.componentsEpoch();
    sorted_ = true;
    enabledEpoch_ = 0;
  }
  if (enabledEpoch_ != world.enabledEpoch()) {
    for (Node& n : nodes_) {
      n.drawn = false;
      for (std::size_t m = n.meshes; m < n.meshesEnd; ++m)
        n.drawn = n.drawn || meshes_[m]->isActiveAndEnabled();
      n.known = false;
    }
    enabledEpoch_ = world.enabledEpoch();
    measured_ = false;
  }
  const std::uint64_t notices = engine.service<engine::RenderList>().changeNotices();
  if (!measured_ || notices_ != notices) {
    boxes_.clear();
    for (int p = 0; p < 3; ++p) {
      Box box;
      for (std::size_t n : parts_[p]) grow(box, boxThrough(n, nodes_[n].transform->localToWorldMatrix()));
      if (!box.empty) boxes_.push_back({kPartNames[p], box.lo, box.hi});
    }
    notices_ = notices;
    measured_ = true;
  }
  return boxes_;
}

}  // namespace level
