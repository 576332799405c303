#include "game/KyGameManager.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

#include "ads/AdRewards.h"
#include "ads/adsrewrded.h"
#include "base/Ky_Sound_Manager.h"
#include "base/Var.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "game/KyLevelMap.h"
#include "kit/KyKit.h"
#include "kit/KyMoCA.h"
#include "ui/KyLayerManager.h"
#include "ui/KyMoLayerSetting.h"
#include "ui/Ky_GamePlay.h"
#include "ui/Ky_Level_Ui.h"
#include "ui/Ky_Rate_Manager.h"
#include "ui/Ky_Ui_Main.h"

namespace {
float yawOf(const engine::GameObject& o) { return o.transform().localEulerAngles().y; }
}  // namespace

// Starts the countdown at the full delay. From the field's default of 0 the skip would be offered
// on the first frame of play.
KyGameManager::KyGameManager() : timerForSkipButton(KyMoCA::GetSkipWallButtonAppearDelay()) {}

void KyGameManager::start() {
  auto& engine = engine::Engine::current();
  engine.time().targetFrameRate = 60;
  if (replayPlanned()) {
    startReplay();
    return;
  }
  Var::setReplayedLevel(0);  // a gameplay scene loaded some other way than by leaving a replay
  level = Var::getLevel();
  prepareHouse();
  if (auto* map = engine.world().findObjectOfType<KyLevelMap>(true)) map->openIfAsked();
  firstRunSoundChoice();
  // Once per install on Android, past the threshold: the kit takes the install's rate prompt.
  // Its answer is not used; nothing is shown here.
  auto& prefs = engine.prefs();
  if (Var::IsAndroid() && prefs.getInt(Var::Pref::androidRateShowed, 0) == 0 &&
      level > KyMoCA::GetRateUsAfterLevel()) {
    prefs.setInt(Var::Pref::androidRateShowed, 1);
    KyKit::showCustomRateAppPopup();
  }
}

// Applies the configured sound default a single time. The flag in the prefs makes later starts
// return early, so they leave the player's own sound setting alone.
void KyGameManager::firstRunSoundChoice() {
  auto& prefs = engine::Engine::current().prefs();
  if (prefs.getInt(Var::Pref::abTestSounds, 0) != 0) return;
  prefs.setInt(Var::Pref::abTestSounds, 1);
  if (auto* sound = Ky_Sound_Manager::Instance()) sound->setSoundEnabled(KyMoCA::GetSoundEnabled() == 1);
}

void KyGameManager::onEnable() {
  // The listeners capture a Ref and test it when called, rather than relying on a raw this
  // pointer.
  engine::Ref<KyGameManager> self(this);
  failedListener_ = KyBoderManager::onFailedMovement().add([self](KyBoderManager::MOVE_SIDE s) {
    if (self) self->cameraFailedMovement(s);
  });
  successListener_ = KyBoderManager::onSuccessMovement().add([self](KyBoderManager::MOVE_SIDE s) {
    if (self) self->cameraSuccessMovement(s);
  });
  rewardListener_ = engine::Engine::current().service<ads::AdRewards>().skipWallVideoFinished.add([self] {
    if (self) self->onSkipWallVideoFinished();
  });
}

// Removes exactly the listeners whose ids onEnable() saved. If they stayed, enabling the component
// again would add a second set and one board move would run its camera reaction twice.
void KyGameManager::onDisable() {
  KyBoderManager::onFailedMovement().remove(failedListener_);
  KyBoderManager::onSuccessMovement().remove(successListener_);
  engine::Engine::current().service<ads::AdRewards>().skipWallVideoFinished.remove(rewardListener_);
}

void KyGameManager::update() {
  auto& engine = engine::Engine::current();
  const float dt = engine.time().deltaTime;
  masteryUpdate(dt);
  retryUpdate();

  if (levelStarted && !levelCompleted) {
    timerForSkipButton -= dt;
    if (timerForSkipButton <= 0.f) {
      timerForSkipButton = KyMoCA::GetSkipWallButtonAppearDelay();
      // The player has been on this wall a while: offer the skip, once per wall (showing it
      // again would slide it out of view and in again).
      auto* hud = component<Ky_GamePlay>(ui_Gameplay);
      if (hud && !skipWallButtonOffered_) {
        hud->showSkipWallButton();
        skipWallButtonOffered_ = true;
      }
    }
  }

  if (house) {
    if (levelCompleted && cam) cam->transform().lookAt(house->transform().position());
    bool all = !house->walls.empty();
    const auto walls = house->walls;
    for (auto& w : walls) {
      if (!w) continue;
      if (w->isFullyPainted && !w->wallSuccessfullyCompleted) {
        w->wallSuccessfullyCompleted = true;
        wallCompleted(*w);
      }
      all = all && w->isFullyPainted;
    }
    if (all) onLevelCompleted();
    if (canManualyRotateHouse && cameraAncer) {
      const glm::quat target = engine::quatFromEuler({0.f, swipedDistance * 0.25f + rotation_now, 0.f});
      const float t = std::clamp(8.f * dt, 0.f, 1.f);
      cameraAncer->transform().setLocalRotation(
          glm::slerp(cameraAncer->transform().localRotation(), target, t));
    }
  }

  auto& input = engine.input();
  using engine::GesturePhase;
  const engine::PointerGesture g = input.gesture();
  // A finger that rests (or none) is nobody's; the mouse always rests somewhere.
  const bool onWidget =
      (g.phase != GesturePhase::None || !Var::IsMobile()) && engine::EventSystem::isOverWidget(engine, g);
  if (!onWidget) {
    if (g.phase == GesturePhase::Began)
      touch_begin(g.point);
    else if (g.phase == GesturePhase::Moved)
      touch_moved(g.point);
    else if (g.phase == GesturePhase::Ended)
      touch_end(g.point);
  }
  // The mouse always rests somewhere: over a widget the back key keeps to the widget's rule.
  const bool mouseOnWidget = !Var::IsMobile() && onWidget;

  if (input.getKeyDown(engine::Key::Escape) && !levelStarted) {
    // An open layer covers the screen with its shade, so the pointer always rests on a widget
    // then: the back key closes the layer wherever the pointer is. It acts on the layer on top:
    // the rate popup, shown over everything, closes as its "later" closes it.
    const bool settingsOpen = ui_SettingsLayer && ui_SettingsLayer->activeSelf();
    const bool exitOpen = ui_ExitLayer && ui_ExitLayer->activeSelf();
    if (Ky_Rate_Manager* rate = ratePopupShowing())
      rate->Ky_Close();
    else if (settingsOpen)
      didSelectSettingsBack();
    else if (exitOpen)
      didSelectExitLayerNo();
    else if (ui_ExitLayer && !mouseOnWidget)
      openExitLayer();
  }
}

