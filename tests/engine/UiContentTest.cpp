/*
 * Loads a small menu from JSON and follows its buttons from content to running handlers. A test
 * component is registered with its callable methods, the scene binds buttons to them by name, and
 * presses arrive either as mouse input or through the automation click command. Registration has
 * to come before the scene loads, because the JSON names the component type. The fixture keeps raw
 * pointers into the loaded scene, so they hold only as long as that scene does. Later tests read
 * the automation's view of the same buttons and check which presses it refuses.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/scene/Registry.h"
#include "support/UiFixture.h"

namespace {
using testsupport::UiTest;
using Json = engine::Automation::Json;

// Stands in for a game manager that content binds buttons to.
struct UiTestManager : engine::Component {
  int started = 0;
  // Starts at a value the scene does not pass, so a 3 can only come from the binding's argument.
  int level = -1;
  void onLevelStarted() { ++started; }
};

// These strings are what the scenes refer to: the type name in "components" and type plus method,
// such as "UiTestManager.setLevel", in "onClick". A change here has to be made in the JSON as
// well.
void registerManager() {
  engine::ComponentRegistry::instance()
      .add<UiTestManager>("UiTestManager")
      .method("onLevelStarted", &UiTestManager::onLevelStarted)
      .method("setLevel", [](engine::Component& c, const nlohmann::json& arg) {
        // The cast is unchecked and relies on the registry calling this with a UiTestManager. The
        // JSON library's get<int> throws if the argument is, say, a string.
        static_cast<UiTestManager&>(c).level = arg.get<int>();
      });
}

// A menu: a play button bound to the manager, a settings button that is switched off, a hidden
// button, and a layer over everything that starts inactive.
const char* kMenuScene = R"({"objects": [
  {"name": "Manager", "components": [{"type": "UiTestManager"}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}], "children": [
    {"name": "Menu", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                    {"type": "CanvasGroup"}], "children": [
      {"name": "Play", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 200], "anchoredPosition": [0, -300]},
        {"type": "Image", "sprite": "play", "color": [1, 1, 1, 1]},
        {"type": "Button", "onClick": [
          {"target": {"ref": "Manager"}, "method": "UiTestManager.onLevelStarted"},
          {"target": {"ref": "Manager"}, "method": "UiTestManager.setLevel", "argument": 3}]}]},
      {"name": "Settings", "components": [
        {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [100, 100]},
        {"type": "Image", "sprite": "gear"},
        {"type": "Button", "interactable": false}]},
      {"name": "Secret", "active": false, "components": [
        {"type": "RectTransform", "sizeDelta": [100, 100]},
        {"type": "Image"},
        {"type": "Button", "onClick": [{"target": {"ref": "Manager"}, "method": "UiTestManager.onLevelStarted"}]}]}
    ]},
    {"name": "Blocker", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [0, 0, 0, 0.5]}]}
  ]}
]})";

class UiContentTest : public UiTest {
 protected:
  void SetUp() override {
    // The base goes first, since the lines below need its world and content folder.
    UiTest::SetUp();
    registerManager();
    writeContent("Scenes/Menu.json", kMenuScene);
    // A failed fatal assertion here makes GoogleTest skip the test body, so no test runs with the
    // pointers below unset.
    ASSERT_TRUE(world().loadSceneNow("Menu"));
    manager_ = world().find("Manager")->getComponent<UiTestManager>();
    play_ = world().find("Canvas/Menu/Play")->getComponent<engine::Button>();
  }
  // Calls the section's function anew each time, so the result shows the state at this moment. An
  // unknown key fails the test but returns null JSON, so the test can go on.
  Json section(const std::string& key) {
    for (const auto& [name, fn] : eng().automation().sections())
      if (name == key) return fn();
    ADD_FAILURE() << "no state section " << key;
    return Json();
  }
  // Fetches the whole list again for each call; a test that changes the scene has to call it again
  // to see the effect.
  Json control(const std::string& path) {
    for (const auto& c : section("controls"))
      if (c["path"] == path) return c;
    ADD_FAILURE() << "no control " << path;
    return Json();
  }
  // The click command's error message, or "" when it succeeded.
  std::string clickError(const std::string& path) {
    // A command reports refusal by throwing, and this turns it into text that a table of cases can
    // compare. A missing command also gives text, so it cannot pass for success.
    const auto* cmd = eng().automation().command("click");
    if (!cmd) return "no click command";
    try {
      (*cmd)({path});
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
  UiTestManager* manager_ = nullptr;
  engine::Button* play_ = nullptr;
};

TEST_F(UiContentTest, BoundHandlersRunOnTheTargetObjectWhenClicked) {
  ASSERT_NE(play_, nullptr);
  EXPECT_EQ(play_->handlerNames(),
            (std::vector<std::string>{"UiTestManager.onLevelStarted", "UiTestManager.setLevel"}));
  // Listeners added in code join the handlers bound by the content and do not replace them.
  play_->addListener([] {}, "Menu.close");
  play_->addListener([] {});
  EXPECT_EQ(play_->handlerNames().back(), "Menu.close") << "named code listeners show, unnamed ones do not";
  // The canvas brought the event system with it: a real mouse press reaches the handlers.
  mouseClick({540, 660}, {540, 660});
  // Play sits 300 below the canvas centre, at 960 - 300 = 660, and is 200 high, so it covers y
  // from 560 to 760. One press there runs both handlers once.
  EXPECT_EQ(manager_->started, 1);
  EXPECT_EQ(manager_->level, 3);
  mouseClick({540, 900}, {540, 900});  // above the button
  EXPECT_EQ(manager_->started, 1);
}

TEST_F(UiContentTest, BindingsThatDoNotResolveAreReportedAndLeftOut) {
  // The first four bindings fail in four different ways: an unknown method, an unknown object, an
  // object without the component, and no target at all. The fifth is valid and must survive its
  // neighbours.
  writeContent("Scenes/Bad.json", R"({"objects": [
    {"name": "Manager", "components": [{"type": "UiTestManager"}]},
    {"name": "Other"},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Go", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button", "onClick": [
        {"target": {"ref": "Manager"}, "method": "UiTestManager.noSuchMethod"},
        {"target": {"ref": "Nowhere"}, "method": "UiTestManager.onLevelStarted"},
        {"target": {"ref": "Other"}, "method": "UiTestManager.onLevelStarted"},
        {"method": "UiTestManager.onLevelStarted"},
        {"target": {"ref": "Manager"}, "method": "UiTestManager.onLevelStarted"}]}]}]}
  ]})");
  // Drops messages logged while the fixture loaded its own scene, so only those from this load are
  // searched.
  engine::Log::clear();
  ASSERT_TRUE(world().loadSceneNow("Bad"));
  std::string errors;
  for (const auto& line : engine::Log::drain())
    if (line.level == engine::LogLevel::Error) errors += line.text + "\n";
  for (const char* part : {"noSuchMethod", "Nowhere", "has no UiTestManager", "needs a \"target\""})
    EXPECT_NE(errors.find(part), std::string::npos) << part << " in:\n" << errors;
  auto* go = world().find("Canvas/Go")->getComponent<engine::Button>();
  // Checked before the click, so that the single call counted below can only come from the one
  // binding left.
  ASSERT_EQ(go->bindings.size(), 1u);
  mouseClick({540, 960}, {540, 960});
  // Looked up again because manager_ was taken from the Menu scene and not from this one.
  EXPECT_EQ(world().find("Manager")->getComponent<UiTestManager>()->started, 1);
}

TEST_F(UiContentTest, ControlsStateListsEveryButtonWithPixelsAndState) {
  engine::installUiAutomation(eng());
  // Half the reference resolution in both directions, so sizes from the scene come out halved in
  // pixels.
  setScreen(540, 960);
  const Json controls = section("controls");
  // Play, Settings and Secret; the hidden one is listed too, and Blocker is not, having no Button.
  ASSERT_EQ(controls.size(), 3u) << controls.dump();
  const Json play = control("Canvas/Menu/Play");
  EXPECT_EQ(play["handlers"], Json::array({"UiTestManager.onLevelStarted", "UiTestManager.setLevel"}));
  // Left, bottom, width and height in pixels, counted from the bottom left. The size halves to 200
  // x 100 and the centre lies at (270, 480 - 150 = 330), which puts the corner at (170, 280).
  EXPECT_EQ(play["rect"], Json::array({170, 280, 200, 100}));
  EXPECT_EQ(play["active"], true);
  EXPECT_EQ(play["interactable"], true);
  EXPECT_EQ(play["reachable"], true);
  const Json settings = control("Canvas/Menu/Settings");
  // Anchor and pivot are both the top right corner, so the 50 pixel square starts at 540 - 50 =
  // 490 and 960 - 50 = 910.
  EXPECT_EQ(settings["rect"], Json::array({490, 910, 50, 50}));
  EXPECT_EQ(settings["interactable"], false);
  EXPECT_EQ(settings["reachable"], false);
  const Json secret = control("Canvas/Menu/Secret");
  EXPECT_EQ(secret["active"], false);
  // Being active and being interactable are reported apart: Secret is hidden, but its own flag is
  // still on.
  EXPECT_EQ(secret["interactable"], true);

  // Switches off the group above Play and leaves the button's own flag alone, so the reported
  // value has to take the parents into account.
  world().find("Canvas/Menu")->getComponent<engine::CanvasGroup>()->interactable = false;
  EXPECT_EQ(control("Canvas/Menu/Play")["interactable"], false);

  const Json ui = section("ui");
  ASSERT_EQ(ui["canvases"].size(), 1u);
  EXPECT_EQ(ui["canvases"][0]["path"], "Canvas");
  // 540 / 1080 = 0.5, and 960 / 1920 gives the same.
  EXPECT_EQ(ui["canvases"][0]["scale"], 0.5);
  ASSERT_EQ(ui["groups"].size(), 1u);
  EXPECT_EQ(ui["groups"][0]["interactable"], false);
}

TEST_F(UiContentTest, ClickCommandPressesThroughTheEventSystem) {
  engine::installUiAutomation(eng());
  frames(1);
  // Read before the command, so the frame in its answer can be compared with where the clock
  // stood.
  const long long frame = eng().time().frameCount;
  const auto* cmd = eng().automation().command("click");
  ASSERT_NE(cmd, nullptr);
  const Json answer = (*cmd)({"Canvas/Menu/Play"});
  EXPECT_EQ(answer["ok"], true);
  EXPECT_EQ(answer["frame"], frame + 1) << "the press goes in with one frame";
  // No frames are run after the command, so the handlers must have finished by the time it
  // returns.
  EXPECT_EQ(manager_->started, 1);
  EXPECT_EQ(manager_->level, 3);
}

TEST_F(UiContentTest, ClickCommandRefusesWhatAPlayerCouldNotPress) {
  engine::installUiAutomation(eng());
  // The change is a plain function pointer, so its lambdas cannot capture anything; null leaves
  // the scene as loaded. Only part of the message is compared, which leaves the wording around it
  // free.
  struct Case {
    const char* name;
    void (*change)(engine::World&);
    const char* path;
    const char* error;  // part of the answer
  } cases[] = {
      {"missing", nullptr, "Canvas/Menu/Nope", "no control"},
      {"not a control", nullptr, "Canvas/Menu", "not a control"},
      {"inactive", nullptr, "Canvas/Menu/Secret", "inactive"},
      {"not interactable", nullptr, "Canvas/Menu/Settings", "not interactable"},
      {"group not interactable",
       [](engine::World& w) {
         w.find("Canvas/Menu")->getComponent<engine::CanvasGroup>()->interactable = false;
       },
       "Canvas/Menu/Play", "not interactable"},
      {"button component off",
       [](engine::World& w) {
         // A disabled component is refused as inactive, unlike one with its interactable flag off,
         // which has its own message.
         w.find("Canvas/Menu/Play")->getComponent<engine::Button>()->setEnabled(false);
       },
       "Canvas/Menu/Play", "inactive"},
      {"covered by a layer",
       [](engine::World& w) { w.find("Canvas")->transform().find("Blocker")->gameObject().setActive(true); },
       "Canvas/Menu/Play", "covered by 'Canvas/Blocker'"},
      {"parent hidden", [](engine::World& w) { w.find("Canvas/Menu")->setActive(false); }, "Canvas/Menu/Play",
       "inactive"},
  };
  for (const auto& c : cases) {
    // Rebuilds the world for each case, so one change cannot affect the next. GoogleTest has
    // already called SetUp once and calls TearDown at the end, so the pairs stay balanced;
    // manager_ and play_ are fetched anew.
    TearDown();
    SetUp();
    // Repeated for each case because the automation was installed on the engine that has just been
    // torn down.
    engine::installUiAutomation(eng());
    if (c.change) c.change(world());
    const std::string error = clickError(c.path);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": '" << error << "'";
    // A refusal must have no side effect: an error that came after the handler had run would still
    // fail here.
    EXPECT_EQ(manager_->started, 0) << c.name;
  }
}

}  // namespace
