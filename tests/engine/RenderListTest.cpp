/*
 * Builds small scenes in a running engine, lets whole frames pass and then compares the render
 * list with the scene. A change to a component or transform reaches the list in the next frame's
 * gather, which shows what it did through the items, their changed flags and versions, the removed
 * keys and the count of meshes looked at. Those marks describe the latest gather alone, so a test
 * checks them before it runs another frame. Several tests guard the bookkeeping that lets a
 * resting scene go without mesh reads, where a missed notice would leave a stale item.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/render/RenderComponents.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Registry.h"
#include "support/EngineFixture.h"

namespace {
using engine::MeshRenderer;
using engine::RenderItem;

// Rotations go through sine and cosine, so a result such as 0 comes out only nearly exact; 1e-4
// allows for that.
void expectNear(const glm::vec3& got, const glm::vec3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}
// glm stores matrices by column, and the fourth column holds the translation.
glm::vec3 translation(const glm::mat4& m) { return glm::vec3(m[3]); }

class RenderListTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Has to be in place before content names a type such as MeshRenderer; the test that replaces
    // the engine calls it again for the new one.
    engine::registerRenderComponents();
  }
  // Asked of the engine on each call, so the helper still works after a test has replaced the
  // engine.
  engine::RenderList& list() { return eng().service<engine::RenderList>(); }
  MeshRenderer& mesh(const std::string& name, engine::GameObject* parent = nullptr) {
    return world().createObject(name, parent).addComponent<MeshRenderer>();
  }
  // Gives null for an object that is not drawn. The lookup is by object, so the test with two
  // renderers on one object goes by keys instead. Fetch the pointer again after a frame, as a
  // gather may move the items.
  const RenderItem* item(const MeshRenderer& r) { return list().findObject(r.gameObject().id()); }
  // Ids come out in list order, which is ascending render key, so expected lists name the objects
  // in the order in which they were made.
  std::vector<unsigned long long> changedObjects() {
    std::vector<unsigned long long> out;
    for (const auto& it : list().items())
      if (it.changed) out.push_back(it.objectId);
    return out;
  }
};

TEST_F(RenderListTest, WorldMatricesFollowTheHierarchy) {
  auto& root = world().createObject("root");
  auto& pivot = world().createObject("pivot", &root);
  auto& tile = mesh("tile", &pivot);
  // Worked through: the tile sits at (0, 0, 1) in the pivot, the yaw turns that to (-1, 0, 0), and
  // the root adds (1, 0, 0), giving the origin. With the root at (5, 3, 0) the same sum gives (4,
  // 3, 0).
  root.transform().setLocalPosition({1, 0, 0});
  pivot.transform().setLocalEulerAngles({0, -90, 0});
  tile.transform().setLocalPosition({0, 0, 1});
  tile.transform().setLocalScale({2, 2, 2});
  frames(1);
  const RenderItem* it = item(tile);
  ASSERT_NE(it, nullptr);
  // A yaw of -90 turns +z toward -x.
  expectNear(translation(it->world), {0, 0, 0}, "position under the yawed pivot");
  // A w of 0 makes this a direction, which ignores translation but keeps the scale, hence the
  // length of 2.
  expectNear(glm::vec3(it->world * glm::vec4(0, 0, 1, 0)), {-2, 0, 0}, "forward axis, scaled");
  EXPECT_EQ(it->world, tile.transform().localToWorldMatrix());

  root.transform().setLocalPosition({5, 3, 0});
  frames(1);
  it = item(tile);
  ASSERT_NE(it, nullptr);
  expectNear(translation(it->world), {4, 3, 0}, "after the root moved");
  EXPECT_TRUE(it->changed);
}

TEST_F(RenderListTest, OnlyActiveEnabledRenderersAreListed) {
  auto& parent = world().createObject("parent");
  auto& shown = mesh("shown");
  auto& inactive = mesh("inactive");
  auto& underInactive = mesh("underInactive", &parent);
  auto& disabled = mesh("disabled");
  auto& destroyed = mesh("destroyed");
  auto& reparented = mesh("reparented");
  inactive.gameObject().setActive(false);
  parent.setActive(false);
  disabled.setEnabled(false);
  // Moved under an inactive parent without any activation call in between.
  reparented.transform().setParent(&parent.transform());
  // Destroyed objects go at the end of the frame; the list gathered in it leaves them out already.
  struct Killer : engine::Component {
    engine::GameObject* victim = nullptr;
    void update() override {
      if (victim) gameObject().world().destroy(*victim);
      // The object is gone by the next frame, so the pointer must not be used again.
      victim = nullptr;
    }
  };
  world().createObject("killer").addComponent<Killer>().victim = &destroyed.gameObject();
  frames(1);
  ASSERT_EQ(list().items().size(), 1u);
  EXPECT_EQ(list().items()[0].objectId, shown.gameObject().id());

  // Coming back puts them in again, as new items.
  parent.setActive(true);
  disabled.setEnabled(true);
  frames(1);
  // These are shown and the three that came back; inactive is still off and destroyed is gone.
  EXPECT_EQ(list().items().size(), 4u);
  for (const MeshRenderer* r : {&underInactive, &disabled, &reparented}) {
    const RenderItem* it = item(*r);
    ASSERT_NE(it, nullptr) << r->gameObject().name();
    EXPECT_TRUE(it->changed);
    EXPECT_EQ(it->version, 1u);
  }
  EXPECT_FALSE(item(shown)->changed);
}

TEST_F(RenderListTest, MaterialComesFromTheTemplateFields) {
  writeContent("Tiles/Tile.json", R"({
    "name": "Tile",
    "position": [2, 0, 3],
    "components": [{"type": "MeshRenderer", "mesh": "roundedBox", "color": [0.5, 0.25, 1],
                    "texture": "paint", "textureOffset": [0.25, 0.5], "castShadows": false}],
    "children": [
      {"name": "Flat", "components": [{"type": "MeshRenderer", "mesh": "quad", "color": [0, 1, 0, 0.5],
                                       "textureScale": [2, 4], "gloss": 0.75}]},
      {"name": "Hidden", "components": [{"type": "MeshRenderer", "enabled": false}]}
    ]
  })");
  auto* tile = world().instantiate("Tiles/Tile");
  ASSERT_NE(tile, nullptr);
  frames(1);
  // The third renderer, Hidden, is disabled in the template, so two items remain.
  ASSERT_EQ(list().items().size(), 2u);
  const RenderItem& box = list().items()[0];
  EXPECT_EQ(box.objectId, tile->id());
  EXPECT_EQ(box.mesh, "roundedBox");
  // A colour given as three numbers gets an alpha of 1.
  EXPECT_EQ(box.material.color, glm::vec4(0.5f, 0.25f, 1.f, 1.f));
  EXPECT_EQ(box.material.texture, "paint");
  EXPECT_EQ(box.material.textureOffset, glm::vec2(0.25f, 0.5f));
  EXPECT_EQ(box.material.textureScale, glm::vec2(1.f, 1.f));
  EXPECT_FALSE(box.castShadows);
  expectNear(translation(box.world), {2, 0, 3}, "template position");
  const RenderItem& flat = list().items()[1];
  EXPECT_EQ(flat.objectId, tile->transform().find("Flat")->gameObject().id());
  EXPECT_EQ(flat.mesh, "quad");
  EXPECT_EQ(flat.material.color, glm::vec4(0.f, 1.f, 0.f, 0.5f));
  EXPECT_EQ(flat.material.texture, "");
  // Fields the template leaves out keep their defaults: offset 0, scale 1, gloss 0 and shadows
  // cast.
  EXPECT_EQ(flat.material.textureOffset, glm::vec2(0.f));
  EXPECT_EQ(flat.material.textureScale, glm::vec2(2.f, 4.f));
  EXPECT_FLOAT_EQ(flat.material.gloss, 0.75f);
  EXPECT_FLOAT_EQ(box.material.gloss, 0.f);
  EXPECT_TRUE(flat.castShadows);
}

TEST_F(RenderListTest, ChangedOnlyWhereSomethingChanged) {
  auto& board = world().createObject("board");
  auto& a = mesh("a", &board);
  auto& b = mesh("b", &board);
  auto& c = mesh("c", &board);
  auto& loose = mesh("loose");
  frames(1);
  EXPECT_EQ(list().changedCount(), 4u);  // everything is new
  frames(1);
  EXPECT_EQ(changedObjects(), std::vector<unsigned long long>{});
  EXPECT_EQ(list().changedCount(), 0u);

  // Each entry changes one property of b to a value it does not have yet. The changes pile up on
  // the same renderer, so two entries must not set the same value.
  const struct {
    const char* what;
    void (*change)(MeshRenderer&);
  } changes[] = {
      {"colour",
       [](MeshRenderer& r) {
         r.setColor({1, 0, 0, 1});
       }},
      {"texture", [](MeshRenderer& r) { r.setTexture("stripes"); }},
      {"texture offset",
       [](MeshRenderer& r) {
         r.setTextureOffset({0.5f, 0});
       }},
      {"texture scale",
       [](MeshRenderer& r) {
         r.setTextureScale({1, 2});
       }},
      {"gloss", [](MeshRenderer& r) { r.setGloss(1.f); }},
      {"mesh", [](MeshRenderer& r) { r.setMesh("sphere"); }},
      {"shadows", [](MeshRenderer& r) { r.setCastShadows(false); }},
      {"position",
       [](MeshRenderer& r) {
         r.transform().setLocalPosition({0, 1, 0});
       }},
      {"rotation",
       [](MeshRenderer& r) {
         r.transform().setLocalEulerAngles({0, 0, 90});
       }},
      {"scale",
       [](MeshRenderer& r) {
         r.transform().setLocalScale({1, 3, 1});
       }},
  };
  // A new item starts at version 1 and gains one with each gather that finds it changed, so b
  // reaches 11 after the ten entries while a stays at 1.
  std::uint32_t version = 1;
  for (const auto& ch : changes) {
    SCOPED_TRACE(ch.what);
    ch.change(b);
    frames(1);
    ++version;
    EXPECT_EQ(changedObjects(), std::vector<unsigned long long>{b.gameObject().id()});
    EXPECT_EQ(item(b)->version, version);
    EXPECT_EQ(item(a)->version, 1u);
    frames(1);
    EXPECT_EQ(list().changedCount(), 0u) << "a change shows in one gather only";
  }

  // Setting a value to what it already was is no change.
  const glm::vec4 sameColor = b.material().color;
  b.setColor(sameColor);
  b.transform().setLocalPosition(b.transform().localPosition());
  frames(1);
  EXPECT_EQ(list().changedCount(), 0u);

  // Moving the parent moves every tile under it, and nothing else.
  board.transform().setLocalPosition({0, 0, 7});
  frames(1);
  EXPECT_EQ(changedObjects(),
            (std::vector<unsigned long long>{a.gameObject().id(), b.gameObject().id(), c.gameObject().id()}));
  EXPECT_FALSE(item(loose)->changed);
}

TEST_F(RenderListTest, AGatherLooksOnlyAtTheMeshThatChanged) {
  // Each case changes one tile of a hundred; the gather sees that one and reads no other.
  auto& hidden = world().createObject("hidden");
  hidden.setActive(false);
  // The setter that is looked up by field name, fetched here to show that a change made this way
  // is noticed as well.
  const auto* setColor = engine::ComponentRegistry::instance().find("MeshRenderer")->field("color");
  ASSERT_NE(setColor, nullptr);
  const struct {
    const char* what;
    std::function<void(MeshRenderer&)> change;
    bool stays;  // still drawn afterwards
  } cases[] = {
      {"colour",
       [](MeshRenderer& r) {
         r.setColor({1, 0, 0, 1});
       },
       true},
      {"whole material",
       [](MeshRenderer& r) {
         r.setMaterial({{0, 1, 0, 1}, "dots", {0.5f, 0}, {2, 2}});
       },
       true},
      {"texture offset",
       [](MeshRenderer& r) {
         r.setTextureOffset({0, 0.25f});
       },
       true},
      {"mesh", [](MeshRenderer& r) { r.setMesh("cylinder"); }, true},
      {"shadows", [](MeshRenderer& r) { r.setCastShadows(false); }, true},
      {"colour set as content does",
       [&](MeshRenderer& r) {
         engine::FieldContext ctx;
         (*setColor)(r, nlohmann::json::array({0, 0, 1}), ctx);
       },
       true},
      {"moved",
       [](MeshRenderer& r) {
         r.transform().setLocalPosition({0, 2, 0});
       },
       true},
      {"disabled", [](MeshRenderer& r) { r.setEnabled(false); }, false},
      {"deactivated", [](MeshRenderer& r) { r.gameObject().setActive(false); }, false},
      {"object destroyed", [&](MeshRenderer& r) { world().destroy(r.gameObject()); }, false},
      {"renderer destroyed", [&](MeshRenderer& r) { world().destroy(r); }, false},
      {"changed, then destroyed",
       [&](MeshRenderer& r) {
         r.setColor({1, 1, 0, 1});
         world().destroy(r.gameObject());
       },
       false},
      {"moved under an inactive parent",
       [&](MeshRenderer& r) { r.transform().setParent(&hidden.transform()); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& board = world().createObject("board");
    std::vector<MeshRenderer*> tiles;
    for (int i = 0; i < 100; ++i) tiles.push_back(&mesh("tile", &board));
    // The first frame lists the new tiles; the second has nothing left to do, which the next check
    // relies on.
    frames(2);
    EXPECT_EQ(list().lookedAtCount(), 0u) << "a frame at rest reads no mesh";
    // Boards of earlier cases stay in the world, so the count grows from case to case and only the
    // difference of one can be checked.
    const std::size_t drawnBefore = list().items().size();
    MeshRenderer& target = *tiles[42];
    // Key and id are copied before the change, because some cases destroy the renderer and target
    // must not be touched afterwards.
    const auto key = target.renderKey();
    const auto id = target.gameObject().id();
    c.change(target);
    frames(1);
    // One look even where two things happened to the same mesh, as in the case that changes and
    // then destroys it.
    EXPECT_EQ(list().lookedAtCount(), 1u);
    if (c.stays) {
      EXPECT_EQ(changedObjects(), std::vector<unsigned long long>{id});
      const RenderItem* it = list().findObject(id);
      ASSERT_NE(it, nullptr);
      EXPECT_EQ(it->version, 2u);
      EXPECT_EQ(it->mesh, target.mesh());
      EXPECT_EQ(it->material, target.material());
      EXPECT_EQ(it->castShadows, target.castShadows());
      EXPECT_EQ(it->world, target.transform().localToWorldMatrix());
      EXPECT_TRUE(list().removed().empty());
    } else {
      EXPECT_EQ(list().findObject(id), nullptr);
      EXPECT_EQ(list().items().size(), drawnBefore - 1);
      EXPECT_EQ(list().removed(), std::vector<std::uint64_t>{key});
      EXPECT_EQ(list().changedCount(), 0u);
    }
    // Taking one item out of the middle has to keep the order by key.
    EXPECT_TRUE(std::is_sorted(list().items().begin(), list().items().end(),
                               [](const RenderItem& a, const RenderItem& b) { return a.key < b.key; }));
    // One more frame at rest: the notice of the change must be used up, or the mesh would be read
    // again in later frames.
    frames(1);
    EXPECT_EQ(list().lookedAtCount(), 0u);
    EXPECT_EQ(list().changedCount(), 0u);
    EXPECT_TRUE(list().removed().empty());
  }
}

TEST_F(RenderListTest, ShownAgainAfterMovingWhileHidden) {
  // A mesh that moved while it was not drawn comes back where its transform is now.
  auto& house = world().createObject("house");
  auto& wall = world().createObject("wall", &house);
  auto& tile = mesh("tile", &wall);
  auto& other = mesh("other");
  tile.transform().setLocalPosition({1, 0, 0});
  tile.setMesh("sphere");
  tile.setColor({0.2f, 0.4f, 0.6f, 1.f});
  frames(1);
  // Everything it shows, read again though only the transform changed meanwhile.
  const auto seen = [&](const MeshRenderer& r) {
    const RenderItem* it = item(r);
    // The null test comes first, so a tile missing from the list gives false and not a crash.
    return it && it->world == r.transform().localToWorldMatrix() && it->mesh == r.mesh() &&
           it->material == r.material() && it->castShadows == r.castShadows();
  };
  const struct {
    const char* what;
    std::function<void()> hide, show;
  } cases[] = {
      {"parent inactive", [&] { wall.setActive(false); }, [&] { wall.setActive(true); }},
      {"renderer disabled", [&] { tile.setEnabled(false); }, [&] { tile.setEnabled(true); }},
      {"object inactive", [&] { tile.gameObject().setActive(false); },
       [&] { tile.gameObject().setActive(true); }},
  };
  // Carried on through all three cases, so each ends in a pose the list has not shown: the yaw
  // comes to 90, 180 and 270, and the wall's height to 3, 6 and 9.
  float yaw = 0.f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.hide();
    frames(1);
    EXPECT_EQ(item(tile), nullptr);
    // Several moves of an ancestor, with gathers in between that do not draw the tile.
    for (int i = 0; i < 3; ++i) {
      house.transform().setLocalEulerAngles({0, yaw += 30.f, 0});
      frames(1);
    }
    wall.transform().setLocalPosition({0, yaw / 30.f, 0});
    // This gather may use up the notice of the move while the tile is hidden, so showing it must
    // by itself bring the transform up to date.
    frames(1);
    c.show();
    frames(1);
    EXPECT_TRUE(seen(tile));
    EXPECT_TRUE(seen(other));
    // A move after the return shows that the tile is followed again, and not just read once when
    // it came back.
    house.transform().setLocalPosition({0, 0, yaw});
    frames(1);
    EXPECT_TRUE(seen(tile)) << "still followed after coming back";
  }
}

TEST_F(RenderListTest, ReparentedMeshesFollowTheirNewParentOnly) {
  auto& pivot = world().createObject("pivot");
  auto& still = world().createObject("still");
  auto& tile = mesh("tile", &still);
  auto& neighbour = mesh("neighbour", &still);
  frames(1);
  tile.transform().setParent(&pivot.transform());
  // Takes in the change of parent, so that the next frame shows the effect of the pivot alone.
  frames(1);
  pivot.transform().setLocalEulerAngles({0, 45, 0});
  frames(1);
  EXPECT_EQ(changedObjects(), std::vector<unsigned long long>{tile.gameObject().id()});
  EXPECT_EQ(item(tile)->world, tile.transform().localToWorldMatrix());

  // Taken out again, keeping its place in the world: the pivot no longer carries it.
  tile.transform().setParent(nullptr, true);
  frames(1);
  pivot.transform().setLocalEulerAngles({0, 90, 0});
  frames(1);
  // Zero looks, not just zero changes: the turning pivot must no longer lead the gather to the
  // tile.
  EXPECT_EQ(list().lookedAtCount(), 0u);
  EXPECT_EQ(list().changedCount(), 0u);
  still.transform().setLocalPosition({0, 3, 0});
  frames(1);
  // The tile left this parent earlier, so only the neighbour moves with it.
  EXPECT_EQ(changedObjects(), std::vector<unsigned long long>{neighbour.gameObject().id()});
}

TEST_F(RenderListTest, TwoRenderersOnOneObjectBothFollowIt) {
  auto& o = world().createObject("double");
  auto& first = o.addComponent<MeshRenderer>();
  auto& second = o.addComponent<MeshRenderer>();
  second.setMesh("quad");
  frames(1);
  o.transform().setLocalPosition({0, 1, 0});
  frames(1);
  // Both renderers share one transform, so a single move has to reach two items.
  EXPECT_EQ(list().changedCount(), 2u);
  // One of them goes: the other still hears of every move.
  world().destroy(first);
  frames(1);
  ASSERT_EQ(list().items().size(), 1u);
  o.transform().setLocalPosition({0, 2, 0});
  frames(1);
  EXPECT_EQ(list().changedCount(), 1u);
  // The object id is the same for both renderers; only the key tells which one stayed.
  EXPECT_EQ(list().items()[0].key, second.renderKey());
  EXPECT_EQ(list().items()[0].world, o.transform().localToWorldMatrix());
}

TEST_F(RenderListTest, RemovedKeysNameWhatLeftTheList) {
  auto& a = mesh("a");
  auto& b = mesh("b");
  auto& c = mesh("c");
  frames(1);
  EXPECT_TRUE(list().removed().empty());
  const auto keyA = a.renderKey(), keyC = c.renderKey();
  EXPECT_NE(keyA, b.renderKey());
  a.gameObject().setActive(false);
  world().destroy(c.gameObject());
  frames(1);
  // Leaving by deactivation and by destruction is reported alike, with the keys in the order the
  // renderers were made.
  EXPECT_EQ(list().removed(), (std::vector<std::uint64_t>{keyA, keyC}));
  ASSERT_EQ(list().items().size(), 1u);
  EXPECT_EQ(list().items()[0].key, b.renderKey());
  EXPECT_FALSE(list().items()[0].changed);
  // removed() covers one gather, so a reader that skips a frame would miss the keys.
  frames(1);
  EXPECT_TRUE(list().removed().empty());
  // The destroyed renderer is gone from the rosters too: later gathers never touch it.
  frames(3);
  EXPECT_EQ(list().items().size(), 1u);
}

TEST_F(RenderListTest, SteadyFramesDoNotGrowTheBuffers) {
  for (int i = 0; i < 50; ++i)
    mesh("tile" + std::to_string(i)).setTexture("a-long-texture-name-beyond-small-strings");
  // Two frames let the buffers reach their working size before it is recorded.
  frames(2);
  const auto capacity = list().items().capacity();
  const auto size = list().items().size();
  for (int i = 0; i < 20; ++i) {
    frames(1);
    EXPECT_EQ(list().items().capacity(), capacity);
  }
  EXPECT_EQ(list().items().size(), size);
  // Shows that the list was gathered in the latest frame, so the steady capacity does not come
  // from gathers that were skipped.
  EXPECT_EQ(list().gatheredFrame(), eng().time().frameCount);
}

TEST_F(RenderListTest, CamerasCarryTheirFrameAndLens) {
  // A pivot yawed by -90 carries a camera at local (0, y, -41) to world x = +41, looking along -x.
  auto& pivot = world().createObject("pivot");
  auto& camObject = world().createObject("camera", &pivot);
  camObject.transform().setLocalPosition({0, 6, -41});
  pivot.transform().setLocalEulerAngles({0, -90, 0});
  auto& cam = camObject.addComponent<engine::Camera>();
  cam.fieldOfView = 40.f;
  cam.lensShift = {0.25f, -0.5f};
  cam.nearClip = 1.f;
  cam.farClip = 200.f;
  cam.depth = 1.f;
  // Made after the other camera but listed before it, as its depth of -1 is below 1.
  auto& overlay = world().createObject("overlay").addComponent<engine::Camera>();
  overlay.depth = -1.f;
  auto& off = world().createObject("off").addComponent<engine::Camera>();
  off.setEnabled(false);
  frames(1);
  ASSERT_EQ(list().cameras().size(), 2u);
  EXPECT_EQ(list().cameras()[0].objectId, overlay.gameObject().id());  // ascending depth
  const auto& c = list().cameras()[1];
  EXPECT_EQ(c.objectId, camObject.id());
  expectNear(c.position, {41, 6, 0}, "camera position");
  expectNear(c.forward, {-1, 0, 0}, "camera forward");
  // View space puts the camera at the origin and what lies ahead on positive z: the point (0, 6,
  // 0) is 41 in front of (41, 6, 0).
  expectNear(glm::vec3(c.view * glm::vec4(c.position, 1)), {0, 0, 0}, "view of its own position");
  expectNear(glm::vec3(c.view * glm::vec4(0, 6, 0, 1)), {0, 0, 41}, "the house straight ahead");
  EXPECT_FLOAT_EQ(c.fieldOfView, 40.f);
  EXPECT_EQ(c.lensShift, glm::vec2(0.25f, -0.5f));
  EXPECT_FLOAT_EQ(c.nearClip, 1.f);
  EXPECT_FLOAT_EQ(c.farClip, 200.f);
  // Width over height, here 0.5625 for an upright screen of 1080 by 1920.
  EXPECT_FLOAT_EQ(c.aspect, 1080.f / 1920.f);
  EXPECT_EQ(list().cameras()[0].fieldOfView, 60.f);
  EXPECT_EQ(list().cameras()[0].lensShift, glm::vec2(0.f));
}

TEST_F(RenderListTest, CameraLightAndEmitterFieldsFromContent) {
  writeContent("Scenes/Stage.json", R"({"objects": [
    {"name": "Camera", "rotation": [10, 0, 0], "components": [{"type": "Camera", "fieldOfView": 35,
      "nearClip": 0.5, "farClip": 90, "clearColor": [0.9, 0.8, 0.7], "depth": 2}]},
    {"name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "Light", "color": [1, 0.9, 0.8],
      "intensity": 1.5, "ambientColor": [0.3, 0.3, 0.4]}]},
    {"name": "Paint", "position": [1, 2, 3], "components": [{"type": "ParticleEmitter",
      "startColor": [0.2, 0.4, 0.6, 1], "rate": 0, "emitting": false}]}
  ]})");
  ASSERT_TRUE(world().loadSceneNow("Stage"));
  frames(1);
  ASSERT_EQ(list().cameras().size(), 1u);
  const auto& cam = list().cameras()[0];
  EXPECT_FLOAT_EQ(cam.fieldOfView, 35.f);
  EXPECT_FLOAT_EQ(cam.nearClip, 0.5f);
  EXPECT_FLOAT_EQ(cam.farClip, 90.f);
  EXPECT_EQ(cam.clearColor, glm::vec4(0.9f, 0.8f, 0.7f, 1.f));
  EXPECT_FLOAT_EQ(cam.depth, 2.f);
  ASSERT_EQ(list().lights().size(), 1u);
  const auto& sun = list().lights()[0];
  // Without rotation a light points along +z; pitching by 90 turns that to -y.
  expectNear(sun.direction, {0, -1, 0}, "a light pitched down 90 shines down");
  EXPECT_EQ(sun.color, glm::vec4(1.f, 0.9f, 0.8f, 1.f));
  EXPECT_FLOAT_EQ(sun.intensity, 1.5f);
  EXPECT_EQ(sun.ambientColor, glm::vec4(0.3f, 0.3f, 0.4f, 1.f));
  ASSERT_EQ(list().emitters().size(), 1u);
  const auto& paint = list().emitters()[0];
  EXPECT_EQ(paint.startColor, glm::vec4(0.2f, 0.4f, 0.6f, 1.f));
  EXPECT_FALSE(paint.emitting);
  expectNear(paint.position, {1, 2, 3}, "emitter position");
}

TEST_F(RenderListTest, EmitterCountsWhatItSendsOut) {
  auto& e = world().createObject("paint").addComponent<engine::ParticleEmitter>();
  e.rate = 30.f;
  frames(60);  // one second
  // 60 frames make one second at this fixture's step, and a rate of 30 over that gives 30.
  EXPECT_EQ(e.emittedCount(), 30);
  e.stop();
  EXPECT_FALSE(e.isEmitting());
  frames(60);
  EXPECT_EQ(e.emittedCount(), 30);
  e.emit(5);  // a burst works while stopped
  EXPECT_EQ(e.emittedCount(), 35);
  e.startColor = {1, 0, 0, 1};
  frames(1);
  ASSERT_EQ(list().emitters().size(), 1u);
  // The list carries the running total, bursts included, so a reader can find what is new by
  // comparing with the total it saw last.
  EXPECT_EQ(list().emitters()[0].emitted, 35);
  EXPECT_EQ(list().emitters()[0].startColor, glm::vec4(1, 0, 0, 1));
  // Inactive: no bursts, no steady stream, not in the list.
  e.play();
  e.gameObject().setActive(false);
  e.emit(5);
  frames(60);
  EXPECT_EQ(e.emittedCount(), 35);
  // play() was called above, yet an inactive object does not count as emitting.
  EXPECT_FALSE(e.isEmitting());
  EXPECT_TRUE(list().emitters().empty());
  e.gameObject().setActive(true);
  frames(30);
  // Emission goes on without another play(): half a second at 30 adds 15 to 35. The second spent
  // inactive is not made up for.
  EXPECT_EQ(e.emittedCount(), 50);
  // Content can call it too.
  const auto* emit = engine::ComponentRegistry::instance().findMethod("ParticleEmitter.emit");
  ASSERT_NE(emit, nullptr);
  (*emit)(e, 4);
  EXPECT_EQ(e.emittedCount(), 54);
}

TEST_F(RenderListTest, EachEngineHasItsOwnList) {
  // Renderers torn down with their engine leave its list; the next engine starts empty.
  auto& r = mesh("early");
  EXPECT_NE(r.renderKey(), 0u);
  frames(1);
  EXPECT_EQ(list().items().size(), 1u);
  // Destroys the renderer along with its engine, so r must not be used from here on.
  engine_.reset();
  makeEngine();
  engine::registerRenderComponents();
  mesh("later");
  frames(1);
  // Two items would mean that the first renderer outlived its engine in the list.
  EXPECT_EQ(list().items().size(), 1u);
}

}  // namespace
