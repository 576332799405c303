// A finished level played again from the map of the levels, in the real gameplay scene on the
// real content: its house as it was played, its stars raised when better, the saved progress
// left exactly as it was.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/KyLevelMap.h"
#include "game/PlayAgain.h"
#include "kit/KyKit.h"
#include "level/HouseSelection.h"
#include "level/StarsStore.h"
#include "support/GameplayFixture.h"
#include "ui/Ky_GamePlay.h"

namespace {

class ReplayTest : public testsupport::KitGameplayTest {
 protected:
  KyGameManager* controller() { return eng().world().findObjectOfType<KyGameManager>(); }
  // The progress keys of prefs.json as they are on disk.
  nlohmann::json progressOnDisk() {
    std::string bytes;
    EXPECT_TRUE(engine::readWholeFile(dataDir_ / "prefs.json", bytes));
    const auto all = nlohmann::json::parse(bytes, nullptr, false);
    nlohmann::json keys = nlohmann::json::object();
    for (const char* k : {"level", "wall_1", "wall_2", "wall_3", "wall_4", "previous_wall_1",
                          "previous_wall_2", "previous_wall_3", "previous_wall_4"})
      keys[k] = all.is_object() && all.contains(k) ? all[k].dump() : "absent";
    return keys;
  }
  int playByTips(KyGameManager& gm) {
    int swipes = 0;
    for (int guard = 0; guard < 400 && !gm.levelCompleted; ++guard) {
      for (int i = 0; i < 240 && !gm.levelCompleted && !(gm.currentWall && gm.currentWall->canPaint); ++i)
        frames(1);
      if (gm.levelCompleted) break;
      EXPECT_TRUE(gm.showMoveTip());
      gm.currentWall->board->MovePainter(static_cast<KyBoderManager::MOVE_SIDE>(*gm.tipShown));
      for (int i = 0; i < 120 && gm.currentWall->board->painterIsMovingNow; ++i) frames(1);
      frames(2);
      ++swipes;
    }
    return swipes;
  }
};

TEST_F(ReplayTest, AFinishedLevelPlayedAgainWithFewerSwipesRaisesItsStarsAndLeavesProgressAlone) {
  launch(14);
  // A drawn house in progress for level 14, and a finished drawn level 12 kept with its house.
  const std::vector<std::string> house12 = level::replayHouseWalls(12);
  ASSERT_EQ(house12.size(), 4u);
  auto& prefs = eng().prefs();
  const std::vector<std::string> house14 = level::replayHouseWalls(14);
  for (int k = 0; k < 4; ++k) {
    prefs.setString("wall_" + std::to_string(k + 1), house14[static_cast<std::size_t>(k)]);
    prefs.setString("previous_wall_" + std::to_string(k + 1), house14[static_cast<std::size_t>(k)]);
  }
  auto& stars = eng().service<level::StarsStore>();
  stars.recordPlay(12, 1, 99, house12);
  frames(2);
  const nlohmann::json before = progressOnDisk();
  ASSERT_EQ(before["level"], "14");

  std::string why;
  EXPECT_FALSE(game::startReplay(eng(), 14, why)) << "the level in progress is not a replay";
  EXPECT_FALSE(game::startReplay(eng(), 15, why));
  ASSERT_TRUE(game::startReplay(eng(), 12, why)) << why;
  frames(2);
  KyGameManager* gm = controller();
  ASSERT_NE(gm, nullptr);
  EXPECT_TRUE(gm->replay);
  EXPECT_EQ(gm->level, 12);
  EXPECT_TRUE(gm->levelStarted) << "a replay starts at once";
  EXPECT_EQ(gm->housePaths, house12) << "the house the level was played with";
  // Labelled and painted as level 12, not as the level in progress.
  auto label = [&] { return eng().world().findObjectOfType<Ky_GamePlay>(true)->levelLabel->text; };
  EXPECT_EQ(label(), "LEVEL 12");
  EXPECT_EQ(Var::getEnviromentColor(), Var::levelColorSequence()[0]);
  const int par = *gm->score.levelPar();
  EXPECT_EQ(playByTips(*gm), par);
  ASSERT_TRUE(gm->levelCompleted);
  frames(2);
  EXPECT_EQ(stars.best(12), 3) << "fewer swipes, more stars";
  EXPECT_EQ(stars.played(12)->swipes, par);
  EXPECT_EQ(stars.played(12)->walls, house12);
  EXPECT_EQ(Var::interstitial_show_count, 0) << "no interstitial is asked for";
  EXPECT_EQ(progressOnDisk(), before) << "level, wall_1..4, previous_wall_1..4 as they were";

  // NEXT leads back to the map, which opens on its own.
  gm->didSelectLevelCompletedNext();
  seconds(4);
  gm = controller();
  ASSERT_NE(gm, nullptr);
  EXPECT_FALSE(gm->replay);
  EXPECT_EQ(gm->level, 14) << "the level in progress is played again from the menu";
  EXPECT_EQ(gm->housePaths, house14);
  EXPECT_EQ(Var::getEnviromentColor(), Var::levelColorSequence()[2]);
  auto* map = eng().world().findObjectOfType<KyLevelMap>(true);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->isOpen());
  EXPECT_EQ(progressOnDisk(), before);
}

