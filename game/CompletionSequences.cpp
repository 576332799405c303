// The timed sequences that carry a level from the menu to the level-complete screen.
#include "ads/adsrewrded.h"
#include "base/Accessibility.h"
#include "base/Ky_Sound_Manager.h"
#include "base/Var.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/Finishes.h"
#include "game/KyGameManager.h"
#include "kit/KyMoCA.h"
#include "ui/KyLayerManager.h"
#include "ui/KyMoLayerSetting.h"
#include "ui/KyTutorialHand.h"
#include "ui/Ky_GamePlay.h"
#include "ui/Ky_Level_Ui.h"
#include "ui/Ky_Ui_Main.h"

namespace {
// Looks the manager up again on each call, so no pointer outlives a scene change, and with no
// manager the clip is skipped.
void play(const char* clip) {
  if (auto* sound = Ky_Sound_Manager::Instance()) sound->playSound(clip);
}
// Sound is off while the shared manager's object is inactive (Ky_Sound_Manager::setSoundEnabled).
bool soundOn() {
  auto* sound = Ky_Sound_Manager::Instance();
  return sound && sound->gameObject().activeInHierarchy();
}
// Reads the wall's size off its board's local scale, x by z: a scale of (6, 1, 8) gives (6, 8). A
// wall without a board gives (0, 0).
glm::vec2 gridOf(const Ky_Wall_Manager& w) {
  const glm::vec3 s = w.board ? w.board->transform().localScale() : glm::vec3(0.f);
  return {s.x, s.z};
}
engine::CanvasGroup* hintGroup(const engine::ObjRef& hint) {
  return hint ? hint->getComponent<engine::CanvasGroup>() : nullptr;
}

// Fades a canvas group's alpha; the tween belongs to the group's object.
engine::Tween& fadeGroup(engine::GameObject& owner, engine::CanvasGroup& group, float to, float duration) {
  // Both lambdas go through this Ref and test it, because the tween keeps calling them over later
  // frames and the group may be gone by then.
  engine::Ref<engine::CanvasGroup> g(&group);
  return engine::Tweens::get().floatTo(
      &owner, [g] { return g ? g->alpha : 0.f; },
      [g](float a) {
        if (g) g->alpha = a;
      },
      to, duration);
}
}  // namespace

void KyGameManager::showHint() {
  if (!ui_Tutorial) return;
  ui_Tutorial->setActive(true);
  if (auto* group = hintGroup(ui_Tutorial)) {
    // The fade takes its start from the group's own alpha, so this zero makes it run from clear to
    // opaque. A hint without a CanvasGroup just appears at once.
    group->alpha = 0.f;
    fadeGroup(*ui_Tutorial, *group, 1.f, 0.3f).ease(engine::Ease::InOutSine);
  }
}

// Marks the level started and sends the menu off before it looks at the house, so a missing house
// or an empty first slot still gives a started level, only with no wall opened for painting here.
void KyGameManager::onLevelStarted() {
  play("zoom_in");
  levelStarted = true;
  if (auto* menu = component<Ky_Ui_Main>(ky_Menu)) menu->animateOnExit();
  if (!house || house->walls.empty() || !house->walls[0]) return;
  Ky_Wall_Manager& first = *house->walls[0];
  first.canPaint = true;
  first.showPainter(true);
  scaleCamera(gridOf(first), 1, true, false);
  if (!ui_Tutorial) return;
  // Level 1 gets its hint at once. Later levels wait a second, under an id, so that
  // cameraSuccessMovement can still cancel the hint while it is pending.
  if (level == 1) {
    showHint();
  } else {
    engine::Ref<KyGameManager> self(this);
    engine::Tweens::get()
        .sequence()
        .appendInterval(1.f)
        .appendCallback([self] {
          if (self) self->showHint();
        })
        .id(kDelayedHintId);
  }
}

