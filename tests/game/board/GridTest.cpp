/*
 * Builds small walls from rows of text and checks the board that comes out: its size and tile
 * order, lookups, cells blocked by fixtures, the painter's start, the rule for a finished board
 * and the level's colours. Each test first stores a wall with writeWall, adding fixtures or a
 * scale where needed, then has makeWall build it and inspects the result. Rows are written top
 * first while z counts up from the bottom, so the last string is z 0. Tests that compare level
 * colours store the level before makeWall.
 */
#include <gtest/gtest.h>

#include <limits>

#include "base/Var.h"
#include "board/KyHomeObject.h"
#include "board/KyManagerpoint.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderComponents.h"
#include "support/BoardFixture.h"

namespace {
using testsupport::BoardTest;
using Rows = std::vector<std::string>;

// Describes an object covering sx cells along x and sy along z from the given position. The extra
// braces around the component make an array of one object. With the tag PainterStartPos it also
// serves as a start marker.
nlohmann::json fixture(float x, float z, int sx, int sy, const char* tag = nullptr) {
  nlohmann::json f = {{"name", "Fixture"},
                      {"position", {x, 0, z}},
                      {"components", {{{"type", "KyHomeObject"}, {"size_x", sx}, {"size_y", sy}}}}};
  if (tag) f["tag"] = tag;
  return f;
}

class GridTest : public BoardTest {};

TEST_F(GridTest, OneTilePerCellRowByRow) {
  writeWall("w", {"....", "....", "....", "....", "S..."});
  auto& wall = makeWall("w", false);
  KyBoderManager& b = *wall.board;
  ASSERT_EQ(b.tiles.size(), 20u);
  EXPECT_EQ(b.width(), 4);
  EXPECT_EQ(b.height(), 5);
  // Index 7 on a board 4 wide is x = 7 % 4 = 3 and z = 7 / 4 = 1, and the half added to each puts
  // the tile at the middle of its cell.
  const Ky_Tile_Manager& t7 = *b.tiles[7];
  EXPECT_EQ(t7.x_pos, 3);
  EXPECT_EQ(t7.z_pos, 1);
  EXPECT_EQ(t7.transform().localPosition(), glm::vec3(3.5f, 0.005f, 1.5f));
  for (std::size_t i = 0; i < b.tiles.size(); ++i) {
    EXPECT_EQ(b.tiles[i]->x_pos, static_cast<int>(i) % 4);
    EXPECT_EQ(b.tiles[i]->z_pos, static_cast<int>(i) / 4);
    EXPECT_EQ(b.GetTile(b.tiles[i]->x_pos, b.tiles[i]->z_pos), b.tiles[i].get());
  }
}

TEST_F(GridTest, FractionalScaleTruncates) {
  // The scale passed here sets the grid and the single row does not: 4.9 and 5.2 are cut to 4 and
  // 5, giving 20 tiles.
  writeWall("w", {"S"}, {}, glm::vec3(4.9f, 1.f, 5.2f));
  auto& wall = makeWall("w", false);
  EXPECT_EQ(wall.board->width(), 4);
  EXPECT_EQ(wall.board->height(), 5);
  EXPECT_EQ(wall.board->tiles.size(), 20u);
}

TEST_F(GridTest, BoardsAreAtMostSixtyFourCellsASide) {
  struct Case {
    glm::vec3 scale;
    std::size_t tiles;
  };
  // The limit applies after truncation, so 64.9 counts as 64 and gives 64 x 2 = 128 tiles, while
  // 65 is refused. 65536 x 65536 is 2^32, which would wrap to 0 in 32 bits, and 1e30 fits no int.
  // The last case has a negative side: no tiles, but no refusal either.
  const Case cases[] = {{{64.f, 1.f, 64.f}, 4096u},    {{64.9f, 1.f, 2.f}, 128u},
                        {{65.f, 1.f, 2.f}, 0u},        {{2.f, 1.f, 65.f}, 0u},
                        {{10000.f, 1.f, 10000.f}, 0u}, {{65536.f, 1.f, 65536.f}, 0u},
                        {{1e30f, 1.f, 1e30f}, 0u},     {{3.f, 1.f, -1e30f}, 0u}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "w" + std::to_string(n++);
    writeWall(name, {"S"}, {}, c.scale);
    engine::Log::clear();
    auto& wall = makeWall(name, false);
    EXPECT_EQ(wall.board->tiles.size(), c.tiles) << c.scale.x << " x " << c.scale.z;
    int refusals = 0;
    for (const auto& line : engine::Log::drain())
      refusals += line.text.find("at most 64 x 64") != std::string::npos;
    const bool over = c.scale.x >= 65.f || c.scale.z >= 65.f;
    EXPECT_EQ(refusals, over ? 1 : 0) << c.scale.x << " x " << c.scale.z;
    if (over) {
      EXPECT_EQ(wall.board->width(), 0);
      EXPECT_EQ(wall.board->height(), 0);
      EXPECT_FALSE(wall.board->painter) << "no cell, no start";
    }
  }
}

TEST_F(GridTest, OutsideTheGridIsNone) {
  writeWall("w", {"....", "S..."});
  auto& b = *makeWall("w", false).board;
  // Each axis has its own limits. By index alone (-1, 1) would be 1 * 4 - 1 = 3, the last tile of
  // the row below.
  for (auto [x, z] : std::vector<std::pair<int, int>>{{-1, 0}, {4, 0}, {0, 2}, {0, -1}, {4, 1}, {-1, 1}})
    EXPECT_EQ(b.GetTile(x, z), nullptr) << x << "," << z;
  // One past the end of a row is not the next row's first tile.
  EXPECT_EQ(b.GetTile(4, 0), nullptr);
}

// The footprint starts at the truncated x and z and grows towards higher values. At 2, 1 with size
// 2 by 3 it covers x 2 to 3 and z 1 to 3, which are the second to fourth strings of expected.
struct FootprintCase {
  const char* name;
  float x, z;
  int sx, sy;
  Rows expected;  // 4 x 5 board, top row first
};

class FootprintTest : public BoardTest, public ::testing::WithParamInterface<FootprintCase> {};

TEST_P(FootprintTest, BlocksItsCellsInsideTheGrid) {
  const auto& c = GetParam();
  writeWall("w", {"...S", "....", "....", "....", "...."},
            nlohmann::json::array({fixture(c.x, c.z, c.sx, c.sy)}));
  eng().prefs().setInt("level", 1);
  auto& b = *makeWall("w", false).board;
  EXPECT_EQ(grid(b), c.expected);
  const glm::vec4 red = Var::getWallColor(Var::RED);
  for (auto& t : b.tiles) {
    const glm::vec4 colour = t->getComponent<engine::MeshRenderer>()->material().color;
    if (t->isUsed) {
      EXPECT_EQ(colour, red) << "blocked tiles take the level colour";
    } else {
      EXPECT_NE(colour, red);
    }
  }
}

// A size of 0 still blocks one cell, and position 1.7, 0.9 falls in cell 1, 0. In from_far_left,
// -1e9 plus 2e9 ends far right of the board, so the whole of row z 1 is blocked. In largest_sizes,
// 3 plus the largest int would overflow an int. The last argument names each test after its case,
// so names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, FootprintTest,
    ::testing::Values(
        FootprintCase{"two_by_three", 2, 1, 2, 3, {"....", "..##", "..##", "..##", "...."}},
        FootprintCase{"size_zero", 1, 2, 0, 0, {"....", "....", ".#..", "....", "...."}},
        FootprintCase{"left_edge", -1, 0, 2, 1, {"....", "....", "....", "....", "#..."}},
        FootprintCase{"past_top_right", 3, 3, 3, 3, {"...#", "...#", "....", "....", "...."}},
        FootprintCase{"fractional_position", 1.7f, 0.9f, 1, 1, {"....", "....", "....", "....", ".#.."}},
        // Footprints far larger than any grid are clipped before their cells are visited.
        FootprintCase{
            "two_billion_cells_in_a_row", 0, 0, 2000000000, 1, {"....", "....", "....", "....", "####"}},
        FootprintCase{
            "two_billion_cells_square", 0, 0, 44722, 44722, {"####", "####", "####", "####", "####"}},
        FootprintCase{"four_billion_billion_cells_from_far_off",
                      -1e9f,
                      -1e9f,
                      2000000000,
                      2000000000,
                      {"####", "####", "####", "####", "####"}},
        FootprintCase{"from_far_left", -1e9f, 1, 2000000000, 1, {"....", "....", "....", "####", "...."}},
        FootprintCase{"largest_sizes",
                      3,
                      2,
                      std::numeric_limits<int>::max(),
                      std::numeric_limits<int>::max(),
                      {"...#", "...#", "...#", "....", "...."}},
        FootprintCase{"far_away", 1e30f, -1e30f, 5, 5, {"....", "....", "....", "....", "...."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, StartMarkerPlacesTheHiddenPainter) {
  writeWall("w", {"....", "....", "....", "....", "S..."});
  auto& wall = makeWall("w", false);
  KyBoderManager& b = *wall.board;
  ASSERT_TRUE(b.painter);
  EXPECT_EQ(b.painter->x_pos, 0);
  EXPECT_EQ(b.painter->z_pos, 0);
  EXPECT_EQ(b.painter->transform().localPosition(), glm::vec3(0.5f, 0.006f, 0.5f));
  EXPECT_FALSE(b.painter->gameObject().activeSelf());
  const Ky_Tile_Manager* start = b.GetTile(0, 0);
  EXPECT_TRUE(start->isPainterStartTile);
  EXPECT_FALSE(start->isUsed);
  EXPECT_FALSE(start->isPainted);
  EXPECT_EQ(wall.transform().find("Environment/Start")->gameObject().activeSelf(), false);
  EXPECT_EQ(std::count(b.tiles.begin(), b.tiles.end(), b.painter), 0) << "the painter is not a tile";
}

TEST_F(GridTest, SeveralMarkersTakeTheFirstInTileOrderAndHideAll) {
  // The markers are at (0, 2), (2, 0) and, from the tagged fixture, (3, 0), which are tile indices
  // 8, 2 and 3. Index 2 wins although the marker in the top string is written first.
  writeWall("w", {"S...", "....", "..S."}, nlohmann::json::array({fixture(3, 0, 1, 1, "PainterStartPos")}));
  auto& wall = makeWall("w", false);
  EXPECT_EQ(wall.board->painter->x_pos, 2);
  EXPECT_EQ(wall.board->painter->z_pos, 0);
  int hidden = 0;
  for (auto* t : wall.transform().find("Environment")->children())
    if (t->gameObject().compareTag("PainterStartPos") && !t->gameObject().activeSelf()) ++hidden;
  EXPECT_EQ(hidden, 3);
}

TEST_F(GridTest, NoMarkerNoPainter) {
  writeWall("w", {"....", "...."});
  auto& wall = makeWall("w", false);
  EXPECT_FALSE(wall.board->painter);
  EXPECT_EQ(wall.board->tiles.size(), 8u);
}

TEST_F(GridTest, FixtureOnTheStartCellBlocksItButThePainterStartsThere) {
  writeWall("w", {"....", "S..."}, nlohmann::json::array({fixture(0, 0, 1, 1)}));
  auto& b = *makeWall("w", false).board;
  EXPECT_TRUE(b.GetTile(0, 0)->isUsed);
  ASSERT_TRUE(b.painter);
  EXPECT_EQ(b.painter->x_pos, 0);
}

TEST_F(GridTest, FullyPaintedRules) {
  // The fixture blocks the start cell between two blocked ones, leaving no free cell, and that
  // counts as painted.
  writeWall("allBlocked", {"#S#"}, nlohmann::json::array({fixture(1, 0, 1, 1)}));
  EXPECT_TRUE(makeWall("allBlocked", false).board->isFullyPainted());
  // A width of 0.5 truncates to 0, so there are no tiles at all.
  writeWall("empty", {"S"}, {}, glm::vec3(0.5f, 1.f, 3.f));
  auto& empty = makeWall("empty", false);
  EXPECT_TRUE(empty.board->tiles.empty());
  EXPECT_FALSE(empty.board->isFullyPainted()) << "a board with no tiles never is";
  writeWall("two", {".S"});
  // The start at (1, 0) needs no paint call here: painting (0, 0) alone completes the board.
  auto& two = makeWall("two", true);
  EXPECT_FALSE(two.board->isFullyPainted());
  two.board->paint(*two.board->GetTile(0, 0));
  EXPECT_TRUE(two.board->isFullyPainted());
  // Painting a tile twice does not count it twice.
  two.board->paint(*two.board->GetTile(0, 0));
  EXPECT_EQ(two.board->unpaintedCount(), 0);
}

TEST_F(GridTest, ColourAndSkinFollowLevelAndSetting) {
  eng().prefs().setInt("level", 4);  // blue
  writeWall("w", {"S..."});
  auto& b = *makeWall("w", false).board;
  KyManagerpoint& pc = *b.painterController;
  EXPECT_EQ(pc.paintType, Var::BLUE);
  EXPECT_EQ(pc.charType, Var::SPONGE);
  const glm::vec4 blue = Var::getPainterColor(Var::BLUE);
  EXPECT_EQ(pc.getComponent<engine::MeshRenderer>()->material().color, blue);
  EXPECT_EQ(pc.paintParticles->startColor, blue);
  ASSERT_TRUE(pc.skinObject);
  EXPECT_EQ(pc.skinObject->name(), "Character_Sponge");
  EXPECT_EQ(pc.skinObject->transform().parent(), &pc.transform());
  EXPECT_NEAR(pc.skinObject->transform().localEulerAngles().x, 90.f, 1e-3f);
  // A scale of 0.25 shows one cell of a four by four texture, and the offset 0.25, 0.75 picks
  // column 1, row 3 for blue, counting from 0. Green in the next test is column 0, row 2.
  for (const char* part : {"Swatch", "Band"}) {
    auto& m =
        pc.skinObject->transform().find(part)->gameObject().getComponent<engine::MeshRenderer>()->material();
    EXPECT_EQ(m.textureOffset, glm::vec2(0.25f, 0.75f)) << part;
    EXPECT_EQ(m.textureScale, glm::vec2(0.25f, 0.25f));
  }
  // Painting uses the same colour.
  Ky_Tile_Manager& t = *b.GetTile(1, 0);
  b.paint(t);
  EXPECT_EQ(t.getComponent<engine::MeshRenderer>()->material().color, Var::getWallColor(Var::BLUE));
}

TEST_F(GridTest, ChangeColorSetsEveryListedMaterial) {
  writeWall("w", {"S."});
  auto& b = *makeWall("w", false).board;
  auto* colours = b.painterController->skinObject->getComponent<KyPlayerColorMaanager>();
  colours->changeColor(Var::GREEN);
  for (auto& m : colours->materials) {
    EXPECT_EQ(m->getComponent<engine::MeshRenderer>()->material().textureOffset, glm::vec2(0.f, 0.5f));
  }
}

}  // namespace
