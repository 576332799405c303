/*
 * Builds small scenes in the test world, runs frames and checks which component hooks ran and in
 * what order. Recorder components append "name:hook" entries to one shared list, and take() hands
 * that list over and empties it, so each check covers only what happened since the previous one.
 * Activation hooks are expected as soon as an object or component is switched, start waits for the
 * next frame, and destruction is completed at the end of a frame. The later tests check that
 * lookups by type, tag and name keep up with such changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Registry.h"
#include "support/EngineFixture.h"

namespace {
using testsupport::EngineTest;

// Lives outside the fixture so that components created by the world can reach it. It therefore
// outlasts a single test and has to be cleared in SetUp.
std::vector<std::string> events;

// Writes every hook it gets, with its object's name, to the shared event list.
struct Recorder : engine::Component {
  std::string label;
  // A label that is set replaces the object's name. Otherwise the name is read when the hook runs,
  // so the object must still be usable during onDestroy.
  void say(const char* hook) { events.push_back((label.empty() ? gameObject().name() : label) + ":" + hook); }
  void awake() override { say("awake"); }
  void onEnable() override { say("onEnable"); }
  void start() override { say("start"); }
  void update() override { say("update"); }
  void lateUpdate() override { say("lateUpdate"); }
  void onGUI() override { say("onGUI"); }
  void onDisable() override { say("onDisable"); }
  void onDestroy() override { say("onDestroy"); }
};

// Destroys an object from its update, and creates one.
struct Spawner : engine::Component {
  engine::ObjRef victim;
  bool spawned = false;
  void update() override {
    // The reference turns empty once the victim is gone, so on later frames this test skips the
    // call instead of dereferencing nothing.
    if (victim) gameObject().world().destroy(*victim);
    // Without the flag, every frame would add another object.
    if (!spawned) {
      spawned = true;
      auto& o = gameObject().world().createObject("spawned");
      o.addComponent<Recorder>();
    }
  }
};

class LifecycleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    events.clear();
  }
  // std::exchange returns the old entries and leaves an empty list behind. A bare take() serves to
  // drop the entries made while setting up.
  std::vector<std::string> take() { return std::exchange(events, {}); }
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
  auto& a = world().createObject("a");
  a.addComponent<Recorder>();
  auto& b = world().createObject("b");
  b.addComponent<Recorder>();
  // Each object's awake and onEnable are recorded before the next object is made, so they belong
  // to adding the component and need no frame.
  EXPECT_EQ(take(), (Events{"a:awake", "a:onEnable", "b:awake", "b:onEnable"}));
  frames(1);
  // Each pass visits all objects before the next pass begins. The second frame below has no start,
  // since that hook runs once.
  EXPECT_EQ(take(), (Events{"a:start", "b:start", "a:update", "b:update", "a:lateUpdate", "b:lateUpdate",
                            "a:onGUI", "b:onGUI"}));
  frames(1);
  EXPECT_EQ(take(), (Events{"a:update", "b:update", "a:lateUpdate", "b:lateUpdate", "a:onGUI", "b:onGUI"}));
}

// A hook before input sees what the platform queued and can change it before the frame sees it.
TEST_F(LifecycleTest, AHookBeforeInputChangesWhatTheFrameSees) {
  eng().addFrameHook(engine::FramePhase::BeforeInput, [this](float) {
    auto& queued = eng().pendingInput();
    // The count is taken before the queue is cleared, so it proves that the key had arrived: the
    // event reads "before:1", and the later hook then finds no key down.
    events.push_back("before:" + std::to_string(queued.keysDown.size()));
    queued.keysDown.clear();
  });
  eng().addFrameHook(engine::FramePhase::AfterInput, [this](float) {
    events.push_back(std::string("after:") + (eng().input().getKeyDown(engine::Key::Left) ? "left" : "none"));
  });
  eng().pendingInput().keysDown.push_back(engine::Key::Left);
  frames(1);
  EXPECT_EQ(take(), (Events{"before:1", "after:none"}));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForAwakeAndGetNoUpdate) {
  auto& parent = world().createObject("parent");
  parent.setActive(false);
  // The child is active itself but counts as inactive through its parent, so its component gets
  // not even awake until the parent is switched on.
  auto& child = world().createObject("child", &parent);
  child.addComponent<Recorder>();
  frames(2);
  EXPECT_TRUE(take().empty());
  parent.setActive(true);
  EXPECT_EQ(take(), (Events{"child:awake", "child:onEnable"}));
  frames(1);
  EXPECT_EQ(take(), (Events{"child:start", "child:update", "child:lateUpdate", "child:onGUI"}));
  parent.setActive(false);
  EXPECT_EQ(take(), (Events{"child:onDisable"}));
  // Deactivating a child of an inactive parent changes nothing it can see.
  child.setActive(false);
  parent.setActive(true);
  EXPECT_TRUE(take().empty());
  // The component was awakened earlier, so coming back raises onEnable alone. While the child's
  // own flag was off, reactivating the parent raised nothing.
  child.setActive(true);
  EXPECT_EQ(take(), (Events{"child:onEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoHooksUntilEnabled) {
  auto& a = world().createObject("a");
  auto& r = a.addComponent<Recorder>();
  take();
  // Disabled before its first frame, the component still has its start ahead of it, which is why
  // start shows up after the enabling below.
  r.setEnabled(false);
  EXPECT_EQ(take(), (Events{"a:onDisable"}));
  frames(1);
  EXPECT_TRUE(take().empty());
  r.setEnabled(true);
  frames(1);
  EXPECT_EQ(take(), (Events{"a:onEnable", "a:start", "a:update", "a:lateUpdate", "a:onGUI"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndEmptiesReferences) {
  auto& killer = world().createObject("killer");
  auto& victim = world().createObject("victim");
  victim.addComponent<Recorder>();
  auto& child = world().createObject("victimChild", &victim);
  auto& childRec = child.addComponent<Recorder>();
  auto& spawner = killer.addComponent<Spawner>();
  spawner.victim = &victim;
  engine::ObjRef ref(&victim);
  // Points at a component on the victim's child, to show that destroying a parent also empties
  // references into its subtree.
  engine::Ref<Recorder> compRef(&childRec);
  frames(1);
  // The victim is torn down at the end of the frame: every onDisable first, then every onDestroy.
  const Events got = take();
  // Within each group the parent comes before its child.
  const Events expectedTail{"victim:onDisable", "victimChild:onDisable", "victim:onDestroy",
                            "victimChild:onDestroy"};
  // Stops the test here if the list is too short, because the next line steps back four entries
  // from its end.
  ASSERT_GE(got.size(), expectedTail.size());
  EXPECT_EQ(Events(got.end() - 4, got.end()), expectedTail);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(world().find("victimChild"), nullptr);
  // The object spawned during an update starts on the next frame.
  EXPECT_NE(std::find(got.begin(), got.end(), "spawned:awake"), got.end());
  // The new object is awakened within the frame that created it but gets no update there.
  EXPECT_EQ(std::find(got.begin(), got.end(), "spawned:update"), got.end());
  frames(1);
  const Events next = take();
  // The victims are gone and the killer has no Recorder, so the spawned object is the only one
  // left to record.
  EXPECT_EQ(next.front(), "spawned:start");
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
  auto& a = world().createObject("a");
  auto& r = a.addComponent<Recorder>();
  take();
  // Removal has two steps: getComponent stops returning the component at once, while its hooks and
  // its removal from the object wait for the frame. It never saw a frame, so no start or update is
  // recorded.
  world().destroy(r);
  EXPECT_NE(a.getComponent<Recorder>(), &r) << "a destroyed component no longer answers getComponent";
  frames(1);
  EXPECT_EQ(take(), (Events{"a:onDisable", "a:onDestroy"}));
  EXPECT_TRUE(a.components().empty());
}

TEST_F(LifecycleTest, FindByTypeTagAndRoots) {
  auto& a = world().createObject("a");
  a.setTag("PainterStartPos");
  auto& r = a.addComponent<Recorder>();
  auto& b = world().createObject("b", &a);
  b.addComponent<Recorder>();
  auto& hidden = world().createObject("hidden");
  hidden.addComponent<Recorder>();
  hidden.setActive(false);
  EXPECT_EQ(world().findObjectOfType<Recorder>(), &r);
  // Inactive objects are left out unless true is passed, so hidden raises the count from 2 to 3 in
  // the next check.
  EXPECT_EQ(world().findObjectsOfType<Recorder>().size(), 2u);
  EXPECT_EQ(world().findObjectsOfType<Recorder>(true).size(), 3u);
  EXPECT_EQ(world().findWithTag("PainterStartPos"), &a);
  // The roots are a and hidden: b has a parent, and being inactive does not exclude an object.
  EXPECT_EQ(world().rootObjects().size(), 2u);
  // The search includes the starting object itself, so a's own Recorder counts along with b's.
  EXPECT_EQ(a.getComponentsInChildren<Recorder>().size(), 2u);
  EXPECT_EQ(a.transform().find("b"), &b.transform());
}

TEST_F(LifecycleTest, FindByTypeFollowsEveryChangeBetweenLookups) {
  // Lookups are kept between calls; each step below must show in the very next one.
  struct Marker : engine::Component {};
  struct Special : Marker {};
  auto& a = world().createObject("a");
  auto& first = a.addComponent<Marker>();
  const auto found = [&](bool includeInactive = false) {
    return world().findObjectsOfType<Marker>(includeInactive);
  };
  EXPECT_EQ(found(), std::vector<Marker*>{&first});

  auto& b = world().createObject("b");
  auto& special = b.addComponent<Special>();  // a derived type counts
  auto& second = a.addComponent<Marker>();    // an older object's components come first
  // Results are ordered by object first and by component within it. second was added last, yet it
  // precedes special because a is older than b.
  EXPECT_EQ(found(), (std::vector<Marker*>{&first, &second, &special}));
  EXPECT_EQ(world().findObjectsOfType<Special>(), std::vector<Special*>{&special});

  b.setActive(false);
  EXPECT_EQ(found(), (std::vector<Marker*>{&first, &second}));
  EXPECT_EQ(found(true).size(), 3u);
  b.setActive(true);
  world().destroy(second);
  // Asked before any frame has run, so a pending destruction must already hide the component. The
  // same question after the frame must give the same answer.
  EXPECT_EQ(found(), (std::vector<Marker*>{&first, &special})) << "gone as soon as it is destroyed";
  frames(1);
  EXPECT_EQ(found(), (std::vector<Marker*>{&first, &special}));
  world().destroy(a);
  frames(1);
  // Passing true rules out that first is merely hidden as inactive: it went away with its object.
  EXPECT_EQ(found(true), std::vector<Marker*>{&special});
  EXPECT_EQ(world().findObjectOfType<Marker>(), &special);
  world().destroy(b);
  frames(1);
  EXPECT_EQ(world().findObjectOfType<Marker>(true), nullptr);
}

}  // namespace
