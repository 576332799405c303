// A finished wall flashes and bursts with its paint; a finished level throws confetti of every
// paint. None of it moves a completion step.
#include <gtest/gtest.h>

#include "board/KyManagerpoint.h"
#include "engine/render/RenderComponents.h"
#include "game/Finishes.h"
#include "support/GameplayFixture.h"

namespace {

// Plays level 1 through its finishing effects and checks them at set moments: just after a wall or
// the level completes, while the effect runs, and once it is spent. Each test starts the level,
// lets a second pass, then skips walls to bring on the effect. Emitters are found by the name of
// the group above them, and waits are built from the effects' own durations, so the checks follow
// those constants.
class FinishesTest : public testsupport::GameplayTest {
 protected:
  // Climbs from each emitter's parent to the root, so an emitter that bears the group name itself
  // does not count. The break adds an emitter once even if two ancestors share the name.
  std::vector<engine::ParticleEmitter*> emittersUnder(const char* group) {
    std::vector<engine::ParticleEmitter*> out;
    for (auto* e : eng().world().findObjectsOfType<engine::ParticleEmitter>())
      for (const engine::Transform* t = e->transform().parent(); t; t = t->parent())
        if (t->gameObject().name() == group) {
          out.push_back(e);
          break;
        }
    return out;
  }
};

TEST_F(FinishesTest, AWallFlashesAndBurstsThenSettlesToItsPaint) {
  auto& gm = launch(1);
  gm.onLevelStarted();
  seconds(1.0);
  Ky_Wall_Manager& wall = *gm.currentWall;
  // Read before the wall is skipped, so the later checks compare against the paint this wall
  // started with.
  const glm::vec4 paint = Var::getWallColor(wall.board->painterController->paintType);
  skipWall(gm);
  ASSERT_TRUE(wall.wallSuccessfullyCompleted);
  frames(3);  // the burst goes off once its emitters have been drawn
  const auto bursts = emittersUnder(finishes::kBurstName);
  ASSERT_EQ(bursts.size(), static_cast<std::size_t>(finishes::kBurstPoints));
  for (auto* e : bursts) {
    EXPECT_EQ(e->emittedCount(), finishes::kBurstDrops);
    EXPECT_EQ(e->startColor, finishes::burstColour(paint));
    EXPECT_GT(e->startColor.y, paint.y) << "lighter than the wall it leaves";
  }
  // Mid-flash the seams glow while every tile keeps its paint; then the seams are grout again.
  engine::Transform* seams = wall.board->transform().find(KyBoderManager::kBackingName);
  ASSERT_NE(seams, nullptr);
  const auto glow = [&] {
    return seams->gameObject().getComponent<engine::MeshRenderer>()->material().color;
  };
  // The three channels sum to 3 at pure white, so 2.7 means an average above 0.9.
  EXPECT_GT(glow().x + glow().y + glow().z, 2.7f);
  for (auto& t : wall.board->tiles) {
    if (!t->isUsed) {
      EXPECT_EQ(t->getComponent<engine::MeshRenderer>()->material().color, paint);
    }
  }
  // The extra tenth of a second puts the check just past the end of the flash.
  seconds(finishes::kFlashSeconds + 0.1);
  EXPECT_LT(glow().x + glow().y + glow().z, 2.5f);
  seconds(1.5);
  EXPECT_TRUE(emittersUnder(finishes::kBurstName).empty()) << "the burst's emitters go once spent";
}

TEST_F(FinishesTest, ConfettiOfEveryPaintFallsOverTheFinishedHouseAndStops) {
  auto& gm = launch(1);
  gm.onLevelStarted();
  seconds(1.0);
  // Stops as soon as the level completes, and after four walls at most, so a level that never
  // completes fails the assertion below instead of looping forever.
  for (int wall = 0; wall < 4 && !gm.levelCompleted; ++wall) {
    skipWall(gm);
    seconds(1.2);
  }
  ASSERT_TRUE(gm.levelCompleted);
  const auto confetti = emittersUnder(finishes::kConfettiName);
  ASSERT_EQ(confetti.size(), 6u);
  std::vector<glm::vec4> colours;
  for (auto* e : confetti) {
    EXPECT_TRUE(e->isEmitting());
    colours.push_back(e->startColor);
  }
  // With six emitters and six paints to find, distinct paint colours leave exactly one emitter for
  // each.
  for (auto paint : {Var::PINK, Var::BLUE, Var::RED, Var::PURPLE, Var::GREEN, Var::YELLOW})
    EXPECT_NE(std::find(colours.begin(), colours.end(), Var::getWallColor(paint)), colours.end()) << paint;
  seconds(1.0);
  // Emitters are looked up again after every wait, because spent ones leave the world and the
  // pointers gathered earlier may no longer be valid.
  for (auto* e : emittersUnder(finishes::kConfettiName)) EXPECT_GT(e->emittedCount(), 20);
  seconds(finishes::kConfettiSeconds);
  for (auto* e : emittersUnder(finishes::kConfettiName)) EXPECT_FALSE(e->isEmitting());
  seconds(1.5);
  EXPECT_TRUE(emittersUnder(finishes::kConfettiName).empty());
}

}  // namespace
