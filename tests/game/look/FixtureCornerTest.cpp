// Fixtures stay inside the house's corners: along its wall a fixture keeps between the corners,
// and out of it no further than the corner posts stand, so turning round the finished house no
// fixture is ever seen sticking out past a corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "board/KyHomeObject.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "level/HouseTables.h"
#include "support/GameplayFixture.h"

namespace {

struct Box {
  glm::vec3 lo{1e9f}, hi{-1e9f};
  void add(const Box& b) {
    lo = glm::min(lo, b.lo);
    hi = glm::max(hi, b.hi);
  }
};

glm::vec3 halfExtents(const std::string& mesh) {
  if (mesh == "quad") return {0.5f, 0.f, 0.5f};
  if (mesh == "disc") return {0.4f, 0.01f, 0.4f};
  return {0.5f, 0.5f, 0.5f};
}

// The world box round every drawn part under the object (every built-in mesh fits its box).
void collect(engine::GameObject& o, Box& out) {
  if (auto* r = o.getComponent<engine::MeshRenderer>(); r && r->enabled()) {
    const glm::mat4 m = o.transform().localToWorldMatrix();
    const glm::vec3 h = halfExtents(r->mesh());
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 c{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
      const glm::vec3 w = glm::vec3(m * glm::vec4(c, 1.f));
      out.add({w, w});
    }
  }
  for (auto* c : o.transform().children()) collect(c->gameObject(), out);
}

class FixtureCornerTest : public testsupport::GameplayTest {};

TEST_F(FixtureCornerTest, EveryFixtureStaysInsideTheHousesCorners) {
  const int levels = static_cast<int>(houses::kFixedHouses.size()) + 30;
  int checked = 0;
  for (int level = 1; level <= levels; ++level) {
    auto& gm = launch(level);
    ASSERT_TRUE(gm.house);
    // The box is the root's scale about the origin: C1 wide, R high, C2 deep.
    const glm::vec3 half = gm.house->transform().localScale() * 0.5f;
    engine::Transform* corners = gm.house->transform().find("Corners");
    ASSERT_NE(corners, nullptr) << "level " << level;
    ASSERT_EQ(corners->children().size(), 4u);
    Box base;
    ASSERT_NE(gm.house->transform().find("HouseBase"), nullptr);
    collect(gm.house->transform().find("HouseBase")->gameObject(), base);
    Box posts;
    for (auto* post : corners->children()) {
      Box b;
      collect(post->gameObject(), b);
      // Each post fills the square outside both of its walls, up the whole height of the box.
      for (int axis : {0, 2}) {
        const float inner = std::min(std::abs(b.lo[axis]), std::abs(b.hi[axis]));
        EXPECT_NEAR(inner, half[axis], 1e-3f) << "level " << level << " " << post->gameObject().name();
      }
      EXPECT_NEAR(b.lo.y, base.lo.y, 1e-3f) << "it stands where the base stands";
      EXPECT_NEAR(b.hi.y, half.y, 1e-3f);
      posts.add(b);
    }
    for (std::size_t slot = 0; slot < gm.house->walls.size(); ++slot) {
      const Ky_Wall_Manager& wall = *gm.house->walls[slot];
      ASSERT_TRUE(wall.board && wall.board->environmentParent);
      for (auto* child : wall.board->environmentParent->transform().children()) {
        engine::GameObject& f = child->gameObject();
        if (!f.getComponent<KyHomeObject>() || f.tag() == "PainterStartPos") continue;
        Box b;
        collect(f, b);
        if (b.lo.x > b.hi.x) continue;
        ++checked;
        const std::string what =
            "level " + std::to_string(level) + ", slot " + std::to_string(slot + 1) + ", " + f.name();
        // Front and back walls run along x, the sides along z.
        const int along = slot % 2 == 0 ? 0 : 2, out = slot % 2 == 0 ? 2 : 0;
        EXPECT_GE(b.lo[along], -half[along] - 1e-3f) << what;
        EXPECT_LE(b.hi[along], half[along] + 1e-3f) << what;
        EXPECT_GE(b.lo[out], posts.lo[out] - 1e-3f) << what << " stands out past the corner posts";
        EXPECT_LE(b.hi[out], posts.hi[out] + 1e-3f) << what << " stands out past the corner posts";
        EXPECT_GE(b.lo.y, -half.y - 1e-3f) << what;
        EXPECT_LE(b.hi.y, half.y + 1e-3f) << what;
      }
    }
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
