#include "level/HouseCorners.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/scene/Transform.h"

namespace level {

void placeCornerPosts(engine::GameObject& root, float below) {
  engine::Transform* group = root.transform().find("Corners");
  if (!group) return;
  const glm::vec3 box = root.transform().localScale();
  if (box.x <= 0.f || box.y <= 0.f || box.z <= 0.f) return;
  group->setLocalPosition(glm::vec3(0.f));
  group->setLocalScale(glm::vec3(1.f));
  // In the root's frame the box spans -0.5..0.5; a post fills the square outside both walls.
  const glm::vec2 out(kCornerPostDepth / box.x, kCornerPostDepth / box.z);
  // They stand on the ground beside the base rather than overhanging it.
  const float foot = std::max(below, 0.f) / box.y;
  const glm::vec2 signs[4] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
  int i = 0;
  for (auto* post : group->children()) {
    if (i >= 4) break;
    const glm::vec2 s = signs[i++];
    post->setLocalScale({out.x, 1.f + foot, out.y});
    post->setLocalPosition({s.x * (0.5f + out.x * 0.5f), -foot * 0.5f, s.y * (0.5f + out.y * 0.5f)});
  }
}

}  // namespace level
