// The grid draws each fixture from its own template: its parts seen from in front of the wall.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "editor/FixtureArt.h"
#include "engine/scene/Transform.h"
#include "puzzle/WallDraft.h"

namespace {

using editor::ModelPart;

glm::vec3 vec(const nlohmann::json& o, const char* key, glm::vec3 fallback) {
  if (!o.contains(key)) return fallback;
  const auto& v = o[key];
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// The mesh parts of a fixture's template, as the game places them.
std::vector<ModelPart> partsOf(const nlohmann::json& root) {
  std::vector<ModelPart> out;
  for (const auto& child : root["children"])
    for (const auto& c : child["components"])
      if (c["type"] == "MeshRenderer") {
        const auto& col = c["color"];
        out.push_back(
            {c["mesh"].get<std::string>(), vec(child, "position", glm::vec3(0.f)),
             engine::quatFromEuler(vec(child, "rotation", glm::vec3(0.f))),
             vec(child, "scale", glm::vec3(1.f)),
             glm::vec4(col[0].get<float>(), col[1].get<float>(), col[2].get<float>(), col[3].get<float>())});
      }
  return out;
}

TEST(FixtureArt, PartsSeenFromInFrontBackToFrontWithoutTheBackingPlate) {
  const glm::quat none{1.f, 0.f, 0.f, 0.f};
  const std::vector<ModelPart> door = {
      {"cube", {0.5f, 0.006f, 1.f}, none, {1.f, 0.012f, 2.f}, {0.5f, 0.5f, 0.5f, 1.f}},  // the backing plate
      {"sphere", {0.8f, 0.1f, 1.f}, none, {0.1f, 0.1f, 0.1f}, {1.f, 0.8f, 0.f, 1.f}},    // a knob, in front
      {"cube",
       {0.5f, 0.03f, 0.95f},
       none,
       {0.7f, 0.05f, 1.7f},
       {0.6f, 0.4f, 0.2f, 1.f}},  // the leaf, behind it
      // A pipe lying along the wall: a cylinder turned about x spans z.
      {"cylinder",
       {0.2f, 0.05f, 1.f},
       engine::quatFromEuler({90.f, 0.f, 0.f}),
       {0.1f, 1.6f, 0.1f},
       {0.7f, 0.7f, 0.7f, 1.f}},
      {"teapot",
       {0.5f, 0.1f, 0.5f},
       none,
       {1.f, 1.f, 1.f},
       {1.f, 1.f, 1.f, 1.f}},  // a mesh the grid does not know
      {"cube", {0.5f, 0.1f, 0.5f}, none, {0.f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}},  // of no size
  };
  const auto art = editor::fixtureArt(door, 1, 2);
  ASSERT_EQ(art.size(), 3u);
  // The leaf, the pipe (0.05 + 0.05 out) and the knob last, the nearest the eye.
  EXPECT_NEAR(art[0].box.x, 0.15f, 1e-4f);
  EXPECT_NEAR(art[0].box.y, 0.1f, 1e-4f);
  EXPECT_NEAR(art[0].box.w, 0.7f, 1e-4f);
  EXPECT_NEAR(art[0].box.h, 1.7f, 1e-4f);
  EXPECT_FALSE(art[0].round);
  EXPECT_FLOAT_EQ(art[0].colour.x, 0.6f);
  EXPECT_NEAR(art[1].box.h, 1.6f, 1e-4f) << "the turned cylinder runs up the wall";
  EXPECT_NEAR(art[1].box.w, 0.1f, 1e-4f);
  EXPECT_TRUE(art[1].round);
  EXPECT_NEAR(art[2].box.x, 0.75f, 1e-4f);
  EXPECT_TRUE(art[2].round);
  EXPECT_TRUE(editor::fixtureArt({}, 1, 1).empty());
}

TEST(FixtureArt, EveryFixtureOfTheGameDrawsWithinItsCells) {
  for (int k = 0; k < puzzle::kPieceKindCount; ++k) {
    const auto& kind = puzzle::kPieceKinds[k];
    std::ifstream in(std::string(HC_CONTENT_DIR "/Fixtures/") + kind.name + ".json");
    ASSERT_TRUE(in) << kind.name;
    const auto art = editor::fixtureArt(partsOf(nlohmann::json::parse(in)), kind.sizeX, kind.sizeZ);
    EXPECT_GE(art.size(), 3u) << kind.name;
    for (const auto& p : art) {
      EXPECT_GE(p.box.x, -0.05f) << kind.name;
      EXPECT_GE(p.box.y, -0.05f) << kind.name;
      EXPECT_LE(p.box.x + p.box.w, static_cast<float>(kind.sizeX) + 0.05f) << kind.name;
      EXPECT_LE(p.box.y + p.box.h, static_cast<float>(kind.sizeZ) + 0.05f) << kind.name;
    }
  }
}

}  // namespace
