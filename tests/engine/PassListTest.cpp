// The update, late-update and GUI passes walk only the components that do something there,
// in creation order, with the same rules as ever for changes made during a pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "support/EngineFixture.h"

namespace {
using testsupport::EngineTest;
using Events = std::vector<std::string>;

Events events;

struct Quiet : engine::Component {};
struct Updates : engine::Component {
  void update() override { events.push_back(gameObject().name() + ":update"); }
};
struct LateUpdates : engine::Component {
  void lateUpdate() override { events.push_back(gameObject().name() + ":lateUpdate"); }
};
struct Draws : engine::Component {
  void onGUI() override { events.push_back(gameObject().name() + ":onGUI"); }
};

class PassListTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    events.clear();
  }
  Events take() { return std::exchange(events, {}); }
};

TEST_F(PassListTest, OnlyComponentsWithAHookStayInItsPass) {
  world().createObject("q").addComponent<Quiet>();
  world().createObject("u").addComponent<Updates>();
  world().createObject("l").addComponent<LateUpdates>();
  world().createObject("g").addComponent<Draws>();
  // Before the first frame every component is on every list: nothing is known yet.
  EXPECT_EQ(world().passSizes().updates, 4u);
  frames(2);
  const auto sizes = world().passSizes();
  EXPECT_EQ(sizes.starts, 0u);
  EXPECT_EQ(sizes.updates, 1u);
  EXPECT_EQ(sizes.lateUpdates, 1u);
  EXPECT_EQ(sizes.guis, 1u);
  EXPECT_EQ(take(), (Events{"u:update", "l:lateUpdate", "g:onGUI", "u:update", "l:lateUpdate", "g:onGUI"}));
}

TEST_F(PassListTest, CreationOrderHoldsAmongTheRest) {
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    auto& o = world().createObject(name);
    if (std::string(name) == "b" || std::string(name) == "d")
      o.addComponent<Quiet>();
    else
      o.addComponent<Updates>();
  }
  frames(1);
  take();
  // A late comer goes after everyone made before it, even once the quiet ones have left.
  world().createObject("f").addComponent<Updates>();
  frames(1);
  EXPECT_EQ(take(), (Events{"a:update", "c:update", "e:update", "f:update"}));
}

TEST_F(PassListTest, AnInactiveComponentIsVisitedOnceItWakes) {
  auto& o = world().createObject("late");
  o.setActive(false);
  o.addComponent<Updates>();
  frames(3);
  EXPECT_TRUE(take().empty());
  o.setActive(true);
  frames(1);
  EXPECT_EQ(take(), (Events{"late:update"}));
}

// Changes made by an earlier component during the update pass.
struct Meddler : engine::Component {
  engine::ObjRef disableMe, enableMe, destroyMe;
  bool armed = false;
  void update() override {
    if (!armed) return;
    armed = false;
    disableMe->getComponent<Updates>()->setEnabled(false);
    enableMe->getComponent<Updates>()->setEnabled(true);
    gameObject().world().destroy(*destroyMe);
    gameObject().world().createObject("added").addComponent<Updates>();
  }
};

TEST_F(PassListTest, ChangesDuringAPassActAsTheyAlwaysHave) {
  auto& m = world().createObject("m").addComponent<Meddler>();
  auto& off = world().createObject("off");
  off.addComponent<Updates>();
  auto& on = world().createObject("on");
  auto& onUpdates = on.addComponent<Updates>();
  auto& gone = world().createObject("gone");
  gone.addComponent<Updates>();
  m.disableMe = &off;
  m.enableMe = &on;
  m.destroyMe = &gone;
  frames(1);
  onUpdates.setEnabled(false);
  take();
  m.armed = true;
  frames(1);
  // Disabled and destroyed ones later in the order are passed over, the one enabled later runs
  // in the same pass, the one added waits for the next frame.
  EXPECT_EQ(take(), (Events{"on:update"}));
  EXPECT_EQ(world().find("gone"), nullptr);
  frames(1);
  EXPECT_EQ(take(), (Events{"on:update", "added:update"}));
  off.getComponent<Updates>()->setEnabled(true);
  frames(1);
  EXPECT_EQ(take(), (Events{"off:update", "on:update", "added:update"}));
}

TEST_F(PassListTest, DestroyedComponentsLeaveEveryList) {
  auto& o = world().createObject("u");
  auto& u = o.addComponent<Updates>();
  auto& q = o.addComponent<Quiet>();
  frames(1);
  world().destroy(u);
  world().destroy(q);
  frames(1);
  const auto sizes = world().passSizes();
  EXPECT_EQ(sizes.updates, 0u);
  EXPECT_EQ(sizes.lateUpdates, 0u);
  EXPECT_EQ(sizes.guis, 0u);
}

}  // namespace