// The first touch after completion stops the idle spin and hands the house to the player. Without
// the kill, the tween and update() would both be turning the anchor.
void KyGameManager::touch_begin(const glm::vec3& point) {
  auto& tw = engine::Tweens::get();
  if (levelCompleted && tw.isTweening(kIdleSpinId)) {
    tw.kill(kIdleSpinId);
    if (cameraAncer) rotation_now = yawOf(*cameraAncer);
    canManualyRotateHouse = true;
  }
  if (canManualyRotateHouse) {
    touchBeginPos = point;
    // Zeroing the swipe and rereading the yaw go together: the new target equals the present
    // rotation, so the house does not jump back to an earlier drag.
    swipedDistance = 0.f;
    if (cameraAncer) rotation_now = yawOf(*cameraAncer);
  }
}

void KyGameManager::touch_moved(const glm::vec3& point) {
  // Measured from the touch-down point, not from the last move, so repeated calls do not add up.
  // Vertical movement is ignored.
  if (canManualyRotateHouse) swipedDistance = point.x - touchBeginPos.x;
}

// Nothing is reset on release: swipedDistance keeps its value and update() goes on easing towards
// the last target.
void KyGameManager::touch_end(const glm::vec3&) {}

void KyGameManager::didSelectMenuSettings() {
  if (!ui_SettingsLayer) return;
  ui_SettingsLayer->setActive(true);
  if (auto* layer = component<KyMoLayerSetting>(ui_SettingsLayer)) layer->animateOnEnter();
}

void KyGameManager::didSelectSettingsBack() {
  if (ui_SettingsLayer) ui_SettingsLayer->setActive(false);
}

Ky_Rate_Manager* KyGameManager::ratePopupShowing() const {
  auto* rate = engine::Engine::current().world().findObjectOfType<Ky_Rate_Manager>();
  return rate && rate->RatePopup && rate->RatePopup->activeInHierarchy() ? rate : nullptr;
}

void KyGameManager::openExitLayer() {
  // Never beneath the rate popup, whose shade would leave its buttons out of reach.
  if (!ui_ExitLayer || ratePopupShowing()) return;
  ui_ExitLayer->setActive(true);
  if (auto* layer = component<KyLayerManager>(ui_ExitLayer)) layer->prepare();
}

void KyGameManager::didSelectExitLayerYes() { engine::Engine::current().quit(); }

void KyGameManager::didSelectExitLayerNo() {
  if (ui_ExitLayer) ui_ExitLayer->setActive(false);
}

// Off mobile the reward is given at once. On a phone this only asks for the video, and the reward
// comes back through rewardListener_; with no adsrewrded in the world the press does nothing.
void KyGameManager::didSelectSkipWallVideoButton() {
  if (!Var::IsMobile()) afterSkipWallVideoReward();
  // On a phone the reward waits for a watched video (onSkipWallVideoFinished).
  else if (auto* ads = engine::Engine::current().world().findObjectOfType<adsrewrded>())
    ads->SkipLevel();
}

// The controller's fields and bindable handlers, by the names scenes use.
void KyGameManager::registerType(engine::ComponentRegistry& r) {
  r.add<KyGameManager>("KyGameManager")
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
      .method("didSelectReplayMenu", &KyGameManager::didSelectReplayMenu)
      .method("onLevelStarted", &KyGameManager::onLevelStarted)
      .method("didSelectMenuSettings", &KyGameManager::didSelectMenuSettings)
      .method("didSelectSettingsBack", &KyGameManager::didSelectSettingsBack)
      .method("openExitLayer", &KyGameManager::openExitLayer)
      .method("didSelectExitLayerYes", &KyGameManager::didSelectExitLayerYes)
      .method("didSelectExitLayerNo", &KyGameManager::didSelectExitLayerNo)
      .method("didSelectLevelCompletedNext", &KyGameManager::didSelectLevelCompletedNext)
      .method("didSelectSkipWallVideoButton", &KyGameManager::didSelectSkipWallVideoButton)
      .method("didSelectMoveTip", &KyGameManager::didSelectMoveTip)
      .method("didSelectRestartWall", &KyGameManager::didSelectRestartWall)
      .method("didSelectUndo", &KyGameManager::didSelectUndo)
      .method("didSelectAndroidRateClose", &KyGameManager::didSelectAndroidRateClose)
      .method("didSelectAndroidRateRate", &KyGameManager::didSelectAndroidRateRate)
      .method("CreateHouse", &KyGameManager::CreateHouse)
      .method("MyHouse", &KyGameManager::MyHouse);
}

void registerGameManager() {
  KyGameManager::registerType(engine::ComponentRegistry::instance());
  KyLevelMap::registerType(engine::ComponentRegistry::instance());
}