void KyGameManager::cameraSuccessMovement(KyBoderManager::MOVE_SIDE) {
  // Raised before the slide changes anything: the wall as it stood, for an undo.
  if (currentWall && currentWall->board) beforeSwipes_.push_back(currentWall->board->state());
  masterySwipe();
  // Whatever move was made, the hint's arrow for the move before it goes at once.
  auto* hand = component<KyTutorialHand>(ui_Tutorial);
  if (hand) hand->moveMade();
  if (level == 1 || !ui_Tutorial) return;
  if (hand) hand->letGo();
  auto& tw = engine::Tweens::get();
  tw.kill(kDelayedHintId);
  auto* group = hintGroup(ui_Tutorial);
  if (!group) {
    ui_Tutorial->setActive(false);
    return;
  }
  engine::ObjRef hint = ui_Tutorial;
  tw.sequence()
      .append(fadeGroup(*ui_Tutorial, *group, 0.f, 0.2f).ease(engine::Ease::InOutSine))
      .appendCallback([hint] {
        if (hint) hint->setActive(false);
      });
}

void KyGameManager::cameraFailedMovement(KyBoderManager::MOVE_SIDE) {}

void KyGameManager::wallCompleted(Ky_Wall_Manager& wall) {
  timerForSkipButton = KyMoCA::GetSkipWallButtonAppearDelay();
  skipWallButtonOffered_ = false;
  if (auto* hud = component<Ky_GamePlay>(ui_Gameplay)) hud->hideSkipWallButton();
  if (wall.board) wall.board->boardCompleted = true;
  wall.canPaint = false;
  wall.hidePainter();
  finishes::celebrateWall(wall);

  Ky_Wall_Manager* next = nullptr;
  int steps = 0;
  if (house) {
    bool past = false;
    for (auto& w : house->walls) {
      if (!w) continue;
      if (past) {
        ++steps;
        if (!w->isFullyPainted) {
          next = w.get();
          break;
        }
      }
      if (w.get() == &wall) past = true;
    }
  }
  if (next) {
    play("Spin_1_wall");
    auto& tw = engine::Tweens::get();
    engine::Ref<Ky_Wall_Manager> nextRef(next);
    auto& seq = tw.sequence();
    if (cameraAncer)
      seq.append(tw.rotateLocalBy(*cameraAncer, {0.f, -90.f * static_cast<float>(steps), 0.f},
                                  0.65f * static_cast<float>(steps))
                     .ease(engine::Ease::InOutCubic));
    seq.appendCallback([nextRef] {
      if (!nextRef) return;
      nextRef->canPaint = true;
      nextRef->showPainter(true);
      play("tool_appear");
    });
    scaleCamera(gridOf(*next), steps, true, false);
    scaleCurrentWall(*next, true);
  }
  // A replay asks for no interstitial.
  if (!replay && level >= KyMoCA::GetInterstitial_show_min_level()) ++Var::interstitial_show_count;
}

void KyGameManager::onLevelCompleted() {
  if (levelCompleted) return;
  auto& tw = engine::Tweens::get();
  // The level-up clip has a source of its own; it follows the player's sound choice all the same.
  if (levelup && soundOn()) levelup->play();
  if (auto* group = hintGroup(ui_Tutorial))
    fadeGroup(*ui_Tutorial, *group, 0.f, 0.2f).ease(engine::Ease::InOutSine);
  if (auto* hud = component<Ky_GamePlay>(ui_Gameplay)) hud->hideSkipWallButton();
  if (house) house->PaintOnLevelCompleted();
  if (house) finishes::celebrateLevel(house->gameObject());
  play("Complete");
  levelCompleted = true;
  masteryLevelCompleted(level);
  // A replay keeps its stars and nothing else: the saved progress is the level in progress's.
  if (!replay) {
    auto& prefs = engine::Engine::current().prefs();
    for (const char* key : Var::Pref::walls) prefs.setString(key, "");
    level = Var::nextLevel(level);
    Var::setLevel(level);
  }

  if (ui_LevelCompleted) {
    ui_LevelCompleted->setActive(true);
    if (auto* screen = component<Ky_Level_Ui>(ui_LevelCompleted)) screen->animate();
  }
  if (accessibility::reducedMotion()) {
    finishWithoutMotion();
    return;
  }
  if (cam) {
    const glm::vec3 p = cam->transform().localPosition();
    const float back = biggestWallSize.x > 4.f ? 5.f * (biggestWallSize.x - 4.f) : 0.f;
    tw.moveLocal(*cam, glm::vec3(p.x, 17.25f, p.z - back), 3.f).ease(engine::Ease::InOutCubic);
  }
  if (ground)
    if (auto* g = ground->getComponent<KyGroundManager>(); g && g->gradient)
      tw.moveLocal(*g->gradient, engine::Axis::Y, 5.f, 2.6f).ease(engine::Ease::InOutSine);
  if (cameraAncer) {
    tw.sequence().appendInterval(0.1f).append(
        tw.rotateLocalBy(*cameraAncer, {0.f, -390.f, 0.f}, 2.6f).ease(engine::Ease::InOutSine));
    // The idle spin turns without end, each loop on from the last; a tween of its own, since a
    // sequence would play an endless tween only once. It is made when its wait is over: a
    // delayed tween already counts as running, and a tap in the wait would stop it unseen.
    engine::ObjRef pivot = cameraAncer;
    tw.sequence().target(*cameraAncer).appendInterval(2.5f).appendCallback([pivot] {
      if (!pivot) return;
      engine::Tweens::get()
          .rotateLocalBy(*pivot, {0.f, -360.f, 0.f}, 15.f)
          .ease(engine::Ease::Linear)
          .loops(-1, engine::LoopType::Incremental)
          .id(kIdleSpinId);
    });
  }
  if (house)
    for (auto& w : house->walls)
      if (w && w->envirenment)
        tw.scaleLocal(*w->envirenment, engine::Axis::Y, 1.f, 0.65f).ease(engine::Ease::InOutCubic);
}