TEST_F(ReplayTest, TheMapListsFinishedLevelsWithStarsAndMarksTheCurrentOne) {
  launch(30);
  auto& stars = eng().service<level::StarsStore>();
  stars.recordPlay(3, 2, 9, level::replayHouseWalls(3));
  const auto entries = game::levelMap(eng());
  ASSERT_EQ(entries.size(), 30u);
  EXPECT_EQ(entries[2].stars, 2);
  EXPECT_EQ(entries[2].bestSwipes, 9);
  EXPECT_TRUE(entries[2].par) << "a fixed house's par is known";
  EXPECT_TRUE(entries.back().current);
  EXPECT_EQ(entries.back().level, 30);
  EXPECT_FALSE(entries.front().current);

  auto* map = eng().world().findObjectOfType<KyLevelMap>(true);
  ASSERT_NE(map, nullptr);
  map->open();
  frames(1);
  ASSERT_EQ(map->tiles.size(), 20u);
  // Open on the current level's row, at the end of the list: levels 13 to 30 shown.
  EXPECT_EQ(map->levelAt(0), map->firstRow() * 4 + 1);
  bool currentShown = false;
  for (int t = 0; t < 20; ++t) currentShown = currentShown || map->levelAt(t) == 30;
  EXPECT_TRUE(currentShown);
  const int first = map->firstRow();
  // The wheel, away from the player, shows earlier levels; Page Down goes back.
  eng().pendingInput().scroll = 1.f;
  frames(1);
  EXPECT_EQ(map->firstRow(), first - 1);
  eng().pendingInput().keysDown.push_back(engine::Key::PageUp);
  frames(1);
  EXPECT_EQ(map->firstRow(), std::max(0, first - 1 - 5));
  eng().pendingInput().keysDown.push_back(engine::Key::PageDown);
  frames(1);
  EXPECT_EQ(map->firstRow(), std::min(first, std::max(0, first - 1 - 5) + 5));
  // A swipe up shows later levels.
  map->scrollRows(-100);
  ASSERT_EQ(map->firstRow(), 0);
  const engine::UiRect tile = engine::uiScreenRect(*map->tiles[8]);
  const glm::vec2 c = tile.center();
  mouse(true, false, c);
  mouse(false, false, c + glm::vec2(0.f, tile.h * 1.2f));
  mouse(false, true, c + glm::vec2(0.f, tile.h * 1.2f));
  EXPECT_EQ(map->firstRow(), 1);
  EXPECT_FALSE(eng().world().sceneChangePending()) << "a swipe chooses no level";
  // A tile of a finished level plays it again.
  map->choose(0);
  EXPECT_TRUE(eng().world().sceneChangePending());
  EXPECT_FALSE(map->isOpen());
}

}  // namespace
