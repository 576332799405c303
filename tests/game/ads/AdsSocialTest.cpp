// The social SDK's start-up against the local SDK: a first wake initialises, every wake after
// a successful start activates again, a failed start logs once and activates nothing.
#include <gtest/gtest.h>

#include "ads/AdsServices.h"
#include "ads/Ky_fb_sdk.h"
#include "engine/automation/Automation.h"
#include "engine/scene/World.h"
#include "game/Game.h"
#include "kit/KyKit.h"
#include "support/EngineFixture.h"

namespace {

class AdsSocialTest : public testsupport::EngineTest {
 protected:
  // The kit is reset on both sides of the engine's life: before start-up, so that install works on
  // a reset kit, and after teardown, so that the next test finds one too.
  void SetUp() override {
    KyKit::resetKit();
    EngineTest::SetUp();
    game::install(eng());
  }
  void TearDown() override {
    EngineTest::TearDown();
    KyKit::resetKit();
  }
  // The pointer is not checked, so these tests need the local SDK to be the one in use.
  ads::LocalSocialSdk& sdk() { return *ads::AdsServices::of(eng()).localSocial(); }
  void wake() { world().createObject("FacebookSdk").addComponent<Ky_fb_sdk>(); }
  // Reads the log with peek, which leaves the lines in place, so the count runs over the whole
  // test.
  int failures() {
    int n = 0;
    for (const auto& l : engine::Log::peek()) n += l.text == "Failed to Initialize the Facebook SDK";
    return n;
  }
};

TEST_F(AdsSocialTest, ASecondWakeActivatesAgainWithoutInitialising) {
  wake();
  EXPECT_EQ(sdk().initializeCalls(), 1);
  EXPECT_EQ(sdk().activations(), 0) << "the start-up completes later";
  frames(1);
  EXPECT_TRUE(sdk().isInitialized());
  EXPECT_EQ(sdk().activations(), 1);
  wake();
  EXPECT_EQ(sdk().initializeCalls(), 1);
  EXPECT_EQ(sdk().activations(), 2);
  // A late second activation would turn up during these extra frames.
  frames(3);
  EXPECT_EQ(sdk().activations(), 2);
  EXPECT_EQ(failures(), 0);
}

TEST_F(AdsSocialTest, AFailedStartUpLogsOnceAndTheNextWakeTriesAgain) {
  auto& social = eng().automation();
  ASSERT_NE(social.command("social"), nullptr);
  (*social.command("social"))({"init", "fail"});
  EXPECT_FALSE(sdk().initSucceeds);
  wake();
  frames(3);
  EXPECT_FALSE(sdk().isInitialized());
  EXPECT_EQ(sdk().activations(), 0);
  EXPECT_EQ(failures(), 1);
  (*social.command("social"))({"init", "ok"});
  wake();
  // The failed start left the SDK uninitialised, so this wake initialises instead of just
  // activating.
  EXPECT_EQ(sdk().initializeCalls(), 2);
  frames(1);
  EXPECT_EQ(sdk().activations(), 1);
  // Still the one line from the first wake: the successful retry adds none.
  EXPECT_EQ(failures(), 1);
  EXPECT_THROW((*social.command("social"))({"init", "maybe"}), std::invalid_argument);
}

TEST_F(AdsSocialTest, AStartUpCompletingAfterItsObjectHasGoneStillActivates) {
  wake();
  // The object goes before a frame has run, so the start-up completes with no component left to
  // receive it.
  world().destroy(*world().find("FacebookSdk"));
  frames(2);
  EXPECT_EQ(sdk().activations(), 1);
}

}  // namespace
