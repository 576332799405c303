// The keyboard focus over the controls a player could press now.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Focus.h"
#include "support/UiFixture.h"

namespace {
using engine::Key;
using engine::UiRect;

// Drives the focus as a player would: keys go into the pending input, a frame runs, and the tests
// then read the focused path, the names in pressed and the ring on the draw list. In the button
// rectangles y grows upwards, so a button at 300 is above one at 50.
class FocusTest : public testsupport::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    setScreen(400, 400);
    root = &canvas();
    focus();  // made before the first frame, as installUi does
  }
  engine::Focus& focus() { return eng().service<engine::Focus>(); }
  // Runs one frame for each key, so its effect can be read as soon as this returns, and two calls
  // are never one frame's input.
  void key(Key k) {
    eng().pendingInput().keysDown.push_back(k);
    frames(1);
  }
  std::string focused() { return focus().focusedPath(); }
  // A button that counts its presses.
  engine::Button& counted(engine::GameObject& parent, const std::string& name, UiRect r) {
    auto& b = button(parent, name, r);
    // The name is captured by copy, because the listener lives on after the caller's string is
    // gone.
    b.addListener([this, name] { pressed.push_back(name); }, name);
    return b;
  }
  // The ring's pieces are told apart by having no object. This holds while nothing else on the
  // canvas draws an item without one.
  std::vector<UiRect> ringRects() {
    std::vector<UiRect> out;
    for (const auto& item : eng().service<engine::CanvasDrawList>().items())
      if (!item.object) out.push_back(item.rect);
    return out;
  }
  engine::GameObject* root = nullptr;
  std::vector<std::string> pressed;
};

TEST_F(FocusTest, TabWalksThePressableControlsInReadingOrderAndWraps) {
  // Created out of order on purpose: the walk has to come from where the buttons are, not from
  // when they were made. The inactive button and the one that is not interactable lie between the
  // rows and must be passed over.
  counted(*root, "BottomRight", {250, 50, 100, 50});
  counted(*root, "TopRight", {250, 300, 100, 50});
  counted(*root, "TopLeft", {50, 310, 100, 50});  // a little higher, still the same row
  counted(*root, "BottomLeft", {50, 50, 100, 50});
  counted(*root, "Off", {50, 180, 100, 40}).gameObject().setActive(false);
  counted(*root, "Dim", {250, 180, 100, 40}).interactable = false;
  frames(1);
  std::vector<std::string> walk;
  // Five Tabs over four controls, so the last one shows the wrap to the first.
  for (int i = 0; i < 5; ++i) {
    key(Key::Tab);
    walk.push_back(focused());
  }
  EXPECT_EQ(walk, (std::vector<std::string>{"Canvas/TopLeft", "Canvas/TopRight", "Canvas/BottomLeft",
                                            "Canvas/BottomRight", "Canvas/TopLeft"}));
  key(Key::BackTab);
  EXPECT_EQ(focused(), "Canvas/BottomRight");
  key(Key::BackTab);
  EXPECT_EQ(focused(), "Canvas/BottomLeft");
  EXPECT_TRUE(pressed.empty()) << "moving the focus presses nothing";
}

TEST_F(FocusTest, APageTakesTheFocusPastTheLastControlAndGivesItBack) {
  counted(*root, "Left", {50, 300, 100, 50});
  counted(*root, "Right", {250, 300, 100, 50});
  frames(1);
  // leaves() takes true for Shift+Tab. While there is still a control to go to, it answers false
  // and changes nothing; when there is none, it answers true and also drops the focus, so it is
  // more than a question.
  EXPECT_FALSE(focus().leaves(false)) << "from no focus, Tab goes to the first control";
  EXPECT_FALSE(focus().leaves(true)) << "and Shift+Tab to the last";
  key(Key::Tab);
  EXPECT_FALSE(focus().leaves(false)) << "Tab from the first goes on to the next";
  key(Key::Tab);
  EXPECT_FALSE(focus().leaves(true)) << "Shift+Tab from the last goes back a control";
  EXPECT_EQ(focused(), "Canvas/Right") << "asking moves nothing";
  EXPECT_TRUE(focus().leaves(false)) << "Tab past the last leaves the game";
  EXPECT_EQ(focused(), "");
  EXPECT_FALSE(focus().visible()) << "no ring while the page has the focus";
  frames(2);
  EXPECT_EQ(focused(), "") << "the game does not take it back by itself";
  // enter() picks the end the player comes from: true the last control, false the first.
  focus().enter(true);
  EXPECT_EQ(focused(), "Canvas/Right") << "back from the page with Shift+Tab: the last control";
  EXPECT_TRUE(focus().visible());
  key(Key::BackTab);
  EXPECT_TRUE(focus().leaves(true)) << "Shift+Tab before the first leaves too";
  focus().enter(false);
  EXPECT_EQ(focused(), "Canvas/Left") << "back with Tab: the first control";
  EXPECT_TRUE(pressed.empty());
}

