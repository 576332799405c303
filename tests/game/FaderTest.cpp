/*
 * Checks the scene change that Var::ChangeScene starts: a KyFader darkens the screen, the next
 * scene loads once it is covered, and the fader outlives the old scene, lightens and goes. The
 * fixture writes two small scenes and starts in First. Tests advance time with frames(), then read
 * the fader's fields, the frame's draw list and the loads noted by a scene listener. Durations are
 * compared with the time the damp implies, so the main test can run at two frame rates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/KyFader.h"
#include "base/Var.h"
#include "engine/core/Log.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "engine/ui/Gui.h"
#include "game/FlowComponents.h"
#include "game/Game.h"
#include "support/EngineFixture.h"

namespace {
using engine::GameObject;

const glm::vec4 kGrey(0.05f, 0.05f, 0.05f, 1.f);
// Covering and uncovering each take about this long at the damp every caller uses.
const double kPhaseSeconds = std::log(11.0) / 3.25;

class FaderTest : public testsupport::EngineTest {
 protected:
  // The scene files must exist before First is loaded. The listener is added after that load, so
  // `loads` starts empty and holds just the changes a test causes.
  void SetUp() override {
    EngineTest::SetUp();
    game::install(eng());
    registerFlowComponents();
    writeContent("Scenes/First.json", R"({"objects": [{"name": "Old"}]})");
    writeContent("Scenes/Next.json", R"({"objects": [{"name": "Marker"}]})");
    ASSERT_TRUE(world().loadSceneNow("First"));
    world().addSceneLoadedListener([this](const std::string& name) { loads.push_back(name); });
  }
  const std::vector<engine::GuiDrawItem>& drawn() { return eng().service<engine::GuiDrawList>().items(); }
  // Matches on the object name as well as the component, so a KyFader on an object with another
  // name, such as Idle below, is not counted. Objects already marked destroyed are skipped.
  std::vector<KyFader*> faders() {
    std::vector<KyFader*> out;
    for (auto& o : world().objects())
      if (o->name() == "Fader" && !o->destroyed())
        if (auto* f = o->getComponent<KyFader>()) out.push_back(f);
    return out;
  }
  // Gives null both for no fader and for several, so a non-null result also proves that exactly
  // one exists.
  KyFader* fader() {
    auto all = faders();
    return all.size() == 1 ? all[0] : nullptr;
  }

  std::vector<std::string> loads;
};

TEST_F(FaderTest, ChangeSceneMakesAStartedFaderNamedFader) {
  Var::ChangeScene("Next", kGrey, 3.25f);
  KyFader* f = fader();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->start);
  EXPECT_FLOAT_EQ(f->fadeDamp, 3.25f);
  EXPECT_EQ(f->fadeScene, "Next");
  EXPECT_EQ(f->fadeColor, kGrey);
  EXPECT_FLOAT_EQ(f->alpha, 0.f);
  EXPECT_FALSE(f->isFadeIn);
  EXPECT_EQ(f->gameObject().scene(), world().sceneHandle()) << "made in the current scene";
  EXPECT_EQ(world().sceneName(), "First") << "it returns at once";
}

TEST_F(FaderTest, NothingIsDrawnBeforeStartAndTheFirstPassIsClear) {
  auto& idle = world().createObject("Idle").addComponent<KyFader>();
  idle.fadeDamp = 3.25f;
  idle.fadeScene = "Next";
  idle.fadeColor = kGrey;
  frames(5);
  EXPECT_TRUE(drawn().empty());
  EXPECT_FLOAT_EQ(idle.alpha, 0.f) << "it does not advance either";

  // The first pass is drawn with alpha still 0 and alpha moves on afterwards, which is why the
  // drawn colour is clear while the field is already above 0.
  idle.start = true;
  frames(1);
  ASSERT_EQ(drawn().size(), 1u);
  const engine::UiRect screen = engine::Gui::screenRect();
  EXPECT_EQ(drawn()[0].rect, screen);
  EXPECT_EQ(drawn()[0].color, glm::vec4(0.05f, 0.05f, 0.05f, 0.f));
  EXPECT_GT(idle.alpha, 0.f);
}

TEST_F(FaderTest, OverlayOpacityIsAlphaTimesTheColoursAlpha) {
  const glm::vec4 col(0.2f, 0.4f, 0.6f, 0.5f);
  Var::ChangeScene("Next", col, 3.25f);
  KyFader* f = fader();
  ASSERT_NE(f, nullptr);
  for (int i = 0; i < 20; ++i) {
    // Has to be read ahead of the frame, because the frame draws this value and then advances it.
    // An alpha of 0.4 would be drawn as 0.4 * 0.5 = 0.2, with the colour channels left unscaled.
    const float before = f->alpha;
    frames(1);
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_NEAR(drawn()[0].color.w, before * 0.5f, 1e-6) << i;
    EXPECT_FLOAT_EQ(drawn()[0].color.x, 0.2f);
    EXPECT_FLOAT_EQ(drawn()[0].color.z, 0.6f);
  }
}

TEST_F(FaderTest, CoversLoadsSurvivesUncoversAndGoes) {
  for (float dt : {1.f / 60.f, 1.f / 30.f}) {
    ASSERT_TRUE(world().loadSceneNow("First"));
    // Going back to First was itself reported to the listener, so it is dropped before the change
    // under test.
    loads.clear();
    Var::ChangeScene("Next", kGrey, 3.25f);
    const engine::ObjRef faderObject(&fader()->gameObject());

    int covering = 0;
    // Starts below any opacity so that the first comparison passes; the uncovering loop starts at
    // 2 for the same reason.
    float last = -1.f;
    while (world().sceneName() != "Next" && covering < 300) {
      ASSERT_NE(world().find("Old"), nullptr) << "the old scene stays until covered";
      frames(1, dt);
      ++covering;
      ASSERT_EQ(drawn().size(), 1u);
      EXPECT_GE(drawn()[0].color.w, last) << "covering only darkens";
      last = drawn()[0].color.w;
    }
    // ln(11) / 3.25 is about 0.74 s, the time an exponential approach at rate 3.25 takes to shrink
    // its distance elevenfold. That is some 44 frames at 60 per second and 22 at 30; two frames of
    // slack absorb the stepping.
    EXPECT_NEAR(covering * dt, kPhaseSeconds, 2.0 * dt) << dt;
    EXPECT_GT(last, 0.9f);
    EXPECT_EQ(loads, std::vector<std::string>{"Next"});
    ASSERT_TRUE(faderObject) << "the fader survives the change";
    // The fader began in the current scene's handle; -1 shows it no longer belongs to a scene that
    // a load would clear away.
    EXPECT_EQ(faderObject->scene(), -1);
    EXPECT_TRUE(faderObject->getComponent<KyFader>()->isFadeIn);
    EXPECT_EQ(world().find("Old"), nullptr);
    EXPECT_NE(world().find("Marker"), nullptr);

    int uncovering = 0;
    last = 2.f;
    // The reference turns false once the object is gone, which ends the loop. The frame in which
    // it goes still draws it, so one more frame is needed before the list is empty.
    while (faderObject && uncovering < 300) {
      frames(1, dt);
      ++uncovering;
      ASSERT_EQ(drawn().size(), 1u);
      if (uncovering == 1) {
        EXPECT_GE(drawn()[0].color.w, 1.f) << "fully opaque across the load";
      }
      EXPECT_LE(drawn()[0].color.w, last) << "uncovering only lightens";
      last = drawn()[0].color.w;
    }
    EXPECT_NEAR(uncovering * dt, kPhaseSeconds, 2.0 * dt) << dt;
    frames(1, dt);
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(loads.size(), 1u) << "one load per fader";
  }
}

TEST_F(FaderTest, ALaterChangeMakesANewFader) {
  Var::ChangeScene("Next", kGrey, 3.25f);
  // Covering and uncovering take about 1.5 s together, so 200 frames (3.3 s) leave time for the
  // fader to go.
  frames(200);
  ASSERT_EQ(world().sceneName(), "Next");
  ASSERT_TRUE(faders().empty());
  Var::ChangeScene("First", kGrey, 3.25f);
  ASSERT_NE(fader(), nullptr);
  frames(200);
  EXPECT_EQ(world().sceneName(), "First");
  EXPECT_NE(world().find("Old"), nullptr);
  EXPECT_TRUE(faders().empty());
  EXPECT_EQ(loads, (std::vector<std::string>{"Next", "First"}));
}

TEST_F(FaderTest, TwoCallsInARowMakeTwoFadersEachWithItsOwnFade) {
  Var::ChangeScene("Next", kGrey, 3.25f);
  Var::ChangeScene("Next", kGrey, 6.5f);
  auto both = faders();
  ASSERT_EQ(both.size(), 2u);
  EXPECT_NE(both[0], both[1]);
  frames(10);
  EXPECT_EQ(drawn().size(), 2u);
  // Relies on objects() listing the first fader made ahead of the second. Twice the damp halves
  // the phase, to about 0.37 s, and after 10 frames both are still covering.
  EXPECT_GT(both[1]->alpha, both[0]->alpha) << "the faster damp is further on";
  frames(300);
  EXPECT_EQ(world().sceneName(), "Next");
  EXPECT_TRUE(faders().empty()) << "both uncovered and went";
  EXPECT_TRUE(drawn().empty());
}

TEST_F(FaderTest, AMissingSceneIsStillAskedForOnceCovered) {
  engine::Log::clear();
  Var::ChangeScene("Nowhere", kGrey, 3.25f);
  // One second, longer than the 0.74 s of covering, so the load has been asked for by now.
  frames(60);
  EXPECT_EQ(world().sceneName(), "First");
  KyFader* f = fader();
  ASSERT_NE(f, nullptr);
  EXPECT_GE(f->alpha, 1.f) << "covered, and stays covered";
  bool asked = false;
  for (const auto& line : engine::Log::drain())
    asked = asked || line.text.find("'Nowhere'") != std::string::npos;
  EXPECT_TRUE(asked);
}

}  // namespace
