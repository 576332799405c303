/*
 * Checks KyLoadingManager: it fills a bar over about 2.25 s and then starts one fade to
 * GameplayScene, but waits while a consent popup is showing. Each test builds a Loading scene with
 * the popup missing, inactive or active, then steps frames at 60 per second. The start of the
 * change is seen by the appearance of a Fader object, and its completion by the scene loads that a
 * listener records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/KyFader.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "game/FlowComponents.h"
#include "game/Game.h"
#include "game/KyLoadingManager.h"
#include "support/EngineFixture.h"

namespace {
using engine::GameObject;

class LoadingTest : public testsupport::EngineTest {
 protected:
  // None leaves the loader's popup reference null, Inactive refers to an object that is switched
  // off, and Active to one that is showing.
  enum class Popup { None, Inactive, Active };

  void SetUp() override {
    EngineTest::SetUp();
    game::install(eng());
    registerFlowComponents();
    writeContent("Scenes/GameplayScene.json", R"({"objects": [{"name": "Gameplay"}]})");
    world().addSceneLoadedListener([this](const std::string& name) { loads.push_back(name); });
  }
  // May be called repeatedly in one test. `loader` and `bar` point into the scene just loaded, so
  // they are looked up anew each time and must not be used once GameplayScene has replaced it.
  void openLoadingScene(Popup popup) {
    std::string consent, ref = "null";
    if (popup != Popup::None) {
      // The trailing comma belongs to this piece, because it is inserted between two objects of
      // the array; with no popup the piece is empty and the JSON stays valid.
      consent = std::string(R"({"name": "Consent", "active": )") +
                (popup == Popup::Active ? "true" : "false") + "},";
      ref = R"({"ref": "Consent"})";
    }
    writeContent("Scenes/Loading.json", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image", "fillAmount": 0}]}]},)" +
                                            consent + R"(
        {"name": "Loader", "components": [
          {"type": "KyLoadingManager", "fill_image": {"ref": "Canvas/Bar"}, "ulmaro_gdpr_ui": )" +
                                            ref + "}]}]}");
    ASSERT_TRUE(world().loadSceneNow("Loading"));
    // The listener has just recorded Loading itself, which is not a change the loader asked for.
    loads.clear();
    loader = world().findObjectOfType<KyLoadingManager>();
    ASSERT_NE(loader, nullptr);
    bar = world().findObjectOfType<engine::Image>();
    ASSERT_NE(bar, nullptr);
  }
  int faderCount() {
    int n = 0;
    for (auto& o : world().objects())
      if (o->name() == "Fader" && !o->destroyed() && o->getComponent<KyFader>()) ++n;
    return n;
  }
  // Frames until a fader appears, at most `limit`.
  int framesUntilFader(int limit) {
    // Returns `limit` if no fader turns up. With 400 that gives a total far from 2.25 s, so the
    // callers' timing check fails instead of the loop hanging.
    int n = 0;
    while (faderCount() == 0 && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }

  KyLoadingManager* loader = nullptr;
  engine::Image* bar = nullptr;
  std::vector<std::string> loads;
};

TEST_F(LoadingTest, WithoutAShowingPopupTheChangeStartsAsTheBarFills) {
  for (Popup popup : {Popup::None, Popup::Inactive}) {
    openLoadingScene(popup);
    EXPECT_FALSE(loader->loading);
    // Set again on each pass, since the previous one left it at 60 and the check below would then
    // prove nothing.
    eng().time().targetFrameRate = -1;
    frames(1);
    EXPECT_EQ(eng().time().targetFrameRate, 60);
    EXPECT_TRUE(loader->loading);
    frames(44);  // 0.75 s: a third, filled at an even pace
    EXPECT_NEAR(bar->fillAmount, 1.f / 3.f, 1e-4);
    EXPECT_FALSE(loader->ui_loading_finished);

    // The 45 frames already run count too. 2.25 s is 135 frames, and the tolerance accepts 133 to
    // 137.
    const int n = 45 + framesUntilFader(400);
    EXPECT_NEAR(n / 60.0, 2.25, 2.5 / 60.0) << static_cast<int>(popup);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.f);
    EXPECT_TRUE(loader->ui_loading_finished);
    EXPECT_FALSE(loader->loading);
    KyFader* f = world().findObjectOfType<KyFader>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->fadeScene, "GameplayScene");
    EXPECT_EQ(f->fadeColor, glm::vec4(0.05f, 0.05f, 0.05f, 1.f));
    EXPECT_FLOAT_EQ(f->fadeDamp, 3.25f);

    // Two seconds outlast both halves of the fade, about 1.5 s at this damp, so a second load
    // would show up in `loads`.
    frames(120);
    EXPECT_EQ(world().sceneName(), "GameplayScene");
    EXPECT_EQ(loads, std::vector<std::string>{"GameplayScene"});
  }
}

TEST_F(LoadingTest, AShowingPopupHoldsAFullBarUntilItGoes) {
  enum class Close { Deactivate, DeactivateParent, Destroy };
  for (Close close : {Close::Deactivate, Close::DeactivateParent, Close::Destroy}) {
    openLoadingScene(Popup::Active);
    GameObject* consent = world().find("Consent");
    ASSERT_NE(consent, nullptr);
    GameObject* holder = nullptr;
    // The popup's own active flag stays on here and just its parent is switched off, so the loader
    // has to notice that the popup is hidden through its parent.
    if (close == Close::DeactivateParent) {
      holder = &world().createObject("ConsentCanvas");
      consent->transform().setParent(&holder->transform());
    }
    frames(600);  // ten seconds with the popup up
    EXPECT_EQ(faderCount(), 0);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.f);
    EXPECT_TRUE(loader->ui_loading_finished);
    EXPECT_TRUE(loader->loading) << "still waiting";

    switch (close) {
      case Close::Deactivate:
        consent->setActive(false);
        break;
      case Close::DeactivateParent:
        holder->setActive(false);
        break;
      case Close::Destroy:
        world().destroy(*consent);
        break;
    }
    frames(close == Close::Destroy ? 2 : 1);  // a destroyed popup goes at the end of its frame
    EXPECT_EQ(faderCount(), 1) << static_cast<int>(close);
    // Half a second is shorter than the covering phase, so the first fader is still there and a
    // repeated request would raise the count to 2.
    frames(30);
    EXPECT_EQ(faderCount(), 1) << "exactly one change is asked for";
    frames(120);
    EXPECT_EQ(loads, std::vector<std::string>{"GameplayScene"}) << static_cast<int>(close);
  }
}

TEST_F(LoadingTest, ClosingThePopupBeforeTheBarIsFullDoesNotHurry) {
  openLoadingScene(Popup::Active);
  frames(30);
  world().find("Consent")->setActive(false);
  // The popup goes at 0.5 s, yet the change still waits for the bar: the total stays near 135
  // frames. Both conditions must hold, whichever is met first.
  const int n = 30 + framesUntilFader(400);
  EXPECT_NEAR(n / 60.0, 2.25, 2.5 / 60.0);
}

}  // namespace
