#pragma once
// Where the house is, as drawn now: world-space boxes round what its meshes show, one for the
// body with its base, one for the roof, one for the chimney. The framing keeps these in view.
#include <cstddef>
#include <cstdint>
#include <glm/mat4x4.hpp>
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

// The same boxes for a caller that asks every frame. Which meshes make each part is kept until
// objects, components or the hierarchy change, which of them are drawn until one is switched on
// or off. Each object under the house keeps the box of what is drawn below it in its own frame
// until something below it moves (Transform::innerVersion), and a box seen through a matrix that
// only scales, swaps or flips axes is that box moved whole: a house at rest costs nothing, and
// one whose wall's fixtures grow in moves one box, not each of their meshes.
class HouseBoxCache {
 public:
  const std::vector<HouseBox>& boxes(const KyHomeManager& house);

  struct Box {
    glm::vec3 lo{0.f}, hi{0.f};
    bool empty = true;
  };

 private:
  // An object under the house with meshes at or below it. Nodes are in depth-first order: a
  // node's children start right after it, each child's own nodes before the next child.
  struct Node {
    const engine::Transform* transform = nullptr;
    std::size_t meshes = 0, meshesEnd = 0;  // its own, in meshes_
    std::size_t end = 0;                    // one past the last node below it
    bool drawn = false;                     // one of its own meshes is
    bool known = false;
    std::uint64_t innerVersion = 0;  // what `local` is as of
    Box local;                       // what is drawn at and below it, in its own frame
  };
  void addNode(const engine::Transform& t);
  const Box& localBox(std::size_t node);
  Box boxThrough(std::size_t node, const glm::mat4& toFrame);

  const KyHomeManager* house_ = nullptr;
  unsigned long long hierarchyEpoch_ = 0, componentsEpoch_ = 0, enabledEpoch_ = 0;
  std::uint64_t notices_ = 0;
  bool sorted_ = false, measured_ = false;
  std::vector<Node> nodes_;
  std::vector<engine::MeshRenderer*> meshes_;
  std::vector<std::size_t> parts_[3];  // the pieces of the body, the roof, the chimney
  std::vector<HouseBox> boxes_;
};

}  // namespace level
