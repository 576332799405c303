#include "ui/UiLayerComponents.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Registry.h"
#include "ui/ButtonEffects.h"
#include "ui/KyLayerManager.h"
#include "ui/KyMoLayerSetting.h"
#include "ui/KyMoveIndicator.h"
#include "ui/KyTutorialHand.h"
#include "ui/KyWallMarkers.h"
#include "ui/Ky_GamePlay.h"
#include "ui/Ky_Level_Ui.h"
#include "ui/Ky_Rate_Manager.h"
#include "ui/Ky_Ui_Main.h"
#include "ui/LevelComposer.h"
#include "ui/ScaleCompensators.h"
#include "ui/ToggleVisuals.h"

namespace {
// A binding's argument as an on/off flag: true, or any non-zero number.
bool flagOf(const nlohmann::json& argument) {
  if (argument.is_boolean()) return argument.get<bool>();
  if (argument.is_number()) return argument.get<double>() != 0.0;
  return false;
}
}  // namespace

void registerUiLayerComponents() {
  auto& r = engine::ComponentRegistry::instance();
  r.add<Ky_Rate_Manager>("Ky_Rate_Manager")
      .field("RateURL", &Ky_Rate_Manager::RateURL)
      .field("RatePopup", &Ky_Rate_Manager::RatePopup)
      .method("Ky_Rate",
              [](engine::Component& c, const nlohmann::json&) { static_cast<Ky_Rate_Manager&>(c).Ky_Rate(); })
      .method("Ky_Close", &Ky_Rate_Manager::Ky_Close);

  r.add<Ky_Ui_Main>("Ky_Ui_Main")
      .field("tap_to_play", &Ky_Ui_Main::tap_to_play)
      .field("logo", &Ky_Ui_Main::logo)
      .field("settings", &Ky_Ui_Main::settings)
      .field("GamePlay", &Ky_Ui_Main::GamePlay)
      .field("play", &Ky_Ui_Main::play)
      .field("shop", &Ky_Ui_Main::shop)
      .field("clem", &Ky_Ui_Main::clem)
      .field("img", &Ky_Ui_Main::img)
      .method("animateOnEnter", &Ky_Ui_Main::animateOnEnter)
      .method("animateOnExit", &Ky_Ui_Main::animateOnExit)
      .method("destroyMe", &Ky_Ui_Main::destroyMe);

  r.add<Ky_GamePlay>("Ky_GamePlay")
      .field("levelLabel", &Ky_GamePlay::levelLabel)
      .field("skipWallButton", &Ky_GamePlay::skipWallButton)
      .method("showSkipWallButton", &Ky_GamePlay::showSkipWallButton)
      .method("hideSkipWallButton", &Ky_GamePlay::hideSkipWallButton);
  r.add<Ky_Skip_Btn>("Ky_Skip_Btn")
      .field("iosContent", &Ky_Skip_Btn::iosContent)
      .field("androidContent", &Ky_Skip_Btn::androidContent);

  r.add<Ky_Level_Ui>("Ky_Level_Ui")
      .field("topRibbon", &Ky_Level_Ui::topRibbon)
      .field("nextButton", &Ky_Level_Ui::nextButton)
      .field("btnskip", &Ky_Level_Ui::btnskip)
      .method("animate", &Ky_Level_Ui::animate);
  r.add<KyNextBtn>("KyNextBtn").field("content", &KyNextBtn::content).method("animate", &KyNextBtn::animate);

  r.add<KyMoLayerSetting>("KyMoLayerSetting")
      .field("soundButton", &KyMoLayerSetting::soundButton)
      .field("vibrationButton", &KyMoLayerSetting::vibrationButton)
      .field("listOfAnimationObjects", &KyMoLayerSetting::listOfAnimationObjects)
      .method("animateOnEnter", &KyMoLayerSetting::animateOnEnter)
      .method("didSelectSoundButton", &KyMoLayerSetting::didSelectSoundButton)
      .method("didSelectVibrationButton", &KyMoLayerSetting::didSelectVibrationButton)
      .method("didSelectGdprButton", &KyMoLayerSetting::didSelectGdprButton);
  r.add<KyLayerManager>("KyLayerManager")
      .field("popup", &KyLayerManager::popup)
      .field("yesButton", &KyLayerManager::yesButton)
      .field("noButton", &KyLayerManager::noButton)
      .method("prepare", &KyLayerManager::prepare);
  r.add<Ky_Toggle_Btn>("Ky_Toggle_Btn")
      .field("activeToggle", &Ky_Toggle_Btn::activeToggle)
      .field("inactiveToggle", &Ky_Toggle_Btn::inactiveToggle)
      .method("setActiveState", [](engine::Component& c, const nlohmann::json& argument) {
        static_cast<Ky_Toggle_Btn&>(c).setActiveState(flagOf(argument));
      });
  r.add<Ky_Start>("Ky_Start")
      .field("index", &Ky_Start::index)
      .field("activeState", &Ky_Start::activeState)
      .field("inactiveState", &Ky_Start::inactiveState)
      .method("refreshState", [](engine::Component& c, const nlohmann::json& argument) {
        static_cast<Ky_Start&>(c).refreshState(flagOf(argument));
      });

  r.add<KyScale>("KyScale")
      .field("FixeScale", &KyScale::FixeScale)
      .field("parent", &KyScale::parent)
      .method("applyInEditor", &KyScale::applyInEditor);
  r.add<KyScale_Y>("KyScale_Y")
      .field("FixeScale", &KyScale_Y::FixeScale)
      .field("parent", &KyScale_Y::parent)
      .method("applyInEditor", &KyScale_Y::applyInEditor);
  r.add<KyScale_Y_X>("KyScale_Y_X")
      .field("FixeScale", &KyScale_Y_X::FixeScale)
      .field("parent", &KyScale_Y_X::parent)
      .field("parent2", &KyScale_Y_X::parent2)
      .method("applyInEditor", &KyScale_Y_X::applyInEditor);
  r.add<KyScale_Y_Z>("KyScale_Y_Z")
      .field("FixeScale", &KyScale_Y_Z::FixeScale)
      .field("parent_X_Y", &KyScale_Y_Z::parent_X_Y)
      .field("parent_Z", &KyScale_Y_Z::parent_Z)
      .method("applyInEditor", &KyScale_Y_Z::applyInEditor);

  r.add<KySizebutton>("KySizebutton")
      .field("start_scale", &KySizebutton::start_scale)
      .field("content_sprite", &KySizebutton::content_sprite)
      .field("scaleTo", &KySizebutton::scaleTo);
  r.add<KyClickSound>("KyClickSound");
  r.add<KyMoveIndicator>("KyMoveIndicator").field("pointer", &KyMoveIndicator::pointer);
  r.add<KyTutorialHand>("KyTutorialHand").field("indicator", &KyTutorialHand::indicator);
  r.add<KyWallMarkers>("KyWallMarkers").field("markers", &KyWallMarkers::markers);
  r.add<movetarget>("movetarget")
      .field("plus", &movetarget::plus)
      .field("endposition", &movetarget::endposition)
      .method("pluse5", &movetarget::pluse5);
  r.add<rotate>("rotate");

  // The field lives in the shared base, so the member type is named for the conversion.
  r.add<KYManagerComposer>("KYManagerComposer")
      .field<engine::ObjRef>("levelParent", &KYManagerComposer::levelParent);
  r.add<KyManagerComp>("KyManagerComp").field<engine::ObjRef>("levelParent", &KyManagerComp::levelParent);
}
