// The grid draws each fixture from its own template: its parts seen from in front of the wall.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "editor/FixtureArt.h"
#include "puzzle/WallDraft.h"

namespace {

nlohmann::json part(const char* mesh, std::vector<float> at, std::vector<float> scale,
                    std::vector<float> colour, std::vector<float> rotation = {}) {
  nlohmann::json p{{"name", "P"},
                   {"position", at},
                   {"scale", scale},
                   {"components", {{{"type", "MeshRenderer"}, {"mesh", mesh}, {"color", colour}}}}};
  if (!rotation.empty()) p["rotation"] = rotation;
  return p;
}

TEST(FixtureArt, PartsSeenFromInFrontBackToFrontWithoutTheBackingPlate) {
  nlohmann::json door{{"name", "Door_1x2"}, {"components", nlohmann::json::array()}};
  door["children"] = {
      part("cube", {0.5f, 0.006f, 1.f}, {1.f, 0.012f, 2.f}, {0.5f, 0.5f, 0.5f, 1.f}),  // the backing plate
      part("sphere", {0.8f, 0.1f, 1.f}, {0.1f, 0.1f, 0.1f}, {1.f, 0.8f, 0.f, 1.f}),    // a knob, in front
      part("cube", {0.5f, 0.03f, 0.95f}, {0.7f, 0.05f, 1.7f},
           {0.6f, 0.4f, 0.2f, 1.f}),  // the leaf, behind it
      // A pipe lying along the wall: a cylinder turned about x spans z.
      part("cylinder", {0.2f, 0.05f, 1.f}, {0.1f, 1.6f, 0.1f}, {0.7f, 0.7f, 0.7f, 1.f}, {90.f, 0.f, 0.f}),
      {{"name", "Empty"}, {"components", {{{"type", "Light"}}}}},
      part("teapot", {0.5f, 0.1f, 0.5f}, {1.f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}),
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
}

TEST(FixtureArt, ATemplateOfNoPartsOrTheWrongShapeDrawsNothing) {
  for (const char* text :
       {"null", "[]", "{}", R"({"children": 3})", R"({"children": [1, {"components": 2}]})",
        R"({"children": [{"components": [{"type": "MeshRenderer", "mesh": 7}]}]})",
        R"({"children": [{"position": "x", "scale": [0, 1, 1],
                                "components": [{"type": "MeshRenderer", "mesh": "cube"}]}]})"})
    EXPECT_TRUE(editor::fixtureArt(nlohmann::json::parse(text), 1, 1).empty()) << text;
}

TEST(FixtureArt, EveryFixtureOfTheGameDrawsWithinItsCells) {
  for (int k = 0; k < puzzle::kPieceKindCount; ++k) {
    const auto& kind = puzzle::kPieceKinds[k];
    std::ifstream in(std::string(HC_CONTENT_DIR "/Fixtures/") + kind.name + ".json");
    ASSERT_TRUE(in) << kind.name;
    const auto art = editor::fixtureArt(nlohmann::json::parse(in), kind.sizeX, kind.sizeZ);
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
