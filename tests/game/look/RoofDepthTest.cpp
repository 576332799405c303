// Two surfaces in the same plane facing the same way fight for depth and break into dashes. The
// roof's slab and trim never share a face, on the house as it is built.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "support/GameplayFixture.h"

namespace {

struct Box {
  std::string name;
  glm::vec3 lo, hi;
};

// The roof's parts are unrotated cubes: their world boxes are exact.
void collect(engine::GameObject& o, std::vector<Box>& out) {
  if (auto* r = o.getComponent<engine::MeshRenderer>(); r && r->mesh() == "cube") {
    const glm::mat4 m = o.transform().localToWorldMatrix();
    const glm::vec3 a = glm::vec3(m * glm::vec4(-0.5f, -0.5f, -0.5f, 1.f));
    const glm::vec3 b = glm::vec3(m * glm::vec4(0.5f, 0.5f, 0.5f, 1.f));
    out.push_back({o.name(), glm::min(a, b), glm::max(a, b)});
  }
  for (auto* c : o.transform().children()) collect(c->gameObject(), out);
}

class RoofDepthTest : public testsupport::GameplayTest {};

TEST_F(RoofDepthTest, NoTwoRoofFacesShareAPlane) {
  for (int level : {1, 20, 40}) {
    launch(level);
    engine::GameObject* roof = nullptr;
    for (auto* t : eng().world().findObjectOfType<KyGameManager>()->house->transform().children())
      if (t->gameObject().name() == "FlatRoof") roof = &t->gameObject();
    ASSERT_NE(roof, nullptr);
    std::vector<Box> boxes;
    collect(*roof, boxes);
    ASSERT_GE(boxes.size(), 5u);
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (std::size_t j = i + 1; j < boxes.size(); ++j)
        for (int axis = 0; axis < 3; ++axis)
          for (int side = 0; side < 2; ++side) {
            const float a = side ? boxes[i].hi[axis] : boxes[i].lo[axis];
            const float b = side ? boxes[j].hi[axis] : boxes[j].lo[axis];
            if (std::abs(a - b) > 1e-4f) continue;
            // Same plane, same facing: do the two faces overlap?
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const float du =
                std::min(boxes[i].hi[u], boxes[j].hi[u]) - std::max(boxes[i].lo[u], boxes[j].lo[u]);
            const float dv =
                std::min(boxes[i].hi[v], boxes[j].hi[v]) - std::max(boxes[i].lo[v], boxes[j].lo[v]);
            EXPECT_FALSE(du > 1e-4f && dv > 1e-4f) << "level " << level << ": " << boxes[i].name << " and "
                                                   << boxes[j].name << " share a face on axis " << axis;
          }
  }
}

}  // namespace
