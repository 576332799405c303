// The template example of content/README.md, read from the README exactly as printed, is a
// template the game builds: every type and field it names exists, it loads without a warning,
// and the objects it makes are the ones the README describes.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/KyBoderManager.h"
#include "board/KyHomeObject.h"
#include "board/Ky_Wall_Manager.h"
#include "engine/core/Log.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Registry.h"
#include "support/BoardFixture.h"

namespace {

std::filesystem::path realContent() {
  const char* env = std::getenv("HC_CONTENT_DIR");
  return env && *env ? env : HC_CONTENT_DIR;
}

// The fenced block right after the README's marker line, or "" when the marker or fence is gone.
std::string readmeExample() {
  std::ifstream in(realContent() / "README.md");
  std::string line, block;
  bool marked = false, inside = false;
  while (std::getline(in, line)) {
    if (!marked) {
      marked = line.rfind("<!-- template example", 0) == 0;
    } else if (!inside) {
      if (line != "```json") return "";
      inside = true;
    } else if (line == "```") {
      return block;
    } else {
      block += line + "\n";
    }
  }
  return "";
}

// Everything in a template description that the engine would not know: object keys, component
// types and fields. The instantiator only logs these, so the README could name them unnoticed.
std::vector<std::string> unknownNames(const nlohmann::json& object, const std::string& where) {
  static const std::set<std::string> objectKeys = {"name",  "tag",        "active",   "position", "rotation",
                                                   "scale", "components", "children", "template"};
  std::vector<std::string> unknown;
  for (const auto& [key, value] : object.items())
    if (!objectKeys.count(key)) unknown.push_back(where + ": object key " + key);
  for (const auto& c : object.value("components", nlohmann::json::array())) {
    const std::string typeName = c.value("type", "");
    const auto* type = engine::ComponentRegistry::instance().find(typeName);
    if (!type) {
      unknown.push_back(where + ": component type '" + typeName + "'");
      continue;
    }
    for (const auto& [key, value] : c.items())
      if (key != "type" && key != "enabled" && !type->field(key))
        unknown.push_back(where + ": " + typeName + "." + key);
  }
  for (const auto& child : object.value("children", nlohmann::json::array()))
    for (auto& u : unknownNames(child, where + "/" + child.value("name", "?"))) unknown.push_back(u);
  return unknown;
}

std::vector<std::string> warnings() {
  std::vector<std::string> lines;
  for (const auto& l : engine::Log::drain())
    if (l.level != engine::LogLevel::Info) lines.push_back(l.text);
  return lines;
}

void expectVec(const glm::vec3& got, const glm::vec3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

class ContentReadmeTest : public testsupport::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // The example names the game's own tile, painter and fixture templates.
    for (const char* folder : {"Tiles", "Painter", "Fixtures", "Characters", "Textures"})
      std::filesystem::copy(
          realContent() / folder, contentDir_ / folder,
          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    text_ = readmeExample();
    ASSERT_FALSE(text_.empty()) << "content/README.md has no ```json block after its template example marker";
    writeContent("Walls/Readme/Example.json", text_);
  }
  std::string text_;
};

TEST_F(ContentReadmeTest, ExampleNamesOnlyTypesAndFieldsTheGameHas) {
  const auto example = nlohmann::json::parse(text_);
  EXPECT_EQ(unknownNames(example, "Wall"), std::vector<std::string>{});
}

// The guard above is what keeps the README honest: it must catch each kind of slip, at any depth.
TEST_F(ContentReadmeTest, UnknownNameCheckCatchesEachKindOfSlip) {
  const auto fixture = nlohmann::json::parse(R"({"name": "Wall", "components": [{"type": "Ky_Wall_Manager"}],
      "children": [{"name": "Board", "components": [{"type": "MeshRenderer"}, {"type": "KyBoderManager"}]},
                   {"name": "Start", "children": [{"name": "Window"}]}]})");
  ASSERT_EQ(unknownNames(fixture, "Wall"), std::vector<std::string>{});
  struct Case {
    const char* what;
    const char* pointer;  // where the slip goes in the fixture
    const char* key;
    nlohmann::json value;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"a field no component has", "/components/0", "speed", 0.035, "Wall: Ky_Wall_Manager.speed"},
      {"a field of a child's component", "/children/0/components/1", "tilePrefab", "Tiles/Tile",
       "Wall/Board: KyBoderManager.tilePrefab"},
      {"a field of another type",
       "/children/0/components/0",
       "board",
       {{"ref", "Board"}},
       "Wall/Board: MeshRenderer.board"},
      {"an unknown object key",
       "/children/1/children/0",
       "rotate",
       {0, 90, 0},
       "Wall/Start/Window: object key rotate"},
      {"an unknown component type", "/children/0/components/0", "type", "KyWallManager",
       "Wall/Board: component type 'KyWallManager'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto slipped = fixture;
    slipped[nlohmann::json::json_pointer(c.pointer)][c.key] = c.value;
    EXPECT_EQ(unknownNames(slipped, "Wall"), std::vector<std::string>{c.expected});
  }
}

