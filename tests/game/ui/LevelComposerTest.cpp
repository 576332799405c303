/*
 * Checks that loading a scene with a level composer prepares the walls that are direct children of
 * its level parent: tiles built, painter shown at full size, the painter's cell painted and the
 * target frame rate set to 60. The tests write a scene file, load it through the world, step a
 * frame and read the result from the wall's board. The last test shows that this work is done once
 * and not repeated in later frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/Ky_Tile_Manager.h"
#include "board/Ky_Wall_Manager.h"
#include "engine/scene/World.h"
#include "support/BoardFixture.h"
#include "ui/LevelComposer.h"
#include "ui/UiLayerComponents.h"

namespace {
using engine::GameObject;

class LevelComposerTest : public testsupport::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    registerUiLayerComponents();
    writeWall("A", {"S..", "...", ".#."});
    writeWall("B", {"...", ".S.", "..."});
  }
  // A scene laid out by hand: two walls and a decoration under the level parent, and one wall
  // a level deeper, which the composer does not reach.
  void writeScene(const std::string& composer) {
    // The composer's type name is spliced between two raw strings, so one layout serves both
    // types; a second call writes to the same path.
    writeContent("Scenes/Composed.json", R"({"objects": [
        {"name": "Level", "children": [
          {"name": "WallA", "template": "Walls/Test/A"},
          {"name": "Decor", "position": [3, 0, 0]},
          {"name": "WallB", "template": "Walls/Test/B", "position": [5, 0, 0]},
          {"name": "Group", "children": [{"name": "Deep", "template": "Walls/Test/B"}]}]},
        {"name": "Composer", "components": [{"type": ")" +
                                             composer + R"(", "levelParent": {"ref": "Level"}}]}]})");
  }
  // Null stands both for a path that is not found and for an object without a wall.
  Ky_Wall_Manager* wall(const std::string& path) {
    GameObject* o = world().find(path);
    return o ? o->getComponent<Ky_Wall_Manager>() : nullptr;
  }
};

TEST_F(LevelComposerTest, PreparesEveryWallDirectlyUnderTheLevelParentAndShowsItsPainter) {
  for (const char* type : {"KYManagerComposer", "KyManagerComp"}) {
    writeScene(type);
    // Reset in each round, or the 60 left by the first composer would pass for the second one's.
    eng().time().targetFrameRate = -1;
    ASSERT_TRUE(world().loadSceneNow("Composed")) << type;
    frames(1);
    EXPECT_EQ(eng().time().targetFrameRate, 60) << type;
    for (const char* path : {"Level/WallA", "Level/WallB"}) {
      Ky_Wall_Manager* w = wall(path);
      ASSERT_NE(w, nullptr) << path;
      ASSERT_TRUE(w->board && w->board->painter) << type << " " << path;
      GameObject& painter = w->board->painter->gameObject();
      EXPECT_TRUE(painter.activeSelf()) << path;
      EXPECT_EQ(painter.transform().localScale(), glm::vec3(1.f)) << "shown without animation";
      const Ky_Tile_Manager* startTile =
          w->board->GetTile(w->board->painter->x_pos, w->board->painter->z_pos);
      ASSERT_NE(startTile, nullptr);
      EXPECT_TRUE(startTile->isPainted) << "the painter's cell is painted as it shows";
      EXPECT_FALSE(w->board->tiles.empty());
    }
    // This wall uses the same template as WallB, so its empty tile list and missing painter come
    // from the composer passing it by, not from a different layout.
    Ky_Wall_Manager* deep = wall("Level/Group/Deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_TRUE(deep->board->tiles.empty()) << "only direct children are walls of the level";
    EXPECT_FALSE(deep->board->painter);
    EXPECT_NE(world().find("Level/Decor"), nullptr) << "a child without a wall is skipped";
  }
}

TEST_F(LevelComposerTest, NothingHappensAfterCreation) {
  writeScene("KYManagerComposer");
  ASSERT_TRUE(world().loadSceneNow("Composed"));
  frames(1);
  Ky_Wall_Manager* a = wall("Level/WallA");
  ASSERT_TRUE(a && a->board && a->board->painter);
  const std::size_t tiles = a->board->tiles.size();
  // Hidden by hand, so that a composer still working in later frames would give itself away by
  // showing it again.
  a->board->painter->gameObject().setActive(false);
  frames(3);
  EXPECT_FALSE(a->board->painter->gameObject().activeSelf()) << "the painter is shown once, at creation";
  EXPECT_EQ(a->board->tiles.size(), tiles);
}

}  // namespace
