// The canvas's two layouts: the scale it picks for a screen, the switch to the landscape
// placements on a resize and back, and the driver's list of what is visible.
#include <gtest/gtest.h>

#include "engine/automation/Automation.h"
#include "engine/ui/LandscapeLayout.h"
#include "engine/ui/Ui.h"
#include "engine/ui/ViewArea.h"
#include "support/UiFixture.h"

namespace {

class UiLayoutTest : public testsupport::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto& o = canvas();
    canvas_ = o.getComponent<engine::Canvas>();
    canvas_->referenceResolution = {1080.f, 1920.f};
    canvas_->landscapeReferenceResolution = {1920.f, 1080.f};
    canvas_->expand = true;
    root_ = &o;
  }
  engine::Canvas* canvas_ = nullptr;
  engine::GameObject* root_ = nullptr;
};

TEST_F(UiLayoutTest, TheCanvasKeepsItsWholeReferenceOnEveryScreen) {
  struct Case {
    int w, h;
    bool landscape;
    glm::vec2 size;  // canvas units
  } cases[] = {
      {1080, 1920, false, {1080, 1920}},  // the reference itself
      {720, 1560, false, {1080, 2340}},   // a tall phone: the width holds, the canvas grows taller
      {900, 1200, false, {1440, 1920}},   // a tablet: the height holds
      {1000, 1000, false, {1920, 1920}},  // square is still the portrait layout
      {1280, 720, true, {1920, 1080}},    // wide: the landscape reference
      {1680, 720, true, {2520, 1080}},    // wider still: the canvas grows wider
  };
  for (const auto& c : cases) {
    setScreen(c.w, c.h);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(canvas_->landscape(), c.landscape);
    EXPECT_NEAR(canvas_->size().x, c.size.x, 0.5f);
    EXPECT_NEAR(canvas_->size().y, c.size.y, 0.5f);
    EXPECT_GE(canvas_->size().x + 0.5f, canvas_->reference().x);
    EXPECT_GE(canvas_->size().y + 0.5f, canvas_->reference().y);
  }
  // Without a landscape reference one layout serves every screen.
  canvas_->landscapeReferenceResolution = {0.f, 0.f};
  setScreen(1280, 720);
  EXPECT_FALSE(canvas_->landscape());
  EXPECT_NEAR(canvas_->size().y, 1920.f, 0.5f);
}

TEST_F(UiLayoutTest, AResizeSwitchesPlacementsAtOnceAndBack) {
  setScreen(1080, 1920);
  auto& o = box(*root_, "Label", {100, 200, 300, 80});
  auto& wide = o.addComponent<engine::LandscapeLayout>();
  wide.anchorMin = wide.anchorMax = {1.f, 1.f};
  wide.pivot = {1.f, 1.f};
  wide.anchoredPosition = {-40.f, -60.f};
  wide.sizeDelta = {500.f, 90.f};
  auto& slider = box(*root_, "Slider", {0, 0, 200, 200});
  auto& slide = slider.addComponent<engine::LandscapeLayout>();
  slide.keepAnchoredX = true;
  slide.anchoredPosition = {999.f, 150.f};
  slide.sizeDelta = {200.f, 200.f};
  frames(1);
  EXPECT_EQ(engine::uiScreenRect(o), (engine::UiRect{100, 200, 300, 80}));

  setScreen(1280, 720);  // canvas 1920 x 1080 at 2/3 of a pixel per unit
  slider.getComponent<engine::RectTransform>()->anchoredPosition.x = 77.f;  // an animation owns x
  frames(1);
  const engine::UiRect r = engine::uiScreenRect(o);
  EXPECT_NEAR(r.x, (1920.f - 40.f - 500.f) * 2.f / 3.f, 0.01f);
  EXPECT_NEAR(r.y, (1080.f - 60.f - 90.f) * 2.f / 3.f, 0.01f);
  EXPECT_NEAR(r.w, 500.f * 2.f / 3.f, 0.01f);
  auto* srt = slider.getComponent<engine::RectTransform>();
  EXPECT_EQ(srt->anchoredPosition, glm::vec2(77.f, 150.f));

  setScreen(1080, 1920);
  frames(1);
  EXPECT_EQ(engine::uiScreenRect(o), (engine::UiRect{100, 200, 300, 80}));
  EXPECT_EQ(srt->anchoredPosition, glm::vec2(77.f, 0.f));
}

