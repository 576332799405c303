// Nothing dark shows inside a window's glass. A frame or bar standing out of the glass shows its
// inner side, and the side turned from the sun draws as a dark sliver wherever it grazes a pixel:
// what borders the glass rises from it by a hair at most. No two faces of different colour lie in
// one plane over each other, nor closer than the depth buffer can tell apart at the farthest view.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/GameplayFixture.h"

namespace {

struct Part {
  std::string name, mesh;
  glm::vec4 color;
  glm::vec3 lo{1e9f}, hi{-1e9f};
};

glm::vec3 halfExtents(const std::string& mesh) {
  if (mesh == "quad") return {0.5f, 0.f, 0.5f};
  if (mesh == "disc") return {0.4f, 0.01f, 0.4f};
  return {0.5f, 0.5f, 0.5f};
}

// Every drawn part in the fixture's own frame: x along the wall, y out of it, z up it.
void collect(engine::GameObject& o, std::vector<Part>& out) {
  if (auto* r = o.getComponent<engine::MeshRenderer>()) {
    Part p{o.name(), r->mesh(), r->material().color};
    const glm::mat4 m = o.transform().localToWorldMatrix();
    const glm::vec3 h = halfExtents(r->mesh());
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 w =
          glm::vec3(m * glm::vec4(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z, 1.f));
      p.lo = glm::min(p.lo, w);
      p.hi = glm::max(p.hi, w);
    }
    out.push_back(p);
  }
  for (auto* c : o.transform().children()) collect(c->gameObject(), out);
}

// The overlap of two parts seen from the front (along y), as an area.
float frontOverlap(const Part& a, const Part& b) {
  const float dx = std::min(a.hi.x, b.hi.x) - std::max(a.lo.x, b.lo.x);
  const float dz = std::min(a.hi.z, b.hi.z) - std::max(a.lo.z, b.lo.z);
  return dx > 0.f && dz > 0.f ? dx * dz : 0.f;
}

// How far a face must lie from one under it for 24 depth bits to order them at the farthest view
// of a wall (the overview of the widest walls, about 100 away, near plane 0.3).
constexpr float kDepthApart = 0.0025f;
// A side that shallow spans well under a tenth of a pixel at play distance.
constexpr float kHair = 0.012f;

class WindowGlassTest : public testsupport::GameplayTest {};

TEST_F(WindowGlassTest, NothingStandsOutOfTheGlassFarEnoughToShowADarkSide) {
  launch(1);
  int panes = 0;
  for (const char* path : {"Fixtures/Window_1x1", "Fixtures/Window_2x1", "Fixtures/Window_1x2",
                           "Fixtures/Window_2x2", "Fixtures/Shutters_1x2"}) {
    SCOPED_TRACE(path);
    engine::GameObject* fixture = eng().world().instantiate(path);
    ASSERT_NE(fixture, nullptr);
    std::vector<Part> parts;
    collect(*fixture, parts);
    const Part* glass = nullptr;
    for (const Part& p : parts)
      if (p.name == "Glass") glass = &p;
    ASSERT_NE(glass, nullptr);
    ++panes;
    const float pane = glass->hi.y;
    for (const Part& p : parts) {
      if (&p == glass || p.name == "Backing" || frontOverlap(p, *glass) <= 1e-6f) continue;
      // Over the glass's area: behind it, or a hair in front of it at most.
      if (p.hi.y <= pane) continue;
      EXPECT_LE(p.hi.y - pane, kHair) << p.name << " stands " << (p.hi.y - pane) << " out of the glass";
    }
    // Faces turned to the viewer, one over another, of different colours.
    for (std::size_t i = 0; i < parts.size(); ++i)
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        const Part &a = parts[i], &b = parts[j];
        if (a.color == b.color || frontOverlap(a, b) <= 1e-6f) continue;
        const float gap = std::abs(a.hi.y - b.hi.y);
        EXPECT_GE(gap, kDepthApart) << a.name << " and " << b.name << " face the viewer " << gap << " apart";
      }
    eng().world().destroy(*fixture);
  }
  EXPECT_EQ(panes, 5);
}

}  // namespace
