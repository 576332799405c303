// The gameplay controller's fields and bindable handlers, by the names scenes use.
#include "engine/scene/Registry.h"
#include "game/KyGameManager.h"

// Puts KyGameManager into the shared component registry, so that a scene can create it by name,
// fill its references and bind controls to its handlers. Each string is the scene's side of a link
// and each member pointer the code's side: a C++ member may be renamed freely while its string
// stays, but a changed string no longer matches scenes that hold the old one. CreateHouse and
// MyHouse both end in prepareHouse(), and the two rate handlers have empty bodies, so their
// bindings resolve without doing anything.
void registerGameManager() {
  engine::ComponentRegistry::instance()
      .add<KyGameManager>("KyGameManager")
      .field("houseTemplate", &KyGameManager::houseTemplate)
      .field("cameraAncer", &KyGameManager::cameraAncer)
      .field("cam", &KyGameManager::cam)
      .field("ground", &KyGameManager::ground)
      .field("ky_Menu", &KyGameManager::ky_Menu)
      .field("ui_LevelCompleted", &KyGameManager::ui_LevelCompleted)
      .field("ui_Gameplay", &KyGameManager::ui_Gameplay)
      .field("ui_Tutorial", &KyGameManager::ui_Tutorial)
      .field("ui_SettingsLayer", &KyGameManager::ui_SettingsLayer)
      .field("ui_ExitLayer", &KyGameManager::ui_ExitLayer)
      .field("levelup", &KyGameManager::levelup)
      .method("onLevelStarted", &KyGameManager::onLevelStarted)
      .method("didSelectMenuSettings", &KyGameManager::didSelectMenuSettings)
      .method("didSelectSettingsBack", &KyGameManager::didSelectSettingsBack)
      .method("openExitLayer", &KyGameManager::openExitLayer)
      .method("didSelectExitLayerYes", &KyGameManager::didSelectExitLayerYes)
      .method("didSelectExitLayerNo", &KyGameManager::didSelectExitLayerNo)
      .method("didSelectLevelCompletedNext", &KyGameManager::didSelectLevelCompletedNext)
      .method("didSelectSkipWallVideoButton", &KyGameManager::didSelectSkipWallVideoButton)
      .method("didSelectAndroidRateClose", &KyGameManager::didSelectAndroidRateClose)
      .method("didSelectAndroidRateRate", &KyGameManager::didSelectAndroidRateRate)
      .method("CreateHouse", &KyGameManager::CreateHouse)
      .method("MyHouse", &KyGameManager::MyHouse);
}