TEST_F(UiLayoutTest, AnObjectWokenInLandscapeStartsThere) {
  setScreen(1280, 720);
  auto& layer = world().createObject("Layer", root_);
  layer.setActive(false);
  auto& o = box(layer, "Ribbon", {0, 0, 100, 100});
  auto& wide = o.addComponent<engine::LandscapeLayout>();
  wide.anchoredPosition = {10.f, 20.f};
  wide.sizeDelta = {30.f, 40.f};
  layer.setActive(true);  // a screen shown later reads its landscape place at once
  EXPECT_EQ(o.getComponent<engine::RectTransform>()->anchoredPosition, glm::vec2(10.f, 20.f));
}

TEST_F(UiLayoutTest, TheActiveViewAreaWithTheHighestOrderWins) {
  setScreen(1080, 1920);
  EXPECT_FALSE(engine::freeViewRect(world()).has_value());
  auto& menu = box(*root_, "MenuArea", {0, 600, 1080, 800}, false);
  menu.addComponent<engine::ViewArea>().order = 0;
  auto& play = box(*root_, "PlayArea", {0, 500, 1080, 1000}, false);
  play.addComponent<engine::ViewArea>().order = 1;
  play.setActive(false);
  EXPECT_EQ(engine::freeViewRect(world()), (engine::UiRect{0, 600, 1080, 800}));
  play.setActive(true);
  EXPECT_EQ(engine::freeViewRect(world()), (engine::UiRect{0, 500, 1080, 1000}));
}

TEST_F(UiLayoutTest, TheDriverListsWhatIsVisibleWithItsScreenRect) {
  setScreen(1080, 1920);
  engine::installUiAutomation(eng());
  auto& faded = world().createObject("Faded", root_);
  faded.addComponent<engine::CanvasGroup>().alpha = 0.f;
  box(faded, "Gone", {0, 0, 50, 50});
  auto& clear = box(*root_, "Clear", {0, 0, 50, 50});
  clear.getComponent<engine::Image>()->color.w = 0.f;
  auto& half = world().createObject("Half", root_);
  half.addComponent<engine::CanvasGroup>().alpha = 0.5f;
  auto& label = box(half, "Label", {10, 20, 300, 40}, false);
  label.addComponent<engine::Text>().text = "LEVEL 3";
  box(*root_, "Panel", {5, 6, 7, 8});

  engine::Automation::Json ui;
  for (const auto& [key, section] : eng().automation().sections())
    if (key == "ui") ui = section();
  ASSERT_TRUE(ui.contains("graphics"));
  const auto& g = ui["graphics"];
  ASSERT_EQ(g.size(), 2u) << g.dump();
  EXPECT_EQ(g[0]["path"], "Canvas/Half/Label");
  EXPECT_EQ(g[0]["kind"], "text");
  EXPECT_EQ(g[0]["text"], "LEVEL 3");
  EXPECT_EQ(g[0]["rect"], engine::Automation::Json::parse("[10, 20, 300, 40]"));
  EXPECT_DOUBLE_EQ(g[0]["alpha"].get<double>(), 0.5);
  EXPECT_EQ(g[1]["path"], "Canvas/Panel");
  EXPECT_EQ(g[1]["kind"], "image");
  EXPECT_FALSE(g[1].contains("text"));
}

