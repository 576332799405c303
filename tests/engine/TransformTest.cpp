/*
 * Checks how transforms turn, nest, reparent and report changes, with angles in degrees. The tests
 * build small hierarchies, set local or world values, then read the results back and compare them,
 * within small tolerances, with hand-worked numbers or with matrices rebuilt from the local
 * values. Later tests also watch two counters: worldVersion, which must differ once a change
 * alters where an object stands in the world, and innerVersion, which must differ once something
 * below the object changes. Counter tests take a snapshot before the change, because they rely on
 * a difference and not on a particular number.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Transform.h"
#include "support/EngineFixture.h"

namespace {
using testsupport::EngineTest;

// The tolerance is absolute and applies to each component separately. EXPECT is used rather than
// ASSERT, so one call can report x, y and z together.
void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Cases fill these fields by position, and all three are vec3, so swapping two of them would still
// compile. The axis is a direction in the object's own frame, and expected is where it points
// after the turn.
struct RotationCase {
  glm::vec3 euler;
  glm::vec3 axis;
  glm::vec3 expected;
};

class EulerRotationTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(EulerRotationTest, TurnsAxisWhereTheWallsNeedIt) {
  const auto& c = GetParam();
  expectNear(engine::quatFromEuler(c.euler) * c.axis, c.expected);
}

// The last two cases pin the order of the turns. For {90, 0, 90}, the z turn takes +x to +y and
// the x turn then takes +y to +z. Applying x first would leave +x alone, and z would then end at
// +y instead.
INSTANTIATE_TEST_SUITE_P(
    WallFrame, EulerRotationTest,
    ::testing::Values(
        // Front wall: rows to +y, face toward the camera at -z.
        RotationCase{{-90, 0, 0}, {0, 0, 1}, {0, 1, 0}}, RotationCase{{-90, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        // Right wall: columns to +z, face to +x.
        RotationCase{{-90, -90, 0}, {1, 0, 0}, {0, 0, 1}}, RotationCase{{-90, -90, 0}, {0, 1, 0}, {1, 0, 0}},
        RotationCase{{-90, 180, 0}, {0, 1, 0}, {0, 0, 1}}, RotationCase{{-90, 90, 0}, {0, 1, 0}, {-1, 0, 0}},
        // A yaw of -90 turns +z toward -x.
        RotationCase{{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
        // z is applied first, then x, then y.
        RotationCase{{90, 0, 90}, {1, 0, 0}, {0, 0, 1}}, RotationCase{{0, 90, 90}, {1, 0, 0}, {0, 1, 0}}));

TEST(EulerAngles, ReadBackInZeroTo360) {
  // The list includes negative angles and an x of -90. At that pitch the y and z turns share one
  // axis, so different triples can describe the same rotation, and the loop therefore compares
  // rotations instead of the angles themselves.
  const glm::vec3 cases[] = {{0, -90, 0},    {30, 45, 60}, {-90, 180, 0},
                             {10, 350, -20}, {0, 0, 0},    {-45, -135, 170}};
  for (const auto& e : cases) {
    const glm::vec3 back = engine::eulerFromQuat(engine::quatFromEuler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.f);
      // The upper bound is strict: a full turn has to be read back as 0, not 360.
      EXPECT_LT(back[i], 360.f);
    }
    // The angles read back name the same rotation.
    const glm::quat a = engine::quatFromEuler(e), b = engine::quatFromEuler(back);
    // A quaternion and its negation describe the same rotation, so the dot product may be 1 or -1.
    // Taking the absolute value accepts both.
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.f, 1e-5f) << e.x << "," << e.y << "," << e.z;
  }
  // Away from the pitch limit the angles themselves must come back, with -90 wrapped to 270 and
  // values already in range left as they were.
  expectNear(engine::eulerFromQuat(engine::quatFromEuler({0, -90, 0})), {0, 270, 0});
  expectNear(engine::eulerFromQuat(engine::quatFromEuler({20, 30, 40})), {20, 30, 40});
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, WorldValuesGoThroughTheParentChain) {
  auto& pivot = world().createObject("pivot");
  auto& camera = world().createObject("camera", &pivot);
  camera.transform().setLocalPosition({0, 3, -41});
  // The pivot is turned after the camera was placed, so the camera's world position has to follow.
  // A yaw of -90 maps (0, 3, -41) to (41, 3, 0).
  pivot.transform().setLocalEulerAngles({0, -90, 0});
  // The camera swings round to +x and looks along -x.
  expectNear(camera.transform().position(), {41, 3, 0});
  expectNear(camera.transform().forward(), {-1, 0, 0});
  camera.transform().setPosition({1, 2, 3});
  expectNear(camera.transform().position(), {1, 2, 3});
  // Setting a world position has to store a local one that undoes the pivot's turn, so it must
  // match what the pivot's own inverse gives for the same point.
  expectNear(pivot.transform().inverseTransformPoint({1, 2, 3}), camera.transform().localPosition());
}

struct WallCase {
  glm::vec3 localPosition;
  glm::vec3 euler;
  glm::vec3 scale;
};

// EngineTest is already a gtest fixture, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class KeepWorldTest : public EngineTest, public ::testing::WithParamInterface<WallCase> {};

// The house puts its walls under a box scaled (4, 4, 5); every wall must keep where it is,
// how it faces and the length of each of its axes.
TEST_P(KeepWorldTest, WallsUnderScaledHouseKeepTheirWorldPlace) {
  const auto& c = GetParam();
  auto& house = world().createObject("house");
  // The scale is uneven on purpose, so dividing by it must follow the wall's turned axes. For the
  // first wall, local y points along the house's z, so its scale {4, 1, 4} has to become (1, 0.2,
  // 1) under the house. Quarter turns keep the axes aligned, so no shear arises.
  house.transform().setLocalScale({4, 4, 5});
  house.transform().setLocalPosition({1, 0, 2});
  auto& wall = world().createObject("wall");
  wall.transform().setLocalPosition(c.localPosition);
  wall.transform().setLocalEulerAngles(c.euler);
  wall.transform().setLocalScale(c.scale);
  // These are read while the wall has no parent, so they are the reference for both the move under
  // the house and the move back out.
  const glm::vec3 pos = wall.transform().position();
  const glm::quat rot = wall.transform().rotation();
  const glm::vec3 axes = wall.transform().lossyScale();

  wall.transform().setParent(&house.transform(), true);
  expectNear(wall.transform().position(), pos);
  EXPECT_NEAR(std::fabs(glm::dot(wall.transform().rotation(), rot)), 1.f, 1e-5f);
  expectNear(wall.transform().lossyScale(), axes);
  // A corner of the board lands where it was.
  const glm::mat4 m = wall.transform().localToWorldMatrix();
  // The w of 1 makes the translation count. The point is a corner of a unit board lying in its
  // local xz plane.
  const glm::vec3 corner = glm::vec3(m * glm::vec4(0.5f, 0, 0.5f, 1));
  // The expected corner is built as scale, then rotation, then translation. For the first wall,
  // (0.5, 0, 0.5) becomes (2, 0, 2), turns to (2, 2, 0) and lands at (2, 4, -2.5).
  expectNear(corner, pos + rot * (c.scale * glm::vec3(0.5f, 0, 0.5f)));

  // Back out again, everything unchanged.
  wall.transform().setParent(nullptr, true);
  expectNear(wall.transform().position(), pos);
  expectNear(wall.transform().lossyScale(), axes);
}

INSTANTIATE_TEST_SUITE_P(HouseWalls, KeepWorldTest,
                         ::testing::Values(WallCase{{0, 2, -2.5f}, {-90, 0, 0}, {4, 1, 4}},
                                           WallCase{{2, 2, 0}, {-90, -90, 0}, {5, 1, 4}},
                                           WallCase{{0, 2, 2.5f}, {-90, 180, 0}, {4, 1, 4}},
                                           WallCase{{-2, 2, 0}, {-90, 90, 0}, {5, 1, 4}}));

TEST_F(TransformTest, SetParentWithoutKeepWorldKeepsLocalValues) {
  auto& parent = world().createObject("p");
  parent.transform().setLocalPosition({10, 0, 0});
  parent.transform().setLocalScale({2, 2, 2});
  auto& child = world().createObject("c");
  child.transform().setLocalPosition({1, 0, 0});
  child.transform().setParent(&parent.transform(), false);
  expectNear(child.transform().localPosition(), {1, 0, 0});
  // The kept local offset is now scaled by the parent: 10 + 2 * 1 = 12.
  expectNear(child.transform().position(), {12, 0, 0});
}

TEST_F(TransformTest, RefusesToParentUnderItsOwnChild) {
  auto& a = world().createObject("a");
  auto& b = world().createObject("b", &a);
  // Accepting this would close a loop, and a walk up the parents would then never reach a root.
  // The call must leave both links as they were.
  a.transform().setParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(b.transform().parent(), &a.transform());
}

TEST_F(TransformTest, LookAtPointsForwardAndKeepsUp) {
  auto& cam = world().createObject("cam");
  cam.transform().setPosition({0, 5, -41});
  cam.transform().lookAt({0, 0, 0});
  // lookAt takes a target point, not a direction, so forward is the target minus the position,
  // scaled to unit length.
  expectNear(cam.transform().forward(), glm::normalize(glm::vec3(0, -5, 41)));
  EXPECT_GT(cam.transform().up().y, 0.9f);
  // A level right vector means the camera has pitched down without rolling.
  EXPECT_NEAR(cam.transform().right().y, 0.f, 1e-5f);
  expectNear(cam.transform().right(), {1, 0, 0});
}

TEST_F(TransformTest, FindWalksChildPaths) {
  auto& root = world().createObject("House");
  auto& board = world().createObject("Board", &root);
  auto& tiles = world().createObject("Tiles", &board);
  // The path is relative to the transform asked and leaves out its own name, while the world's
  // find below takes the full path from the root object.
  EXPECT_EQ(root.transform().find("Board/Tiles"), &tiles.transform());
  EXPECT_EQ(root.transform().find("Board/Nope"), nullptr);
  EXPECT_EQ(tiles.path(), "House/Board/Tiles");
  EXPECT_EQ(world().find("House/Board/Tiles"), &tiles);
}

}  // namespace

namespace {
// Each change to an ancestor, made after the world values below it were read once.
struct AncestorChange {
  const char* what;
  // A plain function pointer is enough because the lambdas capture nothing. The leaf is not passed
  // in, so a case works on the objects above it.
  void (*apply)(engine::GameObject& root, engine::GameObject& middle);
};

class CachedWorldTest : public EngineTest, public ::testing::WithParamInterface<AncestorChange> {};

TEST_P(CachedWorldTest, AChangeAboveReachesEveryDescendant) {
  auto& root = world().createObject("root");
  auto& middle = world().createObject("middle", &root);
  auto& leaf = world().createObject("leaf", &middle);
  middle.transform().setLocalPosition({1, 0, 0});
  leaf.transform().setLocalPosition({0, 0, 2});
  // Read first, so the values are held, then change something above.
  (void)leaf.transform().localToWorldMatrix();
  (void)leaf.transform().rotation();
  // Taken after the reads, so a later difference comes from the change under test and not from the
  // first computation.
  const auto version = leaf.transform().worldVersion();
  GetParam().apply(root, middle);
  // What the leaf reports must be what the chain of local values gives now.
  glm::mat4 expected(1.f);
  // Rebuilds the world matrix from local values without using held world values. Each parent is
  // multiplied on the left, so the root ends up outermost, and following parent() picks up a
  // changed hierarchy too.
  for (const engine::Transform* t = &leaf.transform(); t; t = t->parent())
    expected = t->localMatrix() * expected;
  const glm::mat4 got = leaf.transform().localToWorldMatrix();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], expected[c][r], 1e-5f) << GetParam().what;
  expectNear(leaf.transform().position(), glm::vec3(expected[3]));
  // Column 2 is the leaf's z axis in the world. It carries the scale, with length 5 when the root
  // is scaled (4, 4, 5), so it is normalized before being compared with a direction.
  expectNear(leaf.transform().forward(), glm::normalize(glm::vec3(expected[2])));
  EXPECT_NE(leaf.transform().worldVersion(), version) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Changes, CachedWorldTest,
                         ::testing::Values(AncestorChange{"root moves",
                                                          [](auto& root, auto&) {
                                                            root.transform().setLocalPosition({5, 6, 7});
                                                          }},
                                           AncestorChange{"root turns",
                                                          [](auto& root, auto&) {
                                                            root.transform().setLocalEulerAngles({0, -90, 0});
                                                          }},
                                           AncestorChange{"root scales",
                                                          [](auto& root, auto&) {
                                                            root.transform().setLocalScale({4, 4, 5});
                                                          }},
                                           AncestorChange{"middle turns by a step",
                                                          [](auto&, auto& middle) {
                                                            middle.transform().rotateLocal({0, 30, 0});
                                                          }},
                                           AncestorChange{"middle set in world",
                                                          [](auto&, auto& middle) {
                                                            middle.transform().setPosition({-3, 1, 0});
                                                          }},
                                           AncestorChange{"middle moves to a turned parent",
                                                          [](auto& root, auto& middle) {
                                                            auto& other = root.world().createObject("other");
                                                            other.transform().setLocalEulerAngles({90, 0, 0});
                                                            // Keeping the local values is what makes the leaf
                                                            // move here: its point (1, 0, 2) under the turned
                                                            // parent comes out at (1, -2, 0).
                                                            middle.transform().setParent(&other.transform(),
                                                                                         false);
                                                          }},
                                           AncestorChange{"middle becomes a root", [](auto&, auto& middle) {
                                                            // Nothing was set on the old root in this case, so
                                                            // the leaf's matrix can come out the same as before.
                                                            // The version must still differ, because the chain
                                                            // above it changed.
                                                            middle.transform().setParent(nullptr, false);
                                                          }}));
}  // namespace

TEST_F(TransformTest, WorldValuesAreKeptWhileNothingChanges) {
  auto& root = world().createObject("root");
  auto& leaf = world().createObject("leaf", &root);
  root.transform().setLocalEulerAngles({0, 45, 0});
  leaf.transform().setLocalPosition({0, 0, 1});
  (void)leaf.transform().position();
  const auto version = leaf.transform().worldVersion();
  // Running frames and reading again must not count as a change, or code that compares versions
  // would redo its work for objects at rest.
  frames(3);
  (void)leaf.transform().localToWorldMatrix();
  EXPECT_EQ(leaf.transform().worldVersion(), version);
  leaf.transform().setLocalPosition({0, 0, 2});
  // The version is read straight after the setter, with no world value read in between, so the
  // change must already show at that point.
  EXPECT_NE(leaf.transform().worldVersion(), version);
  // The root's 45 degree yaw splits the distance of 2 evenly between x and z, about 1.414 each.
  expectNear(leaf.transform().position(), {std::sqrt(2.f), 0, std::sqrt(2.f)});
}

TEST_F(TransformTest, InnerVersionCountsWhatMovesBelowAndNothingElse) {
  // root > middle > leaf, and a second root; each change says whose inner version moves.
  struct Case {
    const char* what;
    void (*apply)(engine::Transform& root, engine::Transform& middle, engine::Transform& leaf,
                  engine::Transform& other);
    // True means the object's inner version must differ after the change. An object's own move
    // does not count for itself, so the leaf is false even when it moves.
    bool root, middle, leaf, other;
  };
  // Reparenting counts on both sides: the chain the leaf leaves and the root it joins. Writing
  // back an equal value must count nowhere.
  const Case cases[] = {
      {"the leaf moves",
       [](auto&, auto&, auto& leaf, auto&) {
         leaf.setLocalPosition({0, 0, 3});
       },
       true, true, false, false},
      {"the leaf is set in the world",
       [](auto&, auto&, auto& leaf, auto&) {
         leaf.setPosition({1, 2, 3});
       },
       true, true, false, false},
      {"the middle turns",
       [](auto&, auto& middle, auto&, auto&) {
         middle.setLocalEulerAngles({0, 30, 0});
       },
       true, false, false, false},
      {"the root scales",
       [](auto& root, auto&, auto&, auto&) {
         root.setLocalScale({2, 2, 2});
       },
       false, false, false, false},
      {"the leaf goes under the other root",
       [](auto&, auto&, auto& leaf, auto& other) { leaf.setParent(&other, false); }, true, true, false, true},
      {"a value set again",
       [](auto&, auto&, auto& leaf, auto&) { leaf.setLocalPosition(leaf.localPosition()); }, false, false,
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // New objects are made for each case, so one case's changes don't carry into the next. Names
    // repeat within the world, which is harmless because the objects are used by reference and not
    // looked up.
    auto& root = world().createObject("root");
    auto& middle = world().createObject("middle", &root);
    auto& leaf = world().createObject("leaf", &middle);
    auto& other = world().createObject("other");
    leaf.transform().setLocalPosition({0, 0, 2});
    // The order here must match the order of the flags in moved, since the loops pair them by
    // index.
    const engine::Transform* all[] = {&root.transform(), &middle.transform(), &leaf.transform(),
                                      &other.transform()};
    std::uint64_t before[4];
    for (int i = 0; i < 4; ++i) before[i] = all[i]->innerVersion();
    c.apply(root.transform(), middle.transform(), leaf.transform(), other.transform());
    const bool moved[4] = {c.root, c.middle, c.leaf, c.other};
    // Tests whether the counter differs, not by how much, so one change may advance it by several
    // steps.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(all[i]->innerVersion() != before[i], moved[i]) << all[i]->gameObject().name();
  }
}