// The same ends as the rise and the spin, reached by cuts: the camera at its height, the house
// turned as the spin leaves it, the fixtures at full height; no idle spin. The player may turn
// the house by hand from the moment the idle spin would have started.
void KyGameManager::finishWithoutMotion() {
  if (cam) {
    const glm::vec3 p = cam->transform().localPosition();
    const float back = biggestWallSize.x > 4.f ? 5.f * (biggestWallSize.x - 4.f) : 0.f;
    cam->transform().setLocalPosition(glm::vec3(p.x, 17.25f, p.z - back));
  }
  if (ground)
    if (auto* g = ground->getComponent<KyGroundManager>(); g && g->gradient) {
      glm::vec3 at = g->gradient->transform().localPosition();
      at.y = 5.f;
      g->gradient->transform().setLocalPosition(at);
    }
  auto& tw = engine::Tweens::get();
  if (cameraAncer) {
    engine::Transform& pivot = cameraAncer->transform();
    pivot.setLocalRotation(pivot.localRotation() * engine::quatFromEuler({0.f, -390.f, 0.f}));
    engine::Ref<KyGameManager> self(this);
    tw.sequence().target(*cameraAncer).appendInterval(2.5f).appendCallback([self] {
      if (self && self->cameraAncer) {
        self->rotation_now = self->cameraAncer->transform().localEulerAngles().y;
        self->canManualyRotateHouse = true;
      }
    });
  }
  if (house)
    for (auto& w : house->walls)
      if (w && w->envirenment) {
        glm::vec3 s = w->envirenment->transform().localScale();
        s.y = 1.f;
        w->envirenment->transform().setLocalScale(s);
      }
}

void KyGameManager::afterSkipWallVideoReward() {
  if (currentWall && currentWall->board && !currentWall->isFullyPainted) score.skippedCurrent();
  if (currentWall && currentWall->board) {
    KyBoderManager& b = *currentWall->board;
    for (auto& t : b.tiles)
      if (t && !t->isUsed) b.paint(*t);
  }
  if (auto* hud = component<Ky_GamePlay>(ui_Gameplay); hud && hud->skipWallButton)
    hud->skipWallButton->setActive(false);
  timerForSkipButton = KyMoCA::GetSkipWallButtonAppearDelay();
}

void KyGameManager::didSelectLevelCompletedNext() {
  if (replay) {
    leaveReplay(true);
    return;
  }
  if (auto* ads = engine::Engine::current().world().findObjectOfType<adsrewrded>()) ads->ShowInterstial();
  play("next");
  Var::ChangeScene("My_House", glm::vec4(0.05f, 0.05f, 0.05f, 1.f), 3.25f);
}
