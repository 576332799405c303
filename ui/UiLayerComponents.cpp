/*
 * Gathers the registerType calls of the UI components into one function that runs them on the
 * shared registry. Each call gives the registry a component's type, its name and its bound
 * members. A new component needs its header included here and a line in the function.
 */
#include "ui/UiLayerComponents.h"

#include "engine/scene/Registry.h"
#include "ui/ButtonEffects.h"
#include "ui/KyLayerManager.h"
#include "ui/KyMoLayerSetting.h"
#include "ui/KyTutorialHand.h"
#include "ui/KyWallMarkers.h"
#include "ui/Ky_GamePlay.h"
#include "ui/Ky_HudNote.h"
#include "ui/Ky_LevelStars.h"
#include "ui/Ky_LevelTally.h"
#include "ui/Ky_Level_Ui.h"
#include "ui/Ky_Rate_Manager.h"
#include "ui/Ky_RetryControls.h"
#include "ui/Ky_StarTotal.h"
#include "ui/Ky_SwipeCounter.h"
#include "ui/Ky_TipButton.h"
#include "ui/Ky_Ui_Main.h"
#include "ui/LevelComposer.h"
#include "ui/ScaleCompensators.h"
#include "ui/ToggleVisuals.h"

// A header may hold several types, and each needs its own call: ScaleCompensators.h alone accounts
// for four.
void registerUiLayerComponents() {
  auto& r = engine::ComponentRegistry::instance();
  Ky_Rate_Manager::registerType(r);
  Ky_Ui_Main::registerType(r);
  Ky_GamePlay::registerType(r);
  Ky_Skip_Btn::registerType(r);
  Ky_SwipeCounter::registerType(r);
  Ky_TipButton::registerType(r);
  Ky_LevelStars::registerType(r);
  Ky_LevelTally::registerType(r);
  Ky_HudNote::registerType(r);
  Ky_RetryControls::registerType(r);
  Ky_StarTotal::registerType(r);
  Ky_Level_Ui::registerType(r);
  KyNextBtn::registerType(r);
  KyMoLayerSetting::registerType(r);
  KyLayerManager::registerType(r);
  Ky_Toggle_Btn::registerType(r);
  Ky_Start::registerType(r);
  KyScale::registerType(r);
  KyScale_Y::registerType(r);
  KyScale_Y_X::registerType(r);
  KyScale_Y_Z::registerType(r);
  KySizebutton::registerType(r);
  KyClickSound::registerType(r);
  KyTutorialHand::registerType(r);
  KyWallMarkers::registerType(r);
  movetarget::registerType(r);
  rotate::registerType(r);
  // The two composers share start() through KyLevelComposition but are registered under their own
  // names; the base itself is not registered.
  KYManagerComposer::registerType(r);
  KyManagerComp::registerType(r);
}
