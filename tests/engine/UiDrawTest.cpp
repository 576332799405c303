/*
 * Builds small UI scenes, runs a frame and compares what was recorded for drawing. Canvas graphics
 * are read from the CanvasDrawList service; draws made in onGUI() are read from GuiDrawList. Both
 * lists are checked after frames(1), so a scene change has to be followed by a frame before it is
 * looked up. The fixture's helpers find items by object name, which is why the objects in one test
 * carry different names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/UiFixture.h"

namespace {
using engine::UiDrawItem;
using engine::UiRect;
using testsupport::UiTest;

class UiDrawTest : public UiTest {
 protected:
  // Returns the service's own list by reference. item() points into it, so the tests look an item
  // up again after a further frame instead of keeping the pointer.
  const std::vector<UiDrawItem>& drawn() { return eng().service<engine::CanvasDrawList>().items(); }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    // An item without an object is listed as "?", so it shows up as a mismatch in the comparison
    // instead of a null dereference.
    for (const auto& item : drawn()) out.push_back(item.object ? item.object->name() : "?");
    return out;
  }
  // Gives the first match in draw order, or nullptr when nothing of that name was drawn.
  const UiDrawItem* item(const std::string& name) {
    for (const auto& i : drawn())
      if (i.object && i.object->name() == name) return &i;
    return nullptr;
  }
  using Names = std::vector<std::string>;
};

TEST_F(UiDrawTest, EveryVisibleGraphicInDrawOrderWithGroupAlpha) {
  // The canvas with order 3 is made first, yet Toast is expected last: sorting order decides
  // between canvases, not age.
  auto& top = canvas("Top", 3);
  box(top, "Toast", {0, 0, 10, 10});
  auto& root = canvas("Main");
  auto& back = box(root, "Back", {0, 0, 1080, 1920});
  back.getComponent<engine::Image>()->sprite = "sky";
  auto& screen = panel(root, "Screen");
  screen.addComponent<engine::CanvasGroup>().alpha = .5f;
  auto& card = box(screen, "Card", {100, 100, 400, 300});
  card.getComponent<engine::Image>()->color = {1, 0, 0, .8f};
  card.addComponent<engine::CanvasGroup>().alpha = .5f;
  auto& label = box(card, "Label", {0, 0, 400, 100}, false);
  auto& text = label.addComponent<engine::Text>();
  text.text = "Level 7";
  text.fontSize = 60;
  text.color = {0, 0, 0, 1};
  text.alignment = engine::TextAlignment::UpperLeft;
  // The next four must leave no item, each for its own reason: inactive object, disabled image,
  // colour alpha 0, and a Text that was given no text.
  box(screen, "Hidden", {0, 0, 10, 10}).setActive(false);
  box(screen, "Off", {0, 0, 10, 10}).getComponent<engine::Image>()->setEnabled(false);
  box(screen, "Clear", {0, 0, 10, 10}).getComponent<engine::Image>()->color.w = 0.f;
  box(screen, "NoText", {0, 0, 10, 10}, false).addComponent<engine::Text>();
  frames(1);

  EXPECT_EQ(names(), (Names{"Back", "Card", "Label", "Toast"}));
  ASSERT_NE(item("Card"), nullptr);
  EXPECT_EQ(item("Back")->sprite, "sky");
  EXPECT_FLOAT_EQ(item("Back")->color.w, 1.f);
  EXPECT_FLOAT_EQ(item("Card")->color.x, 1.f);
  EXPECT_FLOAT_EQ(item("Card")->color.w, .8f * .5f * .5f) << "alpha multiplies down the groups";
  EXPECT_EQ(item("Card")->rect, (UiRect{100, 100, 400, 300}));
  EXPECT_EQ(item("Label")->kind, engine::UiDrawKind::Text);
  EXPECT_EQ(item("Label")->text, "Level 7");
  EXPECT_EQ(item("Label")->alignment, engine::TextAlignment::UpperLeft);
  // The text's own alpha is 1, so the two groups leave 1 × .5 × .5 = .25. The .8 of Card's image
  // colour is not handed down to its child.
  EXPECT_FLOAT_EQ(item("Label")->color.w, .25f);
  EXPECT_EQ(item("Toast")->sortingOrder, 3);

  // A frame later the list follows the scene; text size follows the canvas scale.
  card.setActive(false);
  // Half the screen gives canvas scale .5 and the panel's local scale doubles it, so the recorded
  // size is 60 × .5 × 2 = 60.
  setScreen(540, 960);
  screen.transform().setLocalScale({2, 2, 1});
  card.setActive(true);
  frames(1);
  EXPECT_FLOAT_EQ(item("Label")->fontSize, 60.f * .5f * 2.f);
  // New is a later sibling of Card, so it comes after Card's child Label but still before the
  // higher canvas's Toast.
  box(screen, "New", {0, 0, 5, 5});
  frames(1);
  EXPECT_EQ(names(), (Names{"Back", "Card", "Label", "New", "Toast"}));
}

TEST_F(UiDrawTest, FillAmountOnlyForFilledImages) {
  auto& root = canvas();
  struct Case {
    const char* name;
    engine::FillMethod method;
    float amount;
    bool drawn;
    // Compared only when an item exists; for the "empty" case the missing item is the whole
    // result.
    float want;
  } cases[] = {
      {"whole", engine::FillMethod::None, .25f, true, 1.f},
      {"quarter", engine::FillMethod::Horizontal, .25f, true, .25f},
      {"over full", engine::FillMethod::Vertical, 1.5f, true, 1.f},
      {"empty", engine::FillMethod::Radial360, 0.f, false, 0.f},
  };
  for (const auto& c : cases) {
    auto* image = box(root, c.name, {0, 0, 10, 10}).getComponent<engine::Image>();
    // With method None the .25 is ignored and 1 is recorded. An amount of 1.5 is cut to 1, and an
    // amount of 0 drops the image from the list.
    image->fillMethod = c.method;
    image->fillAmount = c.amount;
  }
  frames(1);
  for (const auto& c : cases) {
    const UiDrawItem* i = item(c.name);
    ASSERT_EQ(i != nullptr, c.drawn) << c.name;
    if (i) {
      EXPECT_FLOAT_EQ(i->fillAmount, c.want) << c.name;
      EXPECT_EQ(i->fillMethod, c.method) << c.name;
    }
  }
}

TEST_F(UiDrawTest, ContentFieldsByName) {
  // Match 1 scales by height alone: 1920 / 960 = 2. Fill is anchored across the bottom edge with
  // no extra width, so it is 540 x 20 units, or 1080 x 40 pixels. Its colour has three numbers and
  // the alpha is expected to become 1.
  writeContent("Ui/Bar.json", R"({"name": "Bar", "components": [
    {"type": "Canvas", "referenceResolution": [540, 960], "matchWidthOrHeight": 1, "sortingOrder": 2}],
    "children": [
      {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0, 0],
                                       "sizeDelta": [0, 20]},
                                      {"type": "Image", "fillMethod": "horizontal", "fillAmount": 0.5, "raycastTarget": false,
                                       "color": [0, 1, 0]}]},
      {"name": "Caption", "components": [{"type": "Text", "text": "Hi", "alignment": "left", "fontSize": 20}]}]})");
  auto* bar = world().instantiate("Ui/Bar");
  ASSERT_NE(bar, nullptr);
  frames(1);
  const UiDrawItem* fill = item("Fill");
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->rect, (UiRect{0, 0, 1080, 40})) << "canvas 540x960 on a 1080x1920 screen: scale 2";
  EXPECT_FLOAT_EQ(fill->fillAmount, .5f);
  EXPECT_EQ(fill->color, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(fill->sortingOrder, 2);
  // The point (10, 10) lies inside both Fill and Caption, so a single hit shows that raycastTarget
  // was read from the content.
  const auto hits = eng().service<engine::EventSystem>().raycastAll({10, 10});
  ASSERT_EQ(hits.size(), 1u) << "the fill is not a raycast target";
  EXPECT_EQ(hits[0]->name(), "Caption");
  const UiDrawItem* caption = item("Caption");
  ASSERT_NE(caption, nullptr);
  // "left" names just the horizontal side; the vertical one comes out as the middle.
  EXPECT_EQ(caption->alignment, engine::TextAlignment::MiddleLeft);
  EXPECT_FLOAT_EQ(caption->fontSize, 40.f);
  EXPECT_EQ(caption->rect, (UiRect{0, 0, 1080, 1920})) << "no RectTransform: fills its parent";
}

// ---- Immediate drawing --------------------------------------------------------------------

struct Fader : engine::Component {
  float alpha = .5f;
  void onGUI() override {
    engine::Gui::setColor({0, 0, 0, alpha});
    engine::Gui::drawFullScreen();
  }
};

struct Marker : engine::Component {
  // Passes its own colour, which is multiplied by the current tint: (1, .5, 0, 1) × (0, 0, 0, .5)
  // gives (0, 0, 0, .5).
  void onGUI() override { engine::Gui::drawRect({10, 20, 30, 40}, {1, .5f, 0, 1}); }
};

TEST_F(UiDrawTest, OnGuiDrawsAreRecordedPerFrame) {
  // Fader is created before Marker and is expected to draw first. The order matters here, because
  // a tint does not reach draws already recorded.
  auto& fader = world().createObject("Fader").addComponent<Fader>();
  world().createObject("Marker").addComponent<Marker>();
  frames(1);
  const auto& list = eng().service<engine::GuiDrawList>();
  ASSERT_EQ(list.items().size(), 2u);
  EXPECT_EQ(list.items()[0].rect, (UiRect{0, 0, 1080, 1920}));
  EXPECT_EQ(list.items()[0].color, glm::vec4(0, 0, 0, .5f));
  EXPECT_EQ(list.items()[1].rect, (UiRect{10, 20, 30, 40}));
  EXPECT_EQ(list.items()[1].color, glm::vec4(0, 0, 0, .5f)) << "the tint set earlier this frame applies";

  fader.alpha = .25f;
  frames(1);
  ASSERT_EQ(list.items().size(), 2u) << "last frame's drawing is gone";
  EXPECT_FLOAT_EQ(list.items()[0].color.w, .25f);

  // Without Fader nothing sets a tint, so Marker's own colour has to come through unchanged.
  fader.setEnabled(false);
  frames(1);
  ASSERT_EQ(list.items().size(), 1u);
  EXPECT_EQ(list.items()[0].color, glm::vec4(1, .5f, 0, 1)) << "the tint starts white each frame";
}

}  // namespace
