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

std::size_t HouseBoxCache::addNode(const engine::Transform& t) {
  const std::size_t at = nodes_.size();
  nodes_.emplace_back();
  nodes_[at].transform = &t;
  for (auto* mesh : t.gameObject().getComponents<engine::MeshRenderer>()) nodes_[at].meshes.push_back(mesh);
  for (const engine::Transform* child : t.children()) {
    const std::size_t before = nodes_.size();
    const std::size_t c = addNode(*child);
    if (nodes_[c].meshes.empty() && nodes_[c].children.empty())
      while (nodes_.size() > before) nodes_.pop_back();  // nothing drawn can come from there
    else
      nodes_[at].children.push_back(c);
  }
  return at;
}

void HouseBoxCache::refreshDrawn() {
  for (Node& n : nodes_) {
    n.drawn = false;
    for (const engine::MeshRenderer* m : n.meshes) n.drawn = n.drawn || m->isActiveAndEnabled();
    n.localKnown = n.worldKnown = false;
  }
}

// What is drawn at and below the node, in its own frame.
const Box& HouseBoxCache::localBox(Node& node) {
  if (node.localKnown && node.innerVersion == node.transform->innerVersion()) return node.local;
  Box box;
  if (node.drawn) grow(box, kUnitCube);
  for (std::size_t c : node.children) {
    Node& child = nodes_[c];
    grow(box, boxThrough(child, child.transform->localMatrix()));
  }
  node.local = box;
  node.innerVersion = node.transform->innerVersion();
  node.localKnown = true;
  return node.local;
}

// What is drawn at and below the node, through toFrame (from the node's frame): its own box moved
// whole where the matrix keeps the axes, else each mesh's box through its own matrix.
HouseBoxCache::Box HouseBoxCache::boxThrough(Node& node, const glm::mat4& toFrame) {
  if (keepsAxes(toFrame)) return through(toFrame, localBox(node));
  Box box;
  if (node.drawn) grow(box, through(toFrame, kUnitCube));
  for (std::size_t c : node.children) {
    Node& child = nodes_[c];
    grow(box, boxThrough(child, toFrame * child.transform->localMatrix()));
  }
  return box;
}

HouseBoxCache::Box HouseBoxCache::worldBox(Node& node) {
  const engine::Transform& t = *node.transform;
  if (!node.worldKnown || node.worldVersion != t.worldVersion() || node.worldInner != t.innerVersion()) {
    node.world = boxThrough(node, t.localToWorldMatrix());
    node.worldVersion = t.worldVersion();
    node.worldInner = t.innerVersion();
    node.worldKnown = true;
  }
  return node.world;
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
    for (auto& p : parts_) p.clear();
    for (auto* child : house.transform().children()) {
      engine::GameObject& piece = child->gameObject();
      if (!piece.activeInHierarchy() || piece.name() == "HouseBaseShadow") continue;
      const int part = piece.getComponent<KY_S_Roof>() ? 1 : piece.name() == "Chimney" ? 2 : 0;
      parts_[part].push_back(addNode(*child));
    }
    house_ = &house;
    hierarchyEpoch_ = world.hierarchyEpoch();
    componentsEpoch_ = world.componentsEpoch();
    sorted_ = true;
    enabledEpoch_ = 0;
  }
  if (enabledEpoch_ != world.enabledEpoch()) {
    refreshDrawn();
    enabledEpoch_ = world.enabledEpoch();
    measured_ = false;
  }
  const std::uint64_t notices = engine.service<engine::RenderList>().changeNotices();
  if (!measured_ || notices_ != notices) {
    boxes_.clear();
    for (int p = 0; p < 3; ++p) {
      Box box;
      for (std::size_t n : parts_[p]) grow(box, worldBox(nodes_[n]));
      if (!box.empty) boxes_.push_back({kPartNames[p], box.lo, box.hi});
    }
    notices_ = notices;
    measured_ = true;
  }
  return boxes_;
}

}  // namespace level