TEST_F(FocusTest, ArrowsMoveToTheNearestControlThatWayUnlessPlayHasThem) {
  counted(*root, "A", {50, 300, 100, 50});
  counted(*root, "B", {250, 300, 100, 50});
  counted(*root, "C", {50, 50, 100, 50});
  counted(*root, "D", {250, 50, 100, 50});
  frames(1);
  key(Key::Right);  // from no focus: the first
  EXPECT_EQ(focused(), "Canvas/A");
  // The buttons form a grid, A and B above C and D, and each step starts from where the one before
  // it ended.
  const std::pair<Key, const char*> steps[] = {{Key::Right, "Canvas/B"},
                                               {Key::Down, "Canvas/D"},
                                               {Key::Left, "Canvas/C"},
                                               {Key::Left, "Canvas/C"},  // nothing further left: it stays
                                               {Key::Up, "Canvas/A"}};
  for (const auto& [k, want] : steps) {
    key(k);
    EXPECT_EQ(focused(), want);
  }
  bool playing = true;
  // The callback holds playing by reference and is asked again for later keys, so changing the
  // variable is enough to hand the arrows back.
  focus().setArrowKeysTaken([&playing] { return playing; });
  key(Key::Right);
  EXPECT_EQ(focused(), "Canvas/A") << "while a wall is played the arrows paint";
  key(Key::Tab);
  EXPECT_EQ(focused(), "Canvas/B") << "Tab still walks";
  playing = false;
  key(Key::Down);
  EXPECT_EQ(focused(), "Canvas/D");
}

TEST_F(FocusTest, EnterAndSpacePressTheFocusedControlOnceThroughTheEventSystem) {
  auto& first = counted(*root, "First", {50, 300, 100, 50});
  counted(*root, "Second", {50, 50, 100, 50});
  frames(1);
  key(Key::Enter);  // no focus and no default: the first key only shows the focus
  EXPECT_TRUE(pressed.empty());
  EXPECT_EQ(focused(), "Canvas/First");
  key(Key::Enter);
  key(Key::Tab);
  key(Key::Space);
  EXPECT_EQ(pressed, (std::vector<std::string>{"First", "Second"}));
  // One click and no button left held: press and release both happen within the frame of the key.
  EXPECT_EQ(first.clickCount(), 1);
  EXPECT_FALSE(first.isPressed()) << "pressed and let go in the same frame";
}

TEST_F(FocusTest, WhileANameIsTypedSpaceEnterAndTheArrowsAreLeftToIt) {
  counted(*root, "First", {50, 300, 100, 50});
  counted(*root, "Second", {50, 50, 100, 50});
  frames(1);
  key(Key::Tab);
  ASSERT_EQ(focused(), "Canvas/First");
  focus().setTyping(true);
  // Down is in the list because it would move the focus to Second if it were not left to the
  // typing; the path checked below would show it.
  for (Key k : {Key::Space, Key::Enter, Key::Down}) key(k);
  EXPECT_TRUE(pressed.empty()) << "a space typed into a name presses nothing";
  EXPECT_EQ(focused(), "Canvas/First");
  key(Key::Tab);
  EXPECT_EQ(focused(), "Canvas/Second") << "Tab still walks";
  focus().setTyping(false);
  key(Key::Enter);
  EXPECT_EQ(pressed, (std::vector<std::string>{"Second"}));
}

