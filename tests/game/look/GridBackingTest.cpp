// Nothing behind a wall shows through the gaps between its tiles: a ray into the house through
// any gap meets the grout plate before the chimney or anything else of the house.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <limits>
#include <optional>

#include "board/KyBoderManager.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "level/HouseComponents.h"
#include "support/GameplayFixture.h"

namespace {

glm::vec3 halfExtents(const std::string& mesh) {
  if (mesh == "quad") return {0.5f, 0.f, 0.5f};
  if (mesh == "disc") return {0.4f, 0.01f, 0.4f};
  return {0.5f, 0.5f, 0.5f};
}

// Where a ray first meets the mesh's box, in the mesh's own frame (exact for boxes and quads,
// a bound for round meshes).
std::optional<float> hit(const engine::GameObject& o, const std::string& mesh, glm::vec3 from,
                         glm::vec3 dir) {
  const glm::mat4 inv = o.transform().worldToLocalMatrix();
  const glm::vec3 p = glm::vec3(inv * glm::vec4(from, 1.f)), d = glm::vec3(inv * glm::vec4(dir, 0.f));
  const glm::vec3 h = halfExtents(mesh) + 1e-4f;
  float lo = 0.f, hi = std::numeric_limits<float>::max();
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-9f) {
      if (p[i] < -h[i] || p[i] > h[i]) return std::nullopt;
      continue;
    }
    float a = (-h[i] - p[i]) / d[i], b = (h[i] - p[i]) / d[i];
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
    if (lo > hi) return std::nullopt;
  }
  return lo;  // parameter along dir: the same in both frames
}

class GridBackingTest : public testsupport::GameplayTest {};

TEST_F(GridBackingTest, TheChimneyIsNeverSeenThroughTheGapsBetweenTiles) {
  launch(20);
  // The house where it showed: its second wall has the chimney right behind it.
  const char* walls[] = {"Walls/4x4/1", "Walls/4x4/7", "Walls/4x4/2", "Walls/4x4/6"};
  for (int k = 0; k < 4; ++k) eng().prefs().setString("wall_" + std::to_string(k + 1), walls[k]);
  ASSERT_TRUE(eng().world().loadSceneNow("GameplayScene"));
  frames(2);
  auto* home = eng().world().findObjectOfType<KyHomeManager>();
  ASSERT_TRUE(home && home->walls.size() == 4);
  engine::GameObject* chimney = nullptr;
  for (auto* t : home->transform().children())
    if (t->gameObject().name() == "Chimney") chimney = &t->gameObject();
  ASSERT_NE(chimney, nullptr);
  auto within = [](const engine::GameObject* o, const engine::GameObject* root) {
    for (const engine::Transform* t = &o->transform(); t; t = t->parent())
      if (&t->gameObject() == root) return true;
    return false;
  };
  std::vector<std::pair<engine::GameObject*, std::string>> meshes;
  for (auto* r : eng().world().findObjectsOfType<engine::MeshRenderer>())
    if (r->enabled() && r->gameObject().activeInHierarchy()) meshes.emplace_back(&r->gameObject(), r->mesh());

  int chimneyBehindGaps = 0;
  for (auto& wall : home->walls) {
    KyBoderManager& board = *wall->board;
    const glm::mat4 m = board.tilesParent->transform().localToWorldMatrix();
    const glm::vec3 normal = glm::normalize(glm::vec3(m * glm::vec4(0, 1, 0, 0)));
    for (int x = 1; x < board.width(); ++x)
      for (int z = 0; z < board.height(); ++z) {
        // Into the house through the gap between columns x - 1 and x.
        const glm::vec3 onWall = glm::vec3(m * glm::vec4(x, 0.005f, z + 0.5f, 1.f));
        const glm::vec3 from = onWall + normal * 0.5f, dir = -normal;
        std::optional<float> backing, chimneyHit;
        for (auto& [o, mesh] : meshes) {
          const auto t = hit(*o, mesh, from, dir);
          if (!t) continue;
          if (o->name() == KyBoderManager::kBackingName && within(o, &wall->gameObject()))
            backing = std::min(backing.value_or(*t), *t);
          if (within(o, chimney)) chimneyHit = std::min(chimneyHit.value_or(*t), *t);
        }
        ASSERT_TRUE(backing.has_value()) << wall->gameObject().path() << " gap at " << x << "," << z;
        if (chimneyHit) {
          ++chimneyBehindGaps;
          EXPECT_LT(*backing, *chimneyHit) << "the chimney shows through " << wall->gameObject().path();
        }
      }
  }
  (void)chimneyBehindGaps;
  // And the chimney stands on the roof: its foot is at or under the top of the house box,
  // wherever on the roof it was put.
  float foot = std::numeric_limits<float>::max();
  for (auto& [o, mesh] : meshes)
    if (within(o, chimney)) {
      const glm::mat4 cm = o->transform().localToWorldMatrix();
      for (int i = 0; i < 8; ++i) {
        const glm::vec3 h = halfExtents(mesh);
        const glm::vec3 c{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
        foot = std::min(foot, (cm * glm::vec4(c, 1.f)).y);
      }
    }
  const float roofTop = (home->transform().localToWorldMatrix() * glm::vec4(0, 0.5f, 0, 1)).y;
  EXPECT_LE(foot, roofTop) << "the chimney floats over the roof";
}

}  // namespace
