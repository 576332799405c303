/*
 * Checks that components can be reached by name alone, the way scene data reaches them. One test
 * walks a table of names through the registry, building each class and looking up its fields and
 * handlers; another calls a single handler with several JSON arguments; the last loads a whole
 * scene from JSON and follows a click through to the stored preference. Each test relies on SetUp
 * having filled the registry first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/KyFader.h"
#include "board/KyMoveIndicator.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "game/FlowComponents.h"
#include "game/KyLoadingManager.h"
#include "game/ui/UiLayerFixture.h"
#include "ui/ButtonEffects.h"
#include "ui/KyLayerManager.h"
#include "ui/KyMoLayerSetting.h"
#include "ui/KyTutorialHand.h"
#include "ui/KyWallMarkers.h"
#include "ui/Ky_GamePlay.h"
#include "ui/Ky_Level_Ui.h"
#include "ui/Ky_Ui_Main.h"
#include "ui/LevelComposer.h"
#include "ui/ScaleCompensators.h"
#include "ui/ToggleVisuals.h"

namespace {
using engine::GameObject;

// Adds the flow components to what the UI layer fixture registers, because the table below draws
// on both.
class RegistrationTest : public uitest::UiLayerTest {
 protected:
  void SetUp() override {
    // The base step installs the game on the engine and registers the UI layer components, so it
    // goes first. gtest runs SetUp before each test, so the same names are registered again when
    // the tests share a process.
    UiLayerTest::SetUp();
    registerFlowComponents();
  }
};

// Builds an instance through the type's own factory and tests its class with dynamic_cast. A null
// result gives false, and a class derived from T also passes. The instance belongs to no game
// object and is gone on return.
template <class T>
bool makes(const engine::ComponentType& type) {
  auto made = type.make();
  return dynamic_cast<T*>(made.get()) != nullptr;
}

TEST_F(RegistrationTest, EveryComponentIsKnownByNameWithItsFieldsAndHandlers) {
  struct Case {
    const char* name;
    // Holds one instantiation of makes, so rows for different classes fit in one vector.
    std::function<bool(const engine::ComponentType&)> isRightClass;
    // The complete list: its length is compared too, so a newly registered field needs adding to
    // its row.
    std::vector<const char*> fields;
    // Handlers that must exist. Their number is not compared, so a type may have more than its row
    // names.
    std::vector<const char*> methods;
  };
  const std::vector<Case> cases = {
      {"Ky_Ui_Main",
       makes<Ky_Ui_Main>,
       {"tap_to_play", "logo", "settings", "GamePlay", "play", "shop", "clem", "img"},
       {"animateOnEnter", "animateOnExit", "destroyMe"}},
      {"Ky_GamePlay",
       makes<Ky_GamePlay>,
       {"levelLabel", "skipWallButton"},
       {"showSkipWallButton", "hideSkipWallButton"}},
      {"Ky_Skip_Btn", makes<Ky_Skip_Btn>, {"iosContent", "androidContent"}, {}},
      {"Ky_Level_Ui", makes<Ky_Level_Ui>, {"topRibbon", "nextButton", "btnskip"}, {"animate"}},
      {"KyNextBtn", makes<KyNextBtn>, {"content"}, {"animate"}},
      {"KyMoLayerSetting",
       makes<KyMoLayerSetting>,
       {"soundButton", "vibrationButton", "reducedMotionButton", "highContrastButton",
        "listOfAnimationObjects"},
       {"animateOnEnter", "didSelectSoundButton", "didSelectVibrationButton", "didSelectGdprButton",
        "didSelectReducedMotionButton", "didSelectHighContrastButton"}},
      {"KyLayerManager", makes<KyLayerManager>, {"popup", "yesButton", "noButton"}, {"prepare"}},
      {"Ky_Toggle_Btn", makes<Ky_Toggle_Btn>, {"activeToggle", "inactiveToggle"}, {"setActiveState"}},
      {"Ky_Start", makes<Ky_Start>, {"index", "activeState", "inactiveState"}, {"refreshState"}},
      {"KyScale", makes<KyScale>, {"FixeScale", "parent"}, {"applyInEditor"}},
      {"KyScale_Y", makes<KyScale_Y>, {"FixeScale", "parent"}, {"applyInEditor"}},
      {"KyScale_Y_X", makes<KyScale_Y_X>, {"FixeScale", "parent", "parent2"}, {"applyInEditor"}},
      {"KyScale_Y_Z", makes<KyScale_Y_Z>, {"FixeScale", "parent_X_Y", "parent_Z"}, {"applyInEditor"}},
      {"KySizebutton", makes<KySizebutton>, {"start_scale", "content_sprite", "scaleTo"}, {}},
      {"KyClickSound", makes<KyClickSound>, {}, {}},
      {"KyMoveIndicator", makes<KyMoveIndicator>, {"pointer"}, {}},
      {"KyTutorialHand", makes<KyTutorialHand>, {"indicator"}, {}},
      {"KyWallMarkers", makes<KyWallMarkers>, {"markers"}, {}},
      {"movetarget", makes<movetarget>, {"plus", "endposition"}, {"pluse5"}},
      {"rotate", makes<rotate>, {}, {}},
      {"KYManagerComposer", makes<KYManagerComposer>, {"levelParent"}, {}},
      {"KyManagerComp", makes<KyManagerComp>, {"levelParent"}, {}},
      {"KyLoadingManager",
       makes<KyLoadingManager>,
       {"fill_image", "ui_loading_finished", "loading", "started_loading_banner", "ulmaro_gdpr_ui"},
       {}},
      {"KyFader", makes<KyFader>, {"start", "fadeDamp", "fadeScene", "alpha", "fadeColor", "isFadeIn"}, {}},
  };
  auto& registry = engine::ComponentRegistry::instance();
  for (const Case& c : cases) {
    const engine::ComponentType* type = registry.find(c.name);
    // Stops the test at the first unknown name, since the checks after it dereference the type.
    ASSERT_NE(type, nullptr) << c.name;
    EXPECT_TRUE(c.isRightClass(*type)) << c.name;
    // The count and the lookups by name work together: with KyFader's six distinct names all found
    // and a count of six, there is no unlisted field.
    EXPECT_EQ(type->fields.size(), c.fields.size()) << c.name;
    for (const char* f : c.fields) EXPECT_NE(type->field(f), nullptr) << c.name << "." << f;
    for (const char* m : c.methods) EXPECT_NE(type->method(m), nullptr) << c.name << "." << m;
  }
  // Both types list the single field levelParent, so the field checks cannot tell them apart, and
  // the class check in the loop would pass if one name made a subclass of the other. The loop has
  // already asserted that this name is found.
  EXPECT_FALSE(makes<KyManagerComp>(*registry.find("KYManagerComposer"))) << "two names, two classes";
}

TEST_F(RegistrationTest, ToggleHandlersReadTheBindingsArgumentAsAFlag) {
  auto& toggle = with<Ky_Toggle_Btn>("Toggle");
  GameObject& on = object("On", &toggle.gameObject());
  GameObject& off = object("Off", &toggle.gameObject());
  toggle.activeToggle = &on;
  toggle.inactiveToggle = &off;
  // The dotted component and method name has the same form as an onClick entry in a scene.
  const engine::MethodCall* set =
      engine::ComponentRegistry::instance().findMethod("Ky_Toggle_Btn.setActiveState");
  ASSERT_NE(set, nullptr);
  // Numbers count as flags, 1 on and 0 off, while null and a string, even "yes", mean off. The
  // first four rows flip the state back and forth.
  const std::pair<nlohmann::json, bool> cases[] = {{true, true}, {false, false},   {1, true},
                                                   {0, false},   {nullptr, false}, {"yes", false}};
  for (const auto& [argument, state] : cases) {
    (*set)(toggle, argument);
    EXPECT_EQ(on.activeSelf(), state) << argument.dump();
    EXPECT_EQ(off.activeSelf(), !state) << argument.dump();
  }
}

TEST_F(RegistrationTest, ASceneBuildsTheLayersAndItsSoundControlWorksThroughAClick) {
  // References are full paths from the scene root, and some name objects that appear later in the
  // text, such as Settings pointing at its own child Sound.
  writeContent("Scenes/Menu.json", R"({"objects": [
      {"name": "SoundManager", "components": [{"type": "Ky_Sound_Manager"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Settings", "components": [
          {"type": "KyMoLayerSetting", "soundButton": {"ref": "Canvas/Settings/Sound"},
           "vibrationButton": {"ref": "Canvas/Settings/Vibration"},
           "listOfAnimationObjects": [{"ref": "Canvas/Settings/Vibration"}]}],
         "children": [
          {"name": "Sound", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [100, 100], "sizeDelta": [200, 100]},
            {"type": "Image"},
            {"type": "Button", "onClick": [{"target": {"ref": "Canvas/Settings"},
                                            "method": "KyMoLayerSetting.didSelectSoundButton"}]},
            {"type": "Ky_Toggle_Btn", "activeToggle": {"ref": "Canvas/Settings/Sound/On"},
             "inactiveToggle": {"ref": "Canvas/Settings/Sound/Off"}}],
           "children": [{"name": "On"}, {"name": "Off"}]},
          {"name": "Vibration", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]},
        {"name": "Exit", "components": [
          {"type": "KyLayerManager", "popup": {"ref": "Canvas/Exit/Popup"}, "yesButton": {"ref": "Canvas/Exit/Popup/Yes"},
           "noButton": {"ref": "Canvas/Exit/Popup/No"}}],
         "children": [{"name": "Popup", "children": [{"name": "Yes"}, {"name": "No"}]}]}]}]})");
  ASSERT_TRUE(world().loadSceneNow("Menu"));
  auto* settings = world().findObjectOfType<KyMoLayerSetting>();
  auto* exitLayer = world().findObjectOfType<KyLayerManager>();
  ASSERT_TRUE(settings && exitLayer);
  // Set only if the paths in the JSON were resolved to objects.
  ASSERT_TRUE(settings->soundButton && settings->vibrationButton);
  ASSERT_EQ(settings->listOfAnimationObjects.size(), 1u);
  EXPECT_EQ(exitLayer->popup.get(), world().find("Canvas/Exit/Popup"));

  const auto& registry = engine::ComponentRegistry::instance();
  (*registry.findMethod("KyLayerManager.prepare"))(*exitLayer, nullptr);
  // Preparing the layer shrinks its popup to nothing.
  EXPECT_EQ(exitLayer->popup->transform().localScale(), glm::vec3(0.f));
  (*registry.findMethod("KyMoLayerSetting.animateOnEnter"))(*settings, nullptr);
  // Kept as a pointer while the object is active, because find would no longer return it after the
  // click. The scene marks neither On nor Off inactive, so showing just one of them is the work of
  // the components.
  GameObject* on = world().find("Canvas/Settings/Sound/On");
  ASSERT_NE(on, nullptr);
  EXPECT_TRUE(on->activeSelf());
  EXPECT_EQ(world().find("Canvas/Settings/Sound/Off"), nullptr) << "inactive objects are not found";

  // The middle of the Sound control: anchors and pivot are at zero, so it spans 100 to 300 across
  // and 100 to 200 up.
  mouseClick({200.f, 150.f}, {200.f, 150.f});
  // The default of -1 tells a choice that was never stored from a stored 0.
  EXPECT_EQ(eng().prefs().getInt("sound_enabled", -1), 0);
  EXPECT_FALSE(on->activeSelf());
  EXPECT_NE(world().find("Canvas/Settings/Sound/Off"), nullptr);
}

}  // namespace
