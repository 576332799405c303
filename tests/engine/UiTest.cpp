/*
 * Tests the UI from layout up to clicks: placing rectangles, scaling a canvas, finding what lies
 * under a point, and turning presses and releases into button and handler calls. The layout
 * arithmetic is checked through tables of plain numbers, the rest on scenes built by the fixtures.
 * Pointer tests set mouse or finger input, run a frame, then read the click counters or the shared
 * log of handler calls. Coordinates have their origin at the bottom left with y going up.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/UiFixture.h"

namespace {
using engine::UiRect;
using testsupport::UiTest;

// Compares the four numbers separately with a small tolerance. The failing line reported is in
// here, so what has to name the case.
void expectRect(const UiRect& got, const UiRect& want, const std::string& what = "") {
  constexpr float kEps = 1e-3f;
  EXPECT_NEAR(got.x, want.x, kEps) << what;
  EXPECT_NEAR(got.y, want.y, kEps) << what;
  EXPECT_NEAR(got.w, want.w, kEps) << what;
  EXPECT_NEAR(got.h, want.h, kEps) << what;
}

// ---- Rectangles ---------------------------------------------------------------------------

struct PlaceCase {
  const char* name;
  // The size is added to the span between the anchors: with equal anchors it is the full size,
  // with stretched ones 0 fills the parent and a negative value insets. The position moves the
  // pivot away from its anchor point.
  glm::vec2 anchorMin, anchorMax, pivot, position, size;
  UiRect want;
};

TEST(UiPlace, AnchorsPivotPositionAndSize) {
  // The offset origin and unequal sides expose a mix-up of axes or a forgotten parent position.
  // For "bottom-right corner" the anchor is (500, 200), the position moves it to (490, 210), and
  // the pivot at the right edge puts x at 490 - 50 = 440.
  const UiRect parent{100, 200, 400, 300};
  const PlaceCase cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {250, 325, 100, 50}},
      {"pivot bottom-left, moved", {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 20}, {100, 50}, {310, 370, 100, 50}},
      {"pivot top-right", {.5f, .5f}, {.5f, .5f}, {1, 1}, {0, 0}, {100, 50}, {200, 300, 100, 50}},
      {"stretch fills", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 200, 400, 300}},
      {"stretch inset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -60}, {120, 230, 360, 240}},
      {"stretch inset, pivot corner", {0, 0}, {1, 1}, {0, 0}, {20, 30}, {-40, -60}, {120, 230, 360, 240}},
      {"bar along the top", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80}, {100, 420, 400, 80}},
      {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50}, {440, 210, 50, 50}},
  };
  for (const auto& c : cases)
    expectRect(engine::RectTransform::place(parent, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size),
               c.want, c.name);
}

TEST(UiPlace, StretchWithMarginsHoldsForAnyPivot) {
  const UiRect parent{100, 200, 400, 300};
  for (glm::vec2 pivot : {glm::vec2(.5f), glm::vec2(0.f), glm::vec2(.3f, .7f), glm::vec2(1.f)}) {
    engine::RectTransform rt;
    // Set before stretch(), since the position that gives these margins depends on the pivot. For
    // x to come out at 110 it must be 10 with pivot 0, but -10 with pivot .5.
    rt.pivot = pivot;
    rt.stretch({10, 20}, {30, 40});
    expectRect(rt.placeIn(parent), {110, 220, 360, 240}, "pivot " + std::to_string(pivot.x));
  }
}

struct ScaleCase {
  glm::vec2 screen;
  float match;
  float want;
};

// Match 0 takes the width ratio, 1 the height ratio, and values between blend their logarithms. A
// 1920x1080 screen has ratios 1.778 and .5625, whose product is 1, so match .5 gives exactly 1; a
// plain average would give about 1.17.
TEST(UiCanvas, ScaleBlendsWidthAndHeightInLogSpace) {
  const glm::vec2 ref(1080, 1920);
  const ScaleCase cases[] = {
      {{1080, 1920}, .5f, 1.f},   {{540, 960}, .5f, .5f},          {{2160, 3840}, 0.f, 2.f},
      {{1920, 1080}, .5f, 1.f},   {{1920, 1080}, 0.f, 16.f / 9.f}, {{1920, 1080}, 1.f, .5625f},
      {{1080, 2400}, 1.f, 1.25f}, {{1080, 2400}, 0.f, 1.f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(engine::Canvas::scaleFor(c.screen, ref, c.match), c.want, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST_F(UiTest, CanvasScalesItsContentToTheScreen) {
  auto& root = canvas();
  auto& centre = world().createObject("Centre", &root);
  auto& rt = centre.addComponent<engine::RectTransform>();
  // No anchors are set here: the expected rectangles rely on a new RectTransform being anchored
  // and pivoted at the centre, 540 - 100 = 440 and 960 - 50 = 910.
  rt.sizeDelta = {200, 100};
  auto& bar = world().createObject("Bar", &root);
  auto& bt = bar.addComponent<engine::RectTransform>();
  bt.anchorMin = {0, 1};
  bt.anchorMax = {1, 1};
  bt.pivot = {.5f, 1};
  bt.sizeDelta = {0, 80};

  struct Case {
    int w, h;
    // Both are in screen pixels, while canvasSize is in canvas units. That is why 540x960 halves
    // the rectangles but leaves the canvas at 1080x1920.
    UiRect centre, bar;
    glm::vec2 canvasSize;
  } cases[] = {
      {1080, 1920, {440, 910, 200, 100}, {0, 1840, 1080, 80}, {1080, 1920}},
      {540, 960, {220, 455, 100, 50}, {0, 920, 540, 40}, {1080, 1920}},
      // Landscape: the blend keeps the scale at 1, so the canvas takes the screen's shape.
      {1920, 1080, {860, 490, 200, 100}, {0, 1000, 1920, 80}, {1920, 1080}},
  };
  for (const auto& c : cases) {
    setScreen(c.w, c.h);
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
    expectRect(rt.screenRect(), c.centre, what);
    expectRect(bt.screenRect(), c.bar, what);
    const glm::vec2 size = root.getComponent<engine::Canvas>()->size();
    EXPECT_NEAR(size.x, c.canvasSize.x, 1e-2f) << what;
    EXPECT_NEAR(size.y, c.canvasSize.y, 1e-2f) << what;
    // Canvas units do not change with the screen while its shape stays.
    if (c.w * 16 == c.h * 9) expectRect(rt.rect(), {440, 910, 200, 100}, what);
  }
}

TEST_F(UiTest, ScaleAppliesAboutThePivotAndCarriesToChildren) {
  setScreen(540, 960);  // half scale, so canvas and screen units differ
  auto& root = canvas();
  auto& screen = panel(root, "Screen");
  auto& child = world().createObject("Button", &screen);
  auto& rt = child.addComponent<engine::RectTransform>();
  rt.sizeDelta = {200, 100};
  rt.anchoredPosition = {200, 0};
  expectRect(rt.screenRect(), {320, 455, 100, 50}, "unscaled");

  // The centre sits at (740, 960) in canvas units. Half of 200x100 around it gives (690, 935, 100,
  // 50), and the canvas scale of .5 turns that into (345, 467.5, 50, 25) on the screen.
  child.transform().setLocalScale({.5f, .5f, 1});  // about its own centre
  expectRect(rt.screenRect(), {345, 467.5f, 50, 25}, "shrunk about its centre");
  expectRect(rt.canvasRect(), {690, 935, 100, 50}, "in canvas units");
  expectRect(rt.rect(), {640, 910, 200, 100}, "layout ignores scale");

  // The pivot is the point that anchor and position fix, here (740, 960). Moving it to the corner
  // therefore shifts the rectangle itself, to (370, 480) in pixels.
  rt.pivot = {0, 0};  // about its bottom-left corner, which now sits where the centre was
  expectRect(rt.screenRect(), {370, 480, 50, 25}, "shrunk about its corner");

  child.transform().setLocalScale({1, 1, 1});
  rt.pivot = {.5f, .5f};
  // The child's centre is 200 units right of the canvas centre; halved, that is 100, so it lands
  // at (640, 960). With a size of 100x50 units the left edge is at 590, which is 295 pixels.
  screen.transform().setLocalScale({.5f, .5f, 1});  // the whole screen, about the canvas centre
  expectRect(rt.screenRect(), {295, 467.5f, 50, 25}, "parent scale moves and shrinks the child");

  screen.transform().setLocalScale({0, 0, 1});
  const UiRect gone = rt.screenRect();
  EXPECT_EQ(gone.w, 0.f);
  EXPECT_FALSE(gone.contains(gone.min())) << "a rectangle of no size catches nothing";
}

// ---- What lies under a point --------------------------------------------------------------

class UiRaycastTest : public UiTest {
 protected:
  // A covers 100 to 300 on both axes and B covers 200 to 400, so (250, 250) lies in both, and in
  // Back. Most tests below probe that point.
  void SetUp() override {
    UiTest::SetUp();
    root_ = &canvas();
    back_ = &box(*root_, "Back", {0, 0, 1080, 1920});
    a_ = &box(*root_, "A", {100, 100, 200, 200});
    child_ = &box(*a_, "Child", {20, 20, 50, 50});  // (120, 120) on the canvas
    b_ = &box(*root_, "B", {200, 200, 200, 200});
  }
  std::vector<std::string> namesAt(glm::vec2 p) {
    std::vector<std::string> out;
    for (auto* o : events().raycastAll(p)) out.push_back(o->name());
    return out;
  }
  using Names = std::vector<std::string>;

 public:
  // Public because the change functions in BlockingRules reach these through a reference to the
  // base fixture, which protected access would not allow.
  engine::GameObject *root_, *back_, *a_, *child_, *b_;
};

TEST_F(UiRaycastTest, TopmostFirstLaterSiblingsAndChildrenOnTop) {
  EXPECT_EQ(namesAt({250, 250}), (Names{"B", "A", "Back"}));
  EXPECT_EQ(namesAt({130, 130}), (Names{"Child", "A", "Back"}));
  EXPECT_EQ(namesAt({10, 10}), (Names{"Back"}));
  EXPECT_EQ(namesAt({-5, 10}), Names{});
}

TEST_F(UiRaycastTest, HigherSortingOrderCanvasIsOnTopWhateverItsAge) {
  auto& overlay = canvas("Overlay", 5);
  box(overlay, "Dim", {0, 0, 300, 300});
  auto& low = canvas("Low", -1);
  box(low, "Under", {0, 0, 300, 300});
  EXPECT_EQ(namesAt({250, 250}), (Names{"Dim", "B", "A", "Back", "Under"}));
  // Reordering has to take effect on the next raycast, with no frame run in between. At -2 the
  // canvas falls below Low at -1, so Dim goes from first to last.
  overlay.getComponent<engine::Canvas>()->sortingOrder = -2;
  EXPECT_EQ(namesAt({250, 250}), (Names{"B", "A", "Back", "Under", "Dim"}));
}

TEST_F(UiRaycastTest, BlockingRules) {
  struct Case {
    const char* name;
    // A plain function pointer is enough as the lambdas capture nothing; each gets the fixture as
    // its argument.
    void (*change)(UiRaycastTest&);
    Names want;
  } cases[] = {
      {"not a raycast target",
       [](UiRaycastTest& t) { t.b_->getComponent<engine::Image>()->raycastTarget = false; },
       {"A", "Back"}},
      {"group lets rays through",
       [](UiRaycastTest& t) { t.b_->addComponent<engine::CanvasGroup>().blocksRaycasts = false; },
       {"A", "Back"}},
      {"group above lets rays through a whole branch",
       [](UiRaycastTest& t) { t.a_->addComponent<engine::CanvasGroup>().blocksRaycasts = false; },
       {"B", "Back"}},
      {"disabled group has no say",
       [](UiRaycastTest& t) {
         // The group would let rays through if it were enabled, so B staying in the result shows
         // that a disabled group is skipped.
         auto& g = t.b_->addComponent<engine::CanvasGroup>();
         g.blocksRaycasts = false;
         g.setEnabled(false);
       },
       {"B", "A", "Back"}},
      {"alpha does not matter",
       [](UiRaycastTest& t) { t.b_->addComponent<engine::CanvasGroup>().alpha = 0.f; },
       {"B", "A", "Back"}},
      {"inactive object", [](UiRaycastTest& t) { t.b_->setActive(false); }, {"A", "Back"}},
      {"disabled image",
       [](UiRaycastTest& t) { t.b_->getComponent<engine::Image>()->setEnabled(false); },
       {"A", "Back"}},
      {"text is a target too",
       [](UiRaycastTest& t) {
         // With the image off, the text is the one graphic left on B that can catch the ray.
         t.b_->getComponent<engine::Image>()->setEnabled(false);
         t.b_->addComponent<engine::Text>().text = "Play";
       },
       {"B", "A", "Back"}},
      {"disabled canvas",
       [](UiRaycastTest& t) { t.root_->getComponent<engine::Canvas>()->setEnabled(false); },
       {}},
  };
  for (const auto& c : cases) {
    // Rebuilds the scene so that one case's change cannot carry over to the next. Tearing down
    // first keeps the calls paired with the SetUp() the framework made before the test and the
    // TearDown() it makes after it.
    TearDown();
    SetUp();
    c.change(*this);
    EXPECT_EQ(namesAt({250, 250}), c.want) << c.name;
  }
}

TEST_F(UiRaycastTest, PointerOverGameObjectFollowsTheMouse) {
  // Back covers the whole canvas and would make any point on the screen count as over the UI.
  back_->setActive(false);
  EXPECT_FALSE(events().isPointerOverGameObject()) << "no mouse seen yet";
  mouse(false, false, {150, 150});
  frames(1);
  EXPECT_TRUE(events().isPointerOverGameObject());
  EXPECT_TRUE(events().isPointerOverGameObject(engine::EventSystem::kMousePointer));
  mouse(false, false, {700, 900});
  frames(1);
  EXPECT_FALSE(events().isPointerOverGameObject());
  b_->addComponent<engine::CanvasGroup>().blocksRaycasts = false;
  mouse(false, false, {350, 350});  // only B is here, and it lets rays through
  frames(1);
  EXPECT_FALSE(events().isPointerOverGameObject());
}

// ---- Clicks -------------------------------------------------------------------------------

std::vector<std::string> heard;

// Logs each call with the name of the object it sits on, so a test can check both the order and
// the receiver. The log lives outside the fixtures and outlasts a test; UiClickTest::SetUp()
// empties it.
struct Listener : engine::PointerHandler {
  void onPointerDown(const engine::PointerEventData&) override {
    heard.push_back("down:" + gameObject().name());
  }
  void onPointerUp(const engine::PointerEventData&) override { heard.push_back("up:" + gameObject().name()); }
  void onPointerClick(const engine::PointerEventData&) override {
    heard.push_back("click:" + gameObject().name());
  }
};

class UiClickTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    heard.clear();
    root_ = &canvas();
    menu_ = &panel(*root_, "Menu");
    a_ = &button(*menu_, "A", {100, 100, 200, 200});
    // Covers 150 to 250 on the canvas, leaving a border of A free. kOnIcon at (200, 200) hits it
    // and kOnA at (120, 120) does not.
    icon_ = &box(a_->gameObject(), "Icon", {50, 50, 100, 100});  // an image over the button's own
    b_ = &button(*menu_, "B", {600, 100, 200, 200});
    // Listeners add up instead of replacing each other: a test may add its own to the same button
    // and still count clicks here.
    a_->addListener([this] { ++clicksA_; });
    b_->addListener([this] { ++clicksB_; });
  }

 public:
  // Public so that the change functions of ClickCase, written outside the class, can reach them.
  engine::GameObject *root_, *menu_, *icon_;
  engine::Button *a_, *b_;
  int clicksA_ = 0, clicksB_ = 0;
};

const glm::vec2 kOnA{120, 120}, kOnIcon{200, 200}, kOnB{700, 200}, kOnNothing{500, 1500};

struct ClickCase {
  const char* name;
  // Null means that the scene is used as SetUp() built it.
  void (*change)(UiClickTest&);
  glm::vec2 press, release;
  int clicksA, clicksB;
};

// GoogleTest finds this by argument type and prints the case name; otherwise it would dump the
// bytes of the struct.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

// UiClickTest is already a fixture, so WithParamInterface is mixed in just to supply GetParam().
class UiClickRules : public UiClickTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(UiClickRules, MouseAndFingerAlike) {
  const ClickCase& c = GetParam();
  if (c.change) c.change(*this);
  mouseClick(c.press, c.release);
  EXPECT_EQ(clicksA_, c.clicksA) << "mouse";
  EXPECT_EQ(clicksB_, c.clicksB) << "mouse";
  // The finger repeats the same gesture on the same scene and the counters are not reset, hence
  // twice the expected clicks below. Press and release fall in separate frames.
  touch(2, engine::TouchPhase::Began, c.press);
  frames(1);
  touch(2, engine::TouchPhase::Ended, c.release);
  frames(1);
  EXPECT_EQ(clicksA_, 2 * c.clicksA) << "finger";
  EXPECT_EQ(clicksB_, 2 * c.clicksB) << "finger";
}

INSTANTIATE_TEST_SUITE_P(
    Ui, UiClickRules,
    ::testing::Values(
        ClickCase{"SameButton", nullptr, kOnA, kOnA, 1, 0},
        ClickCase{"ChildImageOfButton", nullptr, kOnIcon, kOnA, 1, 0},
        ClickCase{"PressOneReleaseOther", nullptr, kOnA, kOnB, 0, 0},
        ClickCase{"ReleaseOverNothing", nullptr, kOnA, kOnNothing, 0, 0},
        ClickCase{"PressNothingReleaseButton", nullptr, kOnNothing, kOnB, 0, 0},
        ClickCase{"NotInteractable", [](UiClickTest& t) { t.a_->interactable = false; }, kOnA, kOnA, 0, 0},
        ClickCase{"GroupNotInteractable",
                  [](UiClickTest& t) { t.menu_->addComponent<engine::CanvasGroup>().interactable = false; },
                  kOnA, kOnA, 0, 0},
        ClickCase{"GroupInteractableAgain",
                  [](UiClickTest& t) {
                    // Same setting as the case before, but the group is then disabled, so it must
                    // no longer hold the button back.
                    auto& g = t.menu_->addComponent<engine::CanvasGroup>();
                    g.interactable = false;
                    g.setEnabled(false);
                  },
                  kOnA, kOnA, 1, 0},
        ClickCase{"Inactive", [](UiClickTest& t) { t.a_->gameObject().setActive(false); }, kOnA, kOnA, 0, 0},
        ClickCase{"ButtonDisabled", [](UiClickTest& t) { t.a_->setEnabled(false); }, kOnA, kOnA, 0, 0},
        ClickCase{"CoveredByLaterSibling",
                  [](UiClickTest& t) {
                    // Cover has an image and no button. It takes the press itself, and the button
                    // beneath is not looked for.
                    t.box(*t.menu_, "Cover", {0, 0, 1080, 1920});
                  },
                  kOnA, kOnA, 0, 0},
        ClickCase{"CoverThatLetsRaysThrough",
                  [](UiClickTest& t) {
                    t.box(*t.menu_, "Cover", {0, 0, 1080, 1920})
                        .addComponent<engine::CanvasGroup>()
                        .blocksRaycasts = false;
                  },
                  kOnA, kOnA, 1, 0},
        ClickCase{"OtherButtonStillWorks", [](UiClickTest& t) { t.a_->interactable = false; }, kOnB, kOnB, 0,
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiClickTest, BecomingNonInteractableWhileHeldCancelsTheClick) {
  mouse(true, false, kOnA);
  frames(1);
  EXPECT_TRUE(a_->isPressed());
  // Changed between press and release, so the button has to check again on release; having been
  // interactable at the press is not enough.
  a_->interactable = false;
  mouse(false, true, kOnA);
  frames(1);
  EXPECT_EQ(clicksA_, 0);
  EXPECT_FALSE(a_->isPressed());
}

TEST_F(UiClickTest, HandlerMayHideItsScreenAndDestroyItsButton) {
  // A Ref tells when its target has been destroyed, which the raw pointer a_ cannot. After the
  // first click a_ must not be used again.
  engine::Ref<engine::Button> a(a_);
  // Runs after the counting listener and removes the button while its own click is still being
  // delivered. The click must count once, and the object may go only when the frame ends.
  a_->addListener([this] {
    menu_->setActive(false);
    world().destroy(a_->gameObject());
  });
  mouseClick(kOnA, kOnA);
  EXPECT_EQ(clicksA_, 1);
  EXPECT_FALSE(a) << "gone at the end of the frame";
  // The menu is shown again to prove that the button is really gone and not just hidden with its
  // parent, and that B beside it still works.
  menu_->setActive(true);
  mouseClick(kOnA, kOnA);
  mouseClick(kOnB, kOnB);
  EXPECT_EQ(clicksA_, 1);
  EXPECT_EQ(clicksB_, 1);
}

TEST_F(UiClickTest, PointerHandlersHearDownUpAndClick) {
  // The handler shares its object with the Button, and both must get the click: neither uses it up
  // for the other.
  a_->gameObject().addComponent<Listener>();
  b_->gameObject().addComponent<Listener>();
  mouseClick(kOnIcon, kOnA);  // the press lands on the icon; the button's object is the nearest handler
  EXPECT_EQ(heard, (std::vector<std::string>{"down:A", "up:A", "click:A"}));
  EXPECT_EQ(clicksA_, 1);
  heard.clear();
  mouse(true, false, kOnA);
  frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"down:A"}));
  mouse(false, true, kOnB);
  frames(1);
  // The up goes where the down went, wherever the pointer is let go; no click anywhere.
  EXPECT_EQ(heard, (std::vector<std::string>{"down:A", "up:A"}));
  EXPECT_EQ(clicksA_, 1);
  EXPECT_EQ(clicksB_, 0);
}

TEST_F(UiClickTest, HandlerCanShrinkTheButtonWhilePressed) {
  // Shrinking is done about the corner pivot, so A covers 100 to 280 while held: 200 × .9 = 180.
  // The release at (200, 200) is still inside, and the click has to count.
  auto& fx = a_->gameObject().addComponent<engine::PointerEvents>();
  fx.down = [this](const engine::PointerEventData&) { a_->transform().setLocalScale({.9f, .9f, 1}); };
  fx.up = [this](const engine::PointerEventData&) { a_->transform().setLocalScale({1, 1, 1}); };
  mouse(true, false, kOnA);
  frames(1);
  expectRect(engine::uiScreenRect(a_->gameObject()), {100, 100, 180, 180}, "pressed, about its corner pivot");
  mouse(false, true, {200, 200});
  frames(1);
  expectRect(engine::uiScreenRect(a_->gameObject()), {100, 100, 200, 200}, "let go");
  EXPECT_EQ(clicksA_, 1);
}

TEST_F(UiClickTest, FingersAreTrackedByIdAlongsideTheMouse) {
  // Two fingers down on two buttons; the first lets go over its own button.
  touch(1, engine::TouchPhase::Began, kOnA);
  // The ids 1 and 4 are deliberately not consecutive, so a finger has to be found by its id and
  // not by its place in a list.
  touch(4, engine::TouchPhase::Began, kOnB);
  frames(1);
  EXPECT_TRUE(events().isPointerOverGameObject(1));
  EXPECT_TRUE(events().isPointerOverGameObject(4));
  EXPECT_FALSE(events().isPointerOverGameObject(7)) << "no such finger";
  EXPECT_FALSE(events().isPointerOverGameObject()) << "the mouse is not a finger";
  touch(1, engine::TouchPhase::Ended, kOnA);
  frames(1);
  EXPECT_EQ(clicksA_, 1);
  EXPECT_EQ(clicksB_, 0) << "finger 4 is still down";
  EXPECT_TRUE(events().isPointerOverGameObject(4)) << "a finger held without news stays where it was";
  touch(4, engine::TouchPhase::Moved, kOnNothing);
  frames(1);
  EXPECT_FALSE(events().isPointerOverGameObject(4));
  // Finger 4 left B and now returns while still held. Its release below counts as a click, since
  // what matters is where the press and the release landed, not the path between them.
  touch(4, engine::TouchPhase::Moved, kOnB);
  touch(6, engine::TouchPhase::Ended, kOnA);  // a release without a press
  frames(1);
  EXPECT_EQ(clicksA_, 1);
  touch(4, engine::TouchPhase::Ended, kOnB);
  frames(1);
  EXPECT_EQ(clicksB_, 1);

  // Both sources in one frame: the mouse clicks A while a finger taps B.
  mouse(true, true, kOnA);
  // Press and release arrive within one frame and must both be handled, in that order, or a quick
  // tap would be lost. Each counter goes from 1 to 2.
  touch(0, engine::TouchPhase::Began, kOnB);
  touch(0, engine::TouchPhase::Ended, kOnB);
  frames(1);
  EXPECT_EQ(clicksA_, 2);
  EXPECT_EQ(clicksB_, 2);

  // A cancelled finger comes up without a click.
  touch(3, engine::TouchPhase::Began, kOnA);
  frames(1);
  // Canceled comes at the very point of the press, where Ended would have clicked; the button must
  // still drop its pressed state.
  touch(3, engine::TouchPhase::Canceled, kOnA);
  frames(1);
  EXPECT_EQ(clicksA_, 2);
  EXPECT_FALSE(a_->isPressed());
}

}  // namespace