TEST_F(ContentReadmeTest, ExampleBuildsTheObjectsItDescribes) {
  engine::Log::clear();
  engine::GameObject* root = world().instantiate("Walls/Readme/Example");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(warnings(), std::vector<std::string>{});

  EXPECT_EQ(root->name(), "Wall");
  EXPECT_EQ(root->tag(), "Untagged");
  EXPECT_TRUE(root->activeSelf());
  expectVec(root->transform().localPosition(), {0, 0, 0});
  expectVec(root->transform().localEulerAngles(), {0, 90, 0});
  expectVec(root->transform().localScale(), {1, 1, 1});

  auto* boardT = root->transform().find("Board");
  auto* tilesT = root->transform().find("Tiles");
  auto* envT = root->transform().find("Environment");
  ASSERT_TRUE(boardT && tilesT && envT);
  expectVec(boardT->localScale(), {3, 1, 2});
  expectVec(tilesT->localPosition(), {-1.5f, 0, -1});
  expectVec(envT->localPosition(), {-1.5f, 0, -1});

  auto* wall = root->getComponent<Ky_Wall_Manager>();
  auto* board = boardT->gameObject().getComponent<KyBoderManager>();
  ASSERT_TRUE(wall && board);
  EXPECT_EQ(wall->board.get(), board) << "board: the KyBoderManager on Board";
  EXPECT_FALSE(wall->canPaint);

  auto* mesh = boardT->gameObject().getComponent<engine::MeshRenderer>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->mesh(), "quad");
  EXPECT_EQ(mesh->material().color, glm::vec4(0.8f, 0.78f, 0.74f, 1.f));

  EXPECT_EQ(board->tileTemplate.path, "Tiles/Tile");
  EXPECT_TRUE(board->tileTemplate) << "the tile template loads";
  EXPECT_EQ(board->painterTemplate.path, "Painter/Painter");
  EXPECT_TRUE(board->painterTemplate) << "the painter template loads";
  EXPECT_EQ(board->tilesParent.get(), &tilesT->gameObject());
  EXPECT_EQ(board->environmentParent.get(), &envT->gameObject());

  auto* start = envT->find("Start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->gameObject().tag(), "PainterStartPos");
  auto* startFootprint = start->gameObject().getComponent<KyHomeObject>();
  ASSERT_NE(startFootprint, nullptr);
  EXPECT_EQ(startFootprint->size_x, 1);
  EXPECT_EQ(startFootprint->size_y, 1);

  // The fixture instance: renamed and placed by the keys beside "template", built from the fixture.
  auto* window = envT->find("Window");
  ASSERT_NE(window, nullptr);
  expectVec(window->localPosition(), {2, 0, 1});
  ASSERT_NE(window->gameObject().getComponent<KyHomeObject>(), nullptr);
  EXPECT_NE(window->find("Glass"), nullptr) << "the fixture's own parts are below the instance";
}

// The example is a wall the game can play: three by two, the window's cell blocked, the
// painter's start painted once it is shown.
TEST_F(ContentReadmeTest, ExampleIsAPlayableWall) {
  engine::GameObject* root = world().instantiate("Walls/Readme/Example");
  ASSERT_NE(root, nullptr);
  auto* wall = root->getComponent<Ky_Wall_Manager>();
  ASSERT_NE(wall, nullptr);
  wall->prepare();
  wall->canPaint = true;
  wall->showPainter(false);
  const KyBoderManager& board = *wall->board;
  EXPECT_EQ(board.width(), 3);
  EXPECT_EQ(board.height(), 2);
  EXPECT_EQ(grid(board), (std::vector<std::string>{"..#", "o.."}));
  EXPECT_EQ(board.unpaintedCount(), 4);  // five free cells, the start one painted
  EXPECT_EQ(warnings(), std::vector<std::string>{});
}

}  // namespace
