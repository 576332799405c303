// A blocked cell wears the level's paint underneath its fixture; the fixture's art must hide
// it everywhere, or the player cannot tell a blocked cell from a painted one.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <map>
#include <string>

#include "board/KyHomeObject.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "support/GameplayFixture.h"

namespace {

struct Box {
  glm::vec3 lo, hi;
};

glm::vec3 halfExtents(const std::string& mesh) {
  if (mesh == "quad") return {0.5f, 0.f, 0.5f};
  if (mesh == "disc") return {0.4f, 0.01f, 0.4f};
  return {0.5f, 0.5f, 0.5f};
}

// The world-space box round every drawn part under the object.
void collect(engine::GameObject& o, std::vector<Box>& out) {
  if (auto* r = o.getComponent<engine::MeshRenderer>(); r && o.activeInHierarchy()) {
    const glm::mat4 m = o.transform().localToWorldMatrix();
    const glm::vec3 h = halfExtents(r->mesh());
    Box b{glm::vec3(1e9f), glm::vec3(-1e9f)};
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 c{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
      const glm::vec3 w = glm::vec3(m * glm::vec4(c, 1.f));
      b.lo = glm::min(b.lo, w);
      b.hi = glm::max(b.hi, w);
    }
    out.push_back(b);
  }
  for (auto* child : o.transform().children()) collect(child->gameObject(), out);
}

class FixtureCoverTest : public testsupport::GameplayTest {};

// A ray straight at the wall through any point of a fixture's footprint, right up to its edge,
// meets the fixture before it reaches the tile (which lies at height 0.005).
TEST_F(FixtureCoverTest, EveryCatalogueFixtureHidesItsWholeFootprint) {
  launch(1);
  const auto names = eng().resources().listNames("Fixtures");
  ASSERT_GE(names.size(), 10u);
  constexpr float kTileTop = 0.005f, kEdge = 0.01f;
  for (const std::string& name : names) {
    engine::GameObject* f = eng().world().instantiate("Fixtures/" + name);
    ASSERT_NE(f, nullptr) << name;
    auto* home = f->getComponent<KyHomeObject>();
    ASSERT_NE(home, nullptr) << name;
    std::vector<Box> parts;
    collect(*f, parts);
    const int w = std::max(1, home->size_x), h = std::max(1, home->size_y);
    int uncovered = 0;
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps * w; ++i)
      for (int j = 0; j <= kSteps * h; ++j) {
        const float x = std::clamp(static_cast<float>(i) / kSteps, kEdge, w - kEdge);
        const float z = std::clamp(static_cast<float>(j) / kSteps, kEdge, h - kEdge);
        const bool hit = std::any_of(parts.begin(), parts.end(), [&](const Box& b) {
          return b.lo.x <= x && x <= b.hi.x && b.lo.z <= z && z <= b.hi.z && b.hi.y > kTileTop;
        });
        if (!hit) ++uncovered;
      }
    EXPECT_EQ(uncovered, 0) << name << ": points of the footprint where the blocked tile shows";
    eng().world().destroy(*f);
  }
}

}  // namespace