TEST_F(FocusTest, EnterWithNoFocusPressesTheDefaultControl) {
  counted(*root, "Settings", {50, 300, 100, 50});
  auto& play = counted(*root, "Play", {50, 50, 100, 50});
  // Gives the button through a callback, so which control is the default can be decided when the
  // key comes.
  focus().setDefaultControl([&play] { return &play; });
  frames(1);
  key(Key::Enter);
  EXPECT_EQ(pressed, (std::vector<std::string>{"Play"}));
  EXPECT_TRUE(ringRects().empty()) << "a shortcut shows no ring";
  // Without a usable default, Enter does what it does when there is none: it puts the focus on the
  // first control and presses nothing.
  play.interactable = false;
  key(Key::Enter);
  EXPECT_EQ(pressed.size(), 1u) << "a default that cannot be pressed is not";
  EXPECT_EQ(focused(), "Canvas/Settings");
}

TEST_F(FocusTest, APopupTakesTheFocusAndEscapePressesItsWayBack) {
  counted(*root, "Menu", {50, 50, 100, 50});
  frames(1);
  key(Key::Tab);
  ASSERT_EQ(focused(), "Canvas/Menu");
  // A popup over the whole screen: its shade covers the menu.
  auto& popup = box(*root, "Popup", {0, 0, 400, 400});
  counted(popup, "Ok", {50, 300, 100, 50});
  auto& no = counted(popup, "No", {250, 300, 100, 50});
  // The focus moves during a frame, so one has to run before the popup's first button is seen to
  // have it.
  frames(1);
  EXPECT_EQ(focused(), "Canvas/Popup/Ok") << "the covered control lost the focus to the popup's first";
  no.cancel = true;
  // Added after the listener that records the name, and closes the popup from within the press
  // itself.
  no.addListener([&popup] { popup.setActive(false); });
  // Whatever reads the keys after the focus sees no Escape once it has closed the popup.
  bool escapeSeen = false;
  // Runs after the input phase of each frame and keeps escapeSeen true once any frame still shows
  // the key. The locals it refers to must outlive the frames run below.
  eng().addFrameHook(engine::FramePhase::AfterInput,
                     [&](float) { escapeSeen = escapeSeen || eng().input().getKeyDown(Key::Escape); });
  key(Key::Escape);
  EXPECT_EQ(pressed, (std::vector<std::string>{"No"}));
  EXPECT_FALSE(popup.activeSelf());
  EXPECT_FALSE(escapeSeen);
  // The popup is closed and Menu is not a cancel button, so nothing uses up this Escape and the
  // hook sees it.
  key(Key::Escape);  // no way back on the screen now: the key is left to the game
  EXPECT_TRUE(escapeSeen);
  EXPECT_EQ(focused(), "Canvas/Menu");
}

TEST_F(FocusTest, TheRingSurroundsTheFocusedControlUntilAPointerPresses) {
  counted(*root, "Only", {100, 100, 100, 50});
  frames(1);
  EXPECT_TRUE(ringRects().empty());
  key(Key::Tab);
  const auto ring = ringRects();
  ASSERT_EQ(ring.size(), 8u) << "two bands of four sides";
  for (const UiRect& r : ring) {
    // A piece is outside when it lies wholly to one side of the control, which spans 100 to 200
    // across and 100 to 150 up. Touching an edge is allowed.
    const bool outside = r.x + r.w <= 100.f || r.x >= 200.f || r.y + r.h <= 100.f || r.y >= 150.f;
    EXPECT_TRUE(outside) << "the ring never hides the control: " << r.x << "," << r.y << " " << r.w << "x"
                         << r.h;
  }
  // Presses at a point away from the button, so only the ring should change.
  mouse(true, false, {10, 10});
  frames(1);
  EXPECT_TRUE(ringRects().empty());
  EXPECT_EQ(focused(), "Canvas/Only") << "the focus stays where it was for the next key";
}

}  // namespace
