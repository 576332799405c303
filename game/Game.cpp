/*
 * Wires the game into an engine in two stages. The component types of every layer go into one
 * process-wide registry, then services, preference rules, automation commands and state sections
 * are attached to the engine passed in. Install runs the registration itself, so a caller needs
 * only that one call for each engine.
 */
#include "game/Game.h"

#include "ads/AdsComponents.h"
#include "base/Ky_Sound_Manager.h"
#include "base/Var.h"
#include "board/BoardComponents.h"
#include "editor/EditorComponents.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderComponents.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Ui.h"
#include "game/Accessibility.h"
#include "game/FlowComponents.h"
#include "game/GameAutomation.h"
#include "game/KyGameManager.h"
#include "kit/KitComponents.h"
#include "level/HouseComponents.h"
#include "ui/UiLayerComponents.h"

namespace game {

void registerComponents() {
  engine::registerRenderComponents();
  engine::registerAudioComponents();
  engine::registerUiComponents();
  registerBoardComponents();
  registerHouseComponents();
  registerGameManager();
  registerUiLayerComponents();
  registerFlowComponents();
  kit::registerComponents();
  ads::registerComponents();
  editor::registerEditorComponents(engine::ComponentRegistry::instance());
  Ky_Sound_Manager::registerType(engine::ComponentRegistry::instance());
}

void install(engine::Engine& engine) {
  // Types come first, so that component names resolve before any installer below has run.
  registerComponents();
  // The level reached only rises, whichever copy of the game on this data folder got there.
  engine.prefs().keepHighest(Var::Pref::level);
  // The returned service is dropped; asking for it here means later lookups on this engine, such
  // as the automation's tween section, have one to find.
  engine.service<engine::Tweens>();
  engine::installUi(engine);
  engine::installAudioAutomation(engine);
  installAutomation(engine);
  kit::install(engine);
  ads::install(engine);
  editor::installEditorAutomation(engine);
  installAccessibility(engine);
}

}  // namespace game