TEST_F(UiLayoutTest, TheUiKeepsOutOfTheNotchAndTheHomeBar) {
  setScreen(1080, 2340);
  engine::installUiAutomation(eng());
  auto& top = world().createObject("Top", root_);
  auto& rt = top.addComponent<engine::RectTransform>();
  rt.anchorMin = rt.anchorMax = {0.5f, 1.f};
  rt.pivot = {0.5f, 1.f};
  rt.sizeDelta = {200.f, 100.f};
  auto& bottom = box(*root_, "Bottom", {0, 0, 100, 100});
  const auto* command = eng().automation().command("safe-area");
  ASSERT_NE(command, nullptr);
  const auto answer = (*command)({"0", "90", "0", "140"});
  EXPECT_EQ(answer["safeArea"], engine::Automation::Json::parse("[0, 90, 1080, 2110]"));
  EXPECT_NEAR(engine::uiScreenRect(top).y + engine::uiScreenRect(top).h, 2340.f - 140.f, 0.01f);
  EXPECT_NEAR(engine::uiScreenRect(bottom).y, 90.f, 0.01f);
  EXPECT_NEAR(canvas_->size().y, 2110.f, 0.5f);  // the reference still fits, inside the safe part

  // Nonsense is refused and leaves the insets as they were; insets that would leave no room are ignored.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"0", "90", "0"}, {"0", "-5", "0", "0"}, {"0", "x", "0", "0"}, {"0", "nan", "0", "0"}})
    EXPECT_THROW((*command)(bad), std::invalid_argument);
  EXPECT_NEAR(engine::uiScreenRect(bottom).y, 90.f, 0.01f);
  (*command)({"0", "1000", "0", "1000"});
  EXPECT_EQ(engine::uiSafeRect(), (engine::UiRect{0, 0, 1080, 2340}));
}

TEST_F(UiLayoutTest, ASliderAnchoredToTheScreenEdgeHidesBeyondANotch) {
  setScreen(1080, 1920);
  eng().input().setSafeInsets({0.f, 0.f, 100.f, 0.f});  // a notch on the right
  auto& layer = world().createObject("Layer", root_);
  layer.addComponent<engine::RectTransform>().stretch();
  auto make = [&](const char* name, bool toScreenEdge) -> engine::GameObject& {
    auto& o = world().createObject(name, &layer);
    auto& rt = o.addComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = {1.f, 0.5f};
    rt.pivot = {0.62f, 0.5f};
    rt.sizeDelta = {200.f, 200.f};
    rt.anchoredPosition = {200.f, 0.f};  // out of view
    if (toScreenEdge) o.addComponent<engine::ScreenEdgeAnchor>();
    return o;
  };
  auto& edge = make("Edge", true);
  auto& safe = make("Safe", false);
  const float f = 980.f / 1080.f;  // the reference fits the safe width
  EXPECT_NEAR(engine::uiScreenRect(edge).x, 1080.f + (200.f - 124.f) * f, 0.01f);  // wholly off the screen
  EXPECT_LT(engine::uiScreenRect(safe).x, 1080.f);                         // from the safe edge it peeks in
  edge.getComponent<engine::RectTransform>()->anchoredPosition.x = -80.f;  // in view
  const engine::UiRect in = engine::uiScreenRect(edge);
  EXPECT_GE(in.x, 0.f);
  EXPECT_LE(in.x + in.w, 1080.f);
  // The edges the parent does not reach stay where they are: the slider's height is the layer's.
  EXPECT_NEAR(in.y + in.h * 0.5f, 960.f, 0.01f);
}

// Anchored to the screen's edge sideways only: it hides beyond a side inset, and its height is
// measured from the safe area's bottom edge, above a home bar.
TEST_F(UiLayoutTest, ASliderAnchoredSidewaysKeepsItsHeightInsideTheSafeArea) {
  setScreen(1080, 1920);
  eng().input().setSafeInsets({0.f, 60.f, 100.f, 0.f});  // a notch on the right, a home bar below
  auto& layer = world().createObject("Layer", root_);
  layer.addComponent<engine::RectTransform>().stretch();
  for (const bool vertical : {true, false}) {
    SCOPED_TRACE(vertical ? "both axes" : "sideways only");
    auto& o = world().createObject(vertical ? "Both" : "Sideways", &layer);
    auto& rt = o.addComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = {1.f, 0.f};
    rt.pivot = {0.5f, 0.f};
    rt.sizeDelta = {200.f, 200.f};
    rt.anchoredPosition = {200.f, 0.f};  // out of view, on the bottom edge
    o.addComponent<engine::ScreenEdgeAnchor>().vertical = vertical;
    EXPECT_GE(engine::uiScreenRect(o).x, 1080.f) << "wholly off the screen, beyond the notch";
    const float bottom = engine::uiScreenRect(o).y;
    if (vertical)
      EXPECT_NEAR(bottom, 0.f, 0.01f) << "from the screen's bottom edge";
    else
      EXPECT_NEAR(bottom, 60.f, 0.01f) << "from the safe area's bottom edge";
  }
}

}  // namespace
