// High contrast: the paint's deep shade, the fixtures' shade, both applied to a built house and
// taken back exactly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "base/Accessibility.h"
#include "board/KyBoderManager.h"
#include "board/KyManagerpoint.h"
#include "support/CatalogueDrafts.h"
#include "support/GameplayFixture.h"

namespace {

TEST(HighContrastPaint, EveryPaintKeepsItsHueAtTheDeepLuminance) {
  for (auto paint : {Var::PINK, Var::BLUE, Var::RED, Var::PURPLE, Var::GREEN, Var::YELLOW}) {
    const glm::vec4 c = Var::getWallColor(paint);
    EXPECT_EQ(accessibility::shownPaint(c, false), c) << "off: the paint itself, " << paint;
    const glm::vec4 deep = accessibility::shownPaint(c, true);
    EXPECT_NEAR(accessibility::relativeLuminance(deep), accessibility::kPaintLuminance, 0.002f) << paint;
    // The same order of channels: a red stays a red, a yellow a dark gold.
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b)
        if (c[a] > c[b] + 0.02f) {
          EXPECT_GT(deep[a], deep[b]) << paint << " channels " << a << "," << b;
        }
    EXPECT_EQ(deep.w, c.w);
  }
  const glm::vec4 ink{0.05f, 0.05f, 0.05f, 1.f};  // already deep: left as it is
  EXPECT_EQ(accessibility::shownPaint(ink, true), ink);
}

// Every colour a fixture of the content is drawn in, under high contrast, stands 3:1 apart from a
// bare tile and from every paint's deep shade: the dark parts too (a door, a drainpipe), which
// darkened alone would sink to the paint.
TEST(HighContrastFixtures, EveryFixtureColourStandsApartFromTheBareTileAndTheDeepPaint) {
  const std::filesystem::path content = testsupport::contentFolder();
  auto colours = [](const std::filesystem::path& file) {
    std::vector<glm::vec4> out;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
      if (j.is_object() && j.contains("color") && j["color"].is_array() && j["color"].size() >= 3)
        out.push_back(
            {j["color"][0].get<float>(), j["color"][1].get<float>(), j["color"][2].get<float>(), 1.f});
      if (j.is_structured())
        for (const auto& v : j) walk(v);
    };
    std::ifstream in(file);
    walk(nlohmann::json::parse(in));
    return out;
  };
  const auto contrast = [](const glm::vec4& a, const glm::vec4& b) {
    const float la = accessibility::relativeLuminance(a), lb = accessibility::relativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
  };
  const auto bare = colours(content / "Tiles" / "Tile.json");
  ASSERT_FALSE(bare.empty());
  int checked = 0;
  for (const auto& e : std::filesystem::directory_iterator(content / "Fixtures"))
    for (const glm::vec4& c : colours(e.path())) {
      const glm::vec4 shown = accessibility::shownFixture(c, true);
      EXPECT_GE(contrast(shown, accessibility::shownBare(bare.front(), true)), 3.f)
          << e.path().filename() << " against a bare tile";
      for (auto paint : {Var::PINK, Var::BLUE, Var::RED, Var::PURPLE, Var::GREEN, Var::YELLOW})
        EXPECT_GE(contrast(shown, accessibility::shownPaint(Var::getWallColor(paint), true)), 3.f)
            << e.path().filename() << " against paint " << paint;
      ++checked;
    }
  EXPECT_GT(checked, 30);
}

class HighContrastBoardTest : public testsupport::GameplayTest {};

TEST_F(HighContrastBoardTest, TheBuiltHouseTakesTheLookAndGivesItBack) {
  auto& gm = launch(5);  // yellow, the paint closest to a bare tile
  frames(2);
  gm.onLevelStarted();
  seconds(1);
  KyBoderManager& board = *gm.house->walls[0]->board;
  Ky_Tile_Manager* painted = nullptr;
  for (auto& t : board.tiles)
    if (t->isPainted && !t->isUsed) painted = t.get();
  ASSERT_NE(painted, nullptr) << "the start tile is painted";
  auto colourOf = [](engine::Component& c) {
    return c.getComponent<engine::MeshRenderer>()->material().color;
  };
  const glm::vec4 yellow = Var::getWallColor(Var::YELLOW);
  EXPECT_EQ(colourOf(*painted), yellow);
  std::vector<std::pair<engine::MeshRenderer*, glm::vec4>> fixtures;
  for (engine::Transform* child : board.environmentParent->transform().children())
    for (auto* r : child->gameObject().getComponentsInChildren<engine::MeshRenderer>(true))
      fixtures.emplace_back(r, r->material().color);
  ASSERT_FALSE(fixtures.empty());

  accessibility::setHighContrast(true);
  board.refreshLook();
  EXPECT_EQ(colourOf(*painted), accessibility::shownPaint(yellow, true));
  for (auto& [r, before] : fixtures)
    if (before.x + before.y + before.z > 0.1f) {
      EXPECT_NE(r->material().color, before) << r->gameObject().path();
    }
  // A tile painted now takes the deep shade too.
  const auto moves = {KyBoderManager::RIGHT, KyBoderManager::LEFT, KyBoderManager::UP, KyBoderManager::DOWN};
  for (auto m : moves) {
    board.MovePainter(m);
    seconds(0.6);
  }
  for (auto& t : board.tiles)
    if (t->isPainted && !t->isUsed) {
      EXPECT_EQ(colourOf(*t), accessibility::shownPaint(yellow, true));
    }

  accessibility::setHighContrast(false);
  board.refreshLook();
  for (auto& t : board.tiles)
    if (t->isPainted && !t->isUsed) {
      EXPECT_EQ(colourOf(*t), yellow);
    }
  for (auto& [r, before] : fixtures) EXPECT_EQ(r->material().color, before) << r->gameObject().path();
}

}  // namespace
