/*
 * Builds a house through the game manager's own start, from small hand-made walls, and checks
 * where its parts land in the world: wall faces, tiles, roof, base, ground, chimney and camera.
 * The fixture fills the content folder first, then build() wires a scene, runs one frame and hands
 * back the manager, from which the tests read transforms. Camera distances are also checked as a
 * plain table without a scene. The last test keeps one box cache alive through a chain of changes
 * and holds it against a fresh measurement and a slow corner-by-corner one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/prefs/Prefs.h"
#include "engine/render/RenderComponents.h"
#include "game/KyGameManager.h"
#include "level/HouseBounds.h"
#include "support/BoardFixture.h"

namespace {

// Compares each axis with an absolute tolerance. A failure is reported at these lines and not at
// the caller's, so loops that call this do well to add a SCOPED_TRACE.
void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// A house from small hand-made walls in the fixed level-1 folders, with the real house pieces.
class HouseAssemblyTest : public testsupport::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // The environment variable wins over the compiled-in path; unset or empty falls back to
    // HC_CONTENT_DIR.
    const char* env = std::getenv("HC_CONTENT_DIR");
    const std::filesystem::path content = env && *env ? env : HC_CONTENT_DIR;
    for (const char* piece :
         {"House/HouseRoot", "Roofs/FlatRoof", "Roofs/HouseBase", "Roofs/HouseBaseShadow", "Roofs/Chimney"}) {
      std::filesystem::create_directories((contentDir_ / piece).parent_path());
      // copy_file without options throws when the source is missing or the target already exists,
      // so a wrong content path stops the test here.
      std::filesystem::copy_file(content / (std::string(piece) + ".json"),
                                 contentDir_ / (std::string(piece) + ".json"));
    }
    // Wall x is 4 tiles wide and y is 5, both 4 rows high. Used in turn round the house they give
    // a box 4 wide, 4 high and 5 deep, so a mix-up of width and depth shows in the numbers.
    writeWall("x", {"....", "....", "....", "S..."});
    writeWall("y", {".....", ".....", ".....", "S...."});
    // The level-1 house: 4x4/1, 4x5/12, 4x4/filled/1, 4x5/filled/2.
    for (auto [from, to] : std::vector<std::pair<const char*, const char*>>{
             {"x", "4x4/1"}, {"y", "4x5/12"}, {"x", "4x4/filled/1"}, {"y", "4x5/filled/2"}}) {
      std::filesystem::create_directories((contentDir_ / "Walls" / to).parent_path());
      std::filesystem::copy_file(contentDir_ / "Walls/Test" / (std::string(from) + ".json"),
                                 contentDir_ / "Walls" / (std::string(to) + ".json"));
    }
  }
  // Can be called more than once in a test: a second call adds another manager and house to the
  // same world.
  KyGameManager& build() {
    auto& pivot = world().createObject("Pivot");
    auto& cam = world().createObject("Camera", &pivot);
    cam.transform().setLocalPosition({0, 3, -41});
    auto& ground = world().createObject("Ground");
    ground.addComponent<KyGroundManager>();
    auto& o = world().createObject("GameManager");
    // Kept inactive while the fields are filled, so that the component does not start before it
    // has its template, camera and ground.
    o.setActive(false);
    auto& m = o.addComponent<KyGameManager>();
    m.houseTemplate.path = "House/HouseRoot";
    m.houseTemplate.tpl = eng().resources().load("House/HouseRoot");
    m.cameraAncer = &pivot;
    m.cam = &cam;
    m.ground = &ground;
    o.setActive(true);
    frames(1);  // start builds the house
    return m;
  }
};

TEST_F(HouseAssemblyTest, LevelOneBoxAndWallPlaces) {
  auto& m = build();
  ASSERT_TRUE(m.house);
  engine::Transform& root = m.house->transform();
  expectNear(root.localScale(), {4, 4, 5});
  ASSERT_EQ(m.house->walls.size(), 4u);
  // Half the box away from the centre on each side: 5 / 2 = 2.5 along z, 4 / 2 = 2 along x. The
  // order is front, right, back, left, and a wall's own +y axis points out of the house.
  const glm::vec3 expected[] = {{0, 0, -2.5f}, {2, 0, 0}, {0, 0, 2.5f}, {-2, 0, 0}};
  const glm::vec3 normals[] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
  for (std::size_t i = 0; i < 4; ++i) {
    auto& wall = *m.house->walls[i];
    expectNear(wall.transform().position(), expected[i]);
    expectNear(wall.transform().rotation() * glm::vec3(0, 1, 0), normals[i]);
    // Rows go up the wall, one unit per tile, however the box is scaled.
    const auto& board = *wall.board;
    // The board's x scale is its tile count across and its z scale the 4 rows: {4, 1, 4} for the
    // front wall, {5, 1, 4} for a side wall.
    expectNear(board.transform().lossyScale(), {board.width() * 1.f, 1.f, 4.f});
    EXPECT_FALSE(wall.canPaint);
    EXPECT_FALSE(board.getComponent<engine::MeshRenderer>()->enabled());
    EXPECT_EQ(board.tiles.size(), static_cast<std::size_t>(board.width() * 4));
  }
  // A tile of the front wall sits on the front face, its row counted up from the bottom.
  const auto& front = *m.house->walls[0]->board;
  // Tile centres lie half a tile in from the edge: -2 + 0.5 = -1.5 for the first and -2 + 3.5 =
  // 1.5 for the last. The extra 0.005 puts the tile just outside the wall's face.
  expectNear(front.GetTile(0, 0)->transform().position(), {-1.5f, -1.5f, -2.5f - 0.005f});
  expectNear(front.GetTile(3, 3)->transform().position(), {1.5f, 1.5f, -2.5f - 0.005f});
  EXPECT_EQ(m.currentWall.get(), m.house->walls[0].get());
}

TEST_F(HouseAssemblyTest, RoofBaseShadowAndGroundSitAroundTheBox) {
  auto& m = build();
  engine::Transform& root = m.house->transform();
  auto piece = [&](const char* name) -> engine::Transform& { return *root.find(name); };
  // The box is centred on the origin and 4 high, so its top is at y = 2.
  expectNear(piece("FlatRoof").position(), {0, 2, 0});
  expectNear(piece("FlatRoof").find("Scaler")->lossyScale(), {4, 4, 5});
  const glm::vec3 base = piece("HouseBase").position();
  // The base is 0.6 high, so a centre 0.3 below the box's bottom at -2 makes its top meet the
  // walls. Its footprint is the box's plus 0.25 each way; the shadow's is the box's plus 1.
  expectNear(base, {0, -2 - 0.3f, 0});
  expectNear(piece("HouseBase").lossyScale(), {4.25f, 0.6f, 5.25f});
  expectNear(piece("HouseBaseShadow").position(), {0, base.y - 0.25f, 0});
  expectNear(piece("HouseBaseShadow").lossyScale(), {5, 1, 6});
  EXPECT_NEAR(m.ground->transform().position().y, base.y - 0.82f, 1e-4f);
  // The chimney's place varies, so ranges are checked, in units of the scaled root: x from 0.3 to
  // 0.45 of a width of 4 is 1.2 to 1.8 in the world, and y = 0.5 is the top of the box.
  const glm::vec3 chimney = piece("Chimney").localPosition();
  EXPECT_GE(chimney.x, 0.3f);
  EXPECT_LE(chimney.x, 0.45f);
  EXPECT_GE(chimney.y, 0.5f);
  EXPECT_LE(chimney.y, 0.58f);
  EXPECT_GE(chimney.z, 0.f);
  EXPECT_LE(chimney.z, 0.45f);
  // The root's scale of {4, 4, 5} must be cancelled in the chimney's local scale, or the stack
  // would be stretched with the house.
  expectNear(piece("Chimney").lossyScale(), {1, 1, 1});
}

// The chimney's model stands on its foot: its lowest point is its origin. The house sinks it
// into the roof so that it draws where it always has: a stack 2.6 high reaching 1 below the
// point drawn for it, under a cap and a pot.
TEST_F(HouseAssemblyTest, ChimneyModelStandsOnItsFootAndDrawsWhereItAlwaysHas) {
  auto& m = build();
  engine::Transform* chimney = m.house->transform().find("Chimney");
  ASSERT_NE(chimney, nullptr);
  engine::Transform* model = chimney->find("Model");
  ASSERT_NE(model, nullptr);
  // Lowest vertex of every part, in the model's own frame (the built-in meshes fill the unit cube).
  float lowest = 1e9f;
  for (auto* r : model->gameObject().getComponentsInChildren<engine::MeshRenderer>()) {
    // Going to the world and back into the model's frame cancels the house's place and scale,
    // leaving the part as the model holds it.
    const glm::mat4 toModel = model->worldToLocalMatrix() * r->transform().localToWorldMatrix();
    for (int i = 0; i < 8; ++i) {
      // The three low bits of i choose the signs of x, y and z: i = 5 gives (0.5, -0.5, 0.5).
      // Corners are enough, since a linear map puts the extremes of a cube at its corners.
      const glm::vec4 c(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1.f);
      lowest = std::min(lowest, (toModel * c).y);
    }
  }
  EXPECT_NEAR(lowest, 0.f, 1e-4f) << "the model's origin is its foot";

  const auto boxes = level::houseBoxes(*m.house);
  const auto box =
      std::find_if(boxes.begin(), boxes.end(), [](const auto& b) { return b.name == "chimney"; });
  ASSERT_NE(box, boxes.end());
  const glm::vec3 at = chimney->position();
  // From -1 to 2 is 3 in height: the 2.6 stack ends at 1.6 and the cap and pot fill the last 0.4.
  expectNear(box->min - at, {-0.55f, -1.f, -0.55f});
  expectNear(box->max - at, {0.55f, 2.f, 0.55f});
  // Its foot is inside the house, under the roof, so it never floats above the roof.
  EXPECT_LT(box->min.y, m.house->transform().find("FlatRoof")->position().y);
}

TEST_F(HouseAssemblyTest, ChimneyMovesBetweenBuildsAndWallsWaitForTheStart) {
  auto& a = build();
  const glm::vec3 first = a.house->transform().find("Chimney")->localPosition();
  auto& b = build();
  // Compared exactly: the second build has to pick a new place, not merely end up within a
  // tolerance.
  EXPECT_NE(b.house->transform().find("Chimney")->localPosition(), first);
  // Arrow keys and drags do nothing before the level starts.
  eng().pendingInput().keysDown = {engine::Key::Right};
  frames(1);
  for (auto& w : b.house->walls) EXPECT_FALSE(w->board->painterIsMovingNow);
}

TEST_F(HouseAssemblyTest, FirstWallFramedWithTheOverviewDistance) {
  auto& m = build();
  EXPECT_NEAR(m.cam->transform().localPosition().z, -41.f, 1e-4f);  // a 4 x 4 first wall
  // Just the first wall counts so far; the side walls are 5 wide and would have made this (5, 4).
  EXPECT_EQ(m.biggestWallSize, glm::vec2(4, 4));
  int full = 0;
  for (auto& w : m.house->walls) {
    // A wall's fixtures are folded by their y scale, 1 for the wall on show and 0 for the others.
    // These are set values, hence the exact comparisons, and the sum of the bools must come to
    // one.
    const glm::vec3 s = w->envirenment->transform().localScale();
    EXPECT_EQ(s.x, 1.f);
    EXPECT_EQ(s.z, 1.f);
    full += s.y == 1.f;
    EXPECT_TRUE(s.y == 0.f || s.y == 1.f);
  }
  EXPECT_EQ(full, 1);
}

struct DistanceCase {
  glm::vec2 grid;
  float plain, firstWall;
};

class CameraDistanceTest : public ::testing::TestWithParam<DistanceCase> {};

// The table fits this rule: the plain distance is the lower of -21 - 5x and -25 - 4y, and a first
// wall goes back 3 more for every unit its longer side exceeds 4. For {7, 5} that is the lower of
// -56 and -45, so -56, then 3 * 3 = 9 more, so -65.
TEST_P(CameraDistanceTest, WorkedValues) {
  const auto& c = GetParam();
  EXPECT_FLOAT_EQ(KyGameManager::cameraDistance(c.grid, false), c.plain);
  EXPECT_FLOAT_EQ(KyGameManager::cameraDistance(c.grid, true), c.firstWall);
}

INSTANTIATE_TEST_SUITE_P(Grids, CameraDistanceTest,
                         ::testing::Values(DistanceCase{{4, 4}, -41, -41}, DistanceCase{{3, 4}, -41, -41},
                                           DistanceCase{{7, 5}, -56, -65}, DistanceCase{{6, 6}, -51, -57},
                                           DistanceCase{{5, 8}, -57, -69}, DistanceCase{{7, 12}, -73, -97}));

TEST_F(HouseAssemblyTest, CameraMovesStopEachOtherAndRememberTheBiggestWall) {
  auto& m = build();
  m.scaleCamera({7, 5}, 2, true, false);
  EXPECT_TRUE(tweens().isTweening(KyGameManager::kCameraMoveId));
  // Stops just short of the 1.3 s; the next 0.03 s brings the total to 1.32 and finishes the move.
  run(1.29);
  EXPECT_TRUE(tweens().isTweening(KyGameManager::kCameraMoveId)) << "two walls: 1.3 s";
  run(0.03);
  EXPECT_NEAR(m.cam->transform().localPosition().z, -56.f, 1e-4f);
  m.scaleCamera({5, 8}, 1, true, false);
  run(0.2);
  m.scaleCamera({6, 6}, 1, false, false);
  EXPECT_FALSE(tweens().isTweening(KyGameManager::kCameraMoveId)) << "a jump stops the running move";
  EXPECT_NEAR(m.cam->transform().localPosition().z, -51.f, 1e-4f);
  // Long enough for a surviving move to {5, 8} to show itself by pulling the camera on towards
  // -57.
  run(1);
  EXPECT_NEAR(m.cam->transform().localPosition().z, -51.f, 1e-4f);
  // The largest is kept per axis: 7 from the first call and 8 from the second, although no single
  // wall is 7 by 8 and the second move was cut short.
  EXPECT_EQ(m.biggestWallSize, glm::vec2(7, 8));
}

// The house's boxes worked out the long way: each drawn mesh's unit cube through its world matrix.
std::vector<level::HouseBox> eachMeshsBoxes(const KyHomeManager& house) {
  // The outer loop fixes the order as body, roof, chimney, because the caller compares the lists
  // index by index.
  std::vector<level::HouseBox> out;
  for (const char* part : {"body", "roof", "chimney"}) {
    // Starts inside out, so a part with no drawn mesh keeps lo above hi and gets no box at the
    // end.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (auto* child : house.transform().children()) {
      engine::GameObject& piece = child->gameObject();
      if (!piece.activeInHierarchy() || piece.name() == "HouseBaseShadow") continue;
      // The roof is known by its component and the chimney by its name; whatever else hangs under
      // the house counts as body, including what a test adds.
      const char* its = piece.getComponent<KY_S_Roof>() ? "roof"
                        : piece.name() == "Chimney"     ? "chimney"
                                                        : "body";
      if (std::string(its) != part) continue;
      // Asks for inactive objects too and drops them on the next line, together with switched-off
      // renderers.
      for (auto* mesh : piece.getComponentsInChildren<engine::MeshRenderer>(true)) {
        if (!mesh->isActiveAndEnabled()) continue;
        const glm::mat4 w = mesh->transform().localToWorldMatrix();
        for (int i = 0; i < 8; ++i) {
          const glm::vec3 p(w *
                            glm::vec4(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1.f));
          lo = glm::min(lo, p);
          hi = glm::max(hi, p);
        }
      }
    }
    if (lo.x <= hi.x) out.push_back({part, lo, hi});
  }
  return out;
}

TEST_F(HouseAssemblyTest, KeptHouseBoxesFollowEveryChangeOfTheHouse) {
  // The boxes the framing keeps between frames equal those measured afresh after each change,
  // both are the boxes round each drawn mesh (to rounding), and each change below does move a box.
  auto& m = build();
  ASSERT_TRUE(m.house);
  engine::Transform& root = m.house->transform();
  // One cache for the whole test: it has to notice each change by itself, as nothing here tells it
  // to measure again.
  level::HouseBoxCache kept;
  // Exact on purpose, without a tolerance: the cached and the fresh boxes must agree to the last
  // bit.
  const auto same = [](const std::vector<level::HouseBox>& a, const std::vector<level::HouseBox>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].name != b[i].name || a[i].min != b[i].min || a[i].max != b[i].max) return false;
    return true;
  };
  const auto nearEachMesh = [&](const std::vector<level::HouseBox>& boxes) {
    const std::vector<level::HouseBox> want = eachMeshsBoxes(*m.house);
    // An ASSERT in a lambda leaves just the lambda, so after a size mismatch the test goes on with
    // the next change.
    ASSERT_EQ(boxes.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(want[i].name);
      EXPECT_EQ(boxes[i].name, want[i].name);
      expectNear(boxes[i].min, want[i].min);
      expectNear(boxes[i].max, want[i].max);
    }
  };
  std::vector<level::HouseBox> before = level::houseBoxes(*m.house);
  ASSERT_EQ(before.size(), 3u);
  EXPECT_TRUE(same(kept.boxes(*m.house), before));
  nearEachMesh(before);
  // The sign needs the wall whose fixtures are unfolded; under a y scale of 0 it would be squashed
  // flat.
  Ky_Wall_Manager* shown = nullptr;
  for (auto& w : m.house->walls)
    if (w->envirenment && w->envirenment->transform().localScale().y == 1.f) shown = w.get();
  ASSERT_TRUE(shown);
  // Filled in by one change and used by later ones, so the order of the list matters. Once "it
  // goes" has run, added points to a destroyed object and no later entry may use it.
  engine::GameObject* added = nullptr;
  engine::GameObject* sign = nullptr;
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"the chimney grows",
       [&] {
         root.find("Chimney")->setLocalScale({0.2f, 3.f, 0.2f});
       }},
      {"the roof is taken away", [&] { root.find("FlatRoof")->gameObject().setActive(false); }},
      {"the roof comes back", [&] { root.find("FlatRoof")->gameObject().setActive(true); }},
      {"a mesh joins the body",
       [&] {
         added = &world().createObject("Porch", &m.house->gameObject());
         // In the root's scale of 5 along z, -1 is -5 in the world and the cube is 5 deep, so it
         // reaches from -7.5 to -2.5 and clearly stretches the body's box forward.
         added->transform().setLocalPosition({0.f, 0.f, -1.f});
         added->addComponent<engine::MeshRenderer>();
       }},
      {"its renderer is switched off",
       [&] { added->getComponent<engine::MeshRenderer>()->setEnabled(false); }},
      {"it is switched on again", [&] { added->getComponent<engine::MeshRenderer>()->setEnabled(true); }},
      {"it goes", [&] { world().destroy(*added); }},
      {"the house moves",
       [&] {
         root.setLocalPosition({1.f, 0.f, 0.f});
       }},
      {"a sign goes up among the shown wall's fixtures, over the house",
       [&] {
         sign = &world().createObject("Sign", shown->envirenment.get());
         sign->transform().setLocalPosition({0.f, 9.f, 0.f});
         sign->addComponent<engine::MeshRenderer>();
       }},
      {"the fixtures fold halfway down",
       [&] {
         // Brings the sign down from 9 to 4.5 above the fixtures' origin and halves its height.
         shown->envirenment->transform().setLocalScale({1.f, 0.5f, 1.f});
       }},
      {"the sign turns a little",
       [&] {
         // Turned under a parent scaled unevenly, the sign's cube is sheared in the world. A box
         // built from position, rotation and scale taken separately would miss that; the full
         // matrix does not.
         sign->transform().setLocalEulerAngles({0.f, 0.f, 30.f});
       }},
      {"the house turns a little",
       [&] {
         root.setLocalEulerAngles({0.f, 10.f, 0.f});
       }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    c.change();
    frames(1);
    const std::vector<level::HouseBox> now = level::houseBoxes(*m.house);
    // Guards the test itself: a change that moved nothing would let a stale cache pass the next
    // check.
    EXPECT_FALSE(same(now, before)) << "the change moves a box";
    EXPECT_TRUE(same(kept.boxes(*m.house), now));
    nearEachMesh(now);
    // Each change is measured against the state just before it, not the first one, since some
    // entries undo an earlier one.
    before = now;
  }
}

}  // namespace
