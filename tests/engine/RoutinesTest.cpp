/*
 * Checks routines driven by frames: each step is a callable tied to an owning component, and what
 * it returns decides when or whether it runs again. The fixture's frames() advances game time, so
 * runs are counted in frames. The last test covers the clamping of the frame time that feeds this
 * clock.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {
using testsupport::EngineTest;

struct Poller : engine::Component {};

class RoutinesTest : public EngineTest {};

TEST_F(RoutinesTest, ResumesAfterEachWaitOfGameTime) {
  auto& o = world().createObject("kit");
  auto& owner = o.addComponent<Poller>();
  std::vector<long long> framesRun;
  int runs = 0;
  eng().routines().start(owner, 0.1f, [&] {
    framesRun.push_back(eng().time().frameCount);
    // The return value is the next wait: runs 1 and 2 ask for 0.1 s more, and run 3 returns a
    // negative number, which ends the routine.
    return ++runs < 3 ? 0.1f : -1.f;
  });
  frames(30);  // half a second at 60 frames per second
  // 0.1 s is six frames of 1/60 s: the step runs at frames 6, 12 and 18, then ends.
  EXPECT_EQ(framesRun, (std::vector<long long>{6, 12, 18}));
  EXPECT_EQ(eng().routines().count(), 0);
}

TEST_F(RoutinesTest, EndsWithItsOwnerOrWhenStopped) {
  auto& a = world().createObject("a");
  auto& b = world().createObject("b");
  int ranA = 0, ranB = 0, ranC = 0;
  eng().routines().start(a.addComponent<Poller>(), 0.f, [&] { return ++ranA, 0.f; });
  eng().routines().start(b.addComponent<Poller>(), 0.f, [&] { return ++ranB, 0.f; });
  const int c = eng().routines().start(*b.getComponent<Poller>(), 0.f, [&] { return ++ranC, 0.f; });
  frames(2);
  EXPECT_EQ(ranA, 2);
  world().destroy(a);
  b.setActive(false);
  eng().routines().stop(c);
  frames(3);
  EXPECT_EQ(ranA, 2);
  EXPECT_EQ(ranB, 2);
  EXPECT_EQ(ranC, 2);
  EXPECT_FALSE(eng().routines().running(c));
}

TEST_F(RoutinesTest, FrameTimeIsClampedToAThird) {
  frames(1, 5.f);
  EXPECT_FLOAT_EQ(eng().time().deltaTime, 1.f / 3.f);
  // A negative step counts as 0, so the total time stays at 1/3 while frameCount still rises to 2.
  frames(1, -1.f);
  EXPECT_FLOAT_EQ(eng().time().deltaTime, 0.f);
  EXPECT_NEAR(eng().time().time, 1.0 / 3.0, 1e-6);
  EXPECT_EQ(eng().time().frameCount, 2);
}

}  // namespace
