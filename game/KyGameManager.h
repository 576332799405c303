#pragma once
// The controller of a gameplay scene: one level, from the menu through every wall to the
// level-complete screen. Its level selection, house assembly and camera framing members call the
// functions of level/ (game/KyGameManagerHouse.cpp).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "board/KyBoderManager.h"
#include "board/Ky_Wall_Manager.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/FieldValue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "level/CameraFraming.h"
#include "level/HouseBounds.h"
#include "level/HouseComponents.h"
#include "level/HouseSelection.h"
#include "level/LevelScore.h"
#include "level/SafeFrame.h"
#include "puzzle/Layout.h"
#include "puzzle/MoveTip.h"

class Ky_Rate_Manager;

class KyGameManager : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  // Tween ids other code stops or tests.
  static constexpr int kCameraMoveId = level::kCameraMoveId;
  static constexpr int kDelayedHintId = 99874;
  static constexpr int kIdleSpinId = 22355;
  static constexpr int kMaxHouseDraws = level::kMaxHouseDraws;
  // On desktop the move tip is free once the player has been this long on a wall.
  static constexpr float kTipFreeAfterSeconds = 10.f;
  // Set once the first move tip has said what it is.
  static constexpr const char* kTipExplainedPref = "tipExplained";
  static constexpr const char* kTipExplainedText = "TIP shows the best next move";
  static constexpr const char* kNoTipVideoText = "no video right now, try again soon";
  // Round the finished house the far edge of the ground is drawn no higher than this (device
  // height, 1 at the top of the screen): the top 8 % of the screen shows sky.
  static constexpr float kSkyHorizonNdc = 0.84f;

  KyGameManager();

  // Scene references.
  engine::TemplateRef houseTemplate;
  engine::ObjRef cameraAncer;
  engine::ObjRef cam;
  engine::ObjRef ground;
  engine::ObjRef ky_Menu;
  engine::ObjRef ui_LevelCompleted;
  engine::ObjRef ui_Gameplay;
  engine::ObjRef ui_Tutorial;
  engine::ObjRef ui_SettingsLayer;
  engine::ObjRef ui_ExitLayer;
  engine::Ref<engine::AudioSource> levelup;
  // Set when the scene's controller plays a finished level again (game::ReplayPlan): at once,
  // never touching the saved progress, asking for no interstitial (game/ReplayFlow.cpp).
  bool replay = false;

  // Run-time state.
  engine::Ref<KyHomeManager> house;
  bool levelCompleted = false;
  bool levelStarted = false;
  bool canManualyRotateHouse = false;
  int level = 1;
  float swipedDistance = 0.f;
  float rotation_now = 0.f;
  glm::vec3 touchBeginPos{0.f};
  float timerForSkipButton = 0.f;
  glm::vec2 biggestWallSize{0.f};
  engine::Ref<Ky_Wall_Manager> currentWall;
  std::vector<std::string> housePaths;  // the four wall paths the house was built from, slot order
  // The lens that holds the house in the part of the screen the interface leaves free.
  float sceneFieldOfView = 0.f;  // the camera's own, read when it is first framed
  level::FreeRectEase houseFrameEase;
  level::LevelScore score;               // swipes and par, wall by wall (game/MasteryFlow.cpp)
  float secondsOnWall = 0.f;             // since the current wall became playable
  std::optional<puzzle::Move> tipShown;  // the move tip on the wall now, until the next swipe

  // Engine hooks.
  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  void lateUpdate() override;

  // Command handlers bound to controls in the scenes.
  void onLevelStarted();
  void didSelectMenuSettings();
  void didSelectSettingsBack();
  // Opens the exit question, unless the rate popup shows: a layer never opens beneath another.
  void openExitLayer();
  void didSelectExitLayerYes();
  void didSelectExitLayerNo();
  void didSelectLevelCompletedNext();
  void didSelectSkipWallVideoButton();
  // The move tip button: free on desktop after kTipFreeAfterSeconds, after a watched video on a
  // phone.
  void didSelectMoveTip();
  bool tipOffered() const;
  // Shows the next move of a fewest-swipe finish on the current wall; false when there is none.
  bool showMoveTip();
  void hideMoveTip();
  // Retry, bound to the HUD's controls and to keys R and Backspace or Z: the current wall bare
  // again with the painter on its start, or its last swipe taken back. Neither acts while the
  // painter slides, while the house turns or once the level is done (game/RetryFlow.cpp).
  void didSelectRestartWall() { restartWall(); }
  void didSelectUndo() { undoSwipe(); }
  bool canRestart() const;
  bool canUndo() const;
  bool restartWall();
  bool undoSwipe();
  // The ad wrapper's call once a skip-wall video was watched to the end: the reward on every
  // platform (on a phone the button itself only asks for the video).
  void onSkipWallVideoFinished() { afterSkipWallVideoReward(); }
  // The replay's level-complete controls: the level map again, or the menu.
  void didSelectReplayMenu();
  void didSelectAndroidRateClose() {}
  void didSelectAndroidRateRate() {}

  // Level selection.
  std::vector<std::string> getHouseWalls();
  std::vector<std::string> generateHouseWalls();
  int getWallWidth(int height);

  // House assembly.
  void prepareHouse();
  void CreateHouse() { MyHouse(); }
  void MyHouse() { prepareHouse(); }

  // Camera framing.
  void scaleCamera(glm::vec2 grid, int walls_count, bool animated, bool isFirstWall);
  void scaleCurrentWall(Ky_Wall_Manager& wall, bool animated);
  // Fits the camera's lens to the house and the free part of the screen, after every move.
  void frameHouse();
  static float cameraDistance(glm::vec2 grid, bool isFirstWall);

  // Completion sequences.
  void cameraSuccessMovement(KyBoderManager::MOVE_SIDE side);
  void cameraFailedMovement(KyBoderManager::MOVE_SIDE side);
  void wallCompleted(Ky_Wall_Manager& wall);
  void onLevelCompleted();
  void finishWithoutMotion();  // the level-complete ends by cuts, for reduced motion
  void afterSkipWallVideoReward();

  void touch_begin(const glm::vec3& point);
  void touch_moved(const glm::vec3& point);
  void touch_end(const glm::vec3& point);

 private:
  template <class T>
  static T* component(const engine::ObjRef& object) {
    return object ? object->getComponent<T>() : nullptr;
  }
  void showHint();
  // The scene's rate popup manager while its popup shows, or null.
  Ky_Rate_Manager* ratePopupShowing() const;
  // The swipe counter, the tip button and the menu's star total, from the score and the store.
  void refreshMasteryHud();
  void beginLevelScore(const std::vector<std::string>& wallPaths);
  void wallBecamePlayable(const Ky_Wall_Manager& wall);
  void masteryUpdate(float dt);
  // The tip's guide along the solution of the house's wall i, from the wall's start.
  void guideTipFromStart(std::size_t i, const Ky_Wall_Manager& wall);
  void masterySwipe();
  void masteryLevelCompleted(int finishedLevel);
  void firstRunSoundChoice();
  void retryUpdate();
  bool replayPlanned() const;
  void startReplay();
  void leaveReplay(bool toMap);
  // Sets the current wall back to a state it had; the score and the hints follow.
  bool setWallBack(const puzzle::WallState& to);
  bool canSetBack() const;
  void refreshRetryHud();

  bool tipButtonShown_ = false;
  std::vector<puzzle::WallState> beforeSwipes_;  // the current wall before each of its swipes
  std::vector<std::string> replayWalls_;         // the house a replay plays
  int retryShown_ = -1;                          // what the retry controls show (bits), -1 unknown
  // The wall whose count the counter shows: the finished one until the house has turned to the next.
  int counterWall_ = 0;
  std::vector<std::string> builtPaths_;  // the path of each wall of the house, in house order
  bool skipWallButtonOffered_ = false;   // the skip-wall button came in for the current wall
  int successListener_ = 0;
  int failedListener_ = 0;
  int rewardListener_ = 0;
  level::HouseBoxCache houseBoxes_;  // what the framing keeps in view, asked every frame
};

// Registers KyGameManager with its fields and handlers.
void registerGameManager();
