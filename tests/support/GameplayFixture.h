#pragma once
// The real gameplay scene on the real content, on a fresh data folder, a fixed 60 fps step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/Var.h"
#include "board/KyBoderManager.h"
#include "board/Ky_Wall_Manager.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/Game.h"
#include "game/KyGameManager.h"
#include "kit/KyKit.h"
#include "support/EngineFixture.h"

namespace testsupport {

class GameplayTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.f / 60.f;

  void SetUp() override {
    dataDir_ = makeTempDir("hc-play");
    engine::Log::clear();
    KyKit::resetRemoteConfig();
    Var::interstitial_show_count = 0;
  }
  void TearDown() override {
    engine_.reset();
    KyKit::resetRemoteConfig();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
  static std::filesystem::path content() {
    const char* env = std::getenv("HC_CONTENT_DIR");
    return env && *env ? env : HC_CONTENT_DIR;
  }
  // A launch straight into the gameplay scene at the given level.
  KyGameManager& launch(int level = 1, engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop) {
    engine_.reset();
    engine::EngineOptions o;
    o.dataDir = dataDir_;
    o.contentDir = content();
    o.seed = 99;
    o.platform = platform;
    o.screenWidth = screen_.x;
    o.screenHeight = screen_.y;
    o.dpi = 320;
    engine_ = std::make_unique<engine::Engine>(o);
    game::install(*engine_);
    engine_->prefs().writeAsAsked("level");  // on purpose, as the driver's pref set
    engine_->prefs().setInt("level", level);
    EXPECT_TRUE(engine_->world().loadSceneNow("GameplayScene"));
    frames(1);
    auto* gm = engine_->world().findObjectOfType<KyGameManager>();
    EXPECT_NE(gm, nullptr);
    return *gm;
  }
  engine::Engine& eng() { return *engine_; }
  engine::Tweens& tweens() { return engine_->service<engine::Tweens>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame(kDt);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
  void key(engine::Key k) {
    engine_->pendingInput().keysDown.push_back(k);
    frames(1);
  }
  void mouse(bool down, bool up, glm::vec2 at) {
    auto& in = engine_->pendingInput();
    in.hasMouse = true;
    in.mousePosition = at;
    in.mouseDown = down;
    in.mouseUp = up;
    in.mouseHeld = !down && !up;
    frames(1);
  }
  // Paints the current wall at once, as the skip reward does on desktop.
  // The wall notes it is full in its own update, the controller sees that the frame after.
  void skipWall(KyGameManager& gm) {
    gm.didSelectSkipWallVideoButton();
    frames(2);
  }
  // The level's four walls skipped one after another, each a second after the last: the level
  // is complete.
  void skipAllWalls(KyGameManager& gm) {
    for (int w = 0; w < 4; ++w) {
      seconds(1);
      skipWall(gm);
    }
  }
  engine::GameObject* find(const std::string& path) { return engine_->world().find(path); }
  KyBoderManager& board(KyGameManager& gm) { return *gm.currentWall->board; }
  // One swipe on the current wall, played out to its landing.
  void swipe(KyGameManager& gm, puzzle::Move m) {
    board(gm).MovePainter(static_cast<KyBoderManager::MOVE_SIDE>(m));
    for (int i = 0; i < 120 && board(gm).painterIsMovingNow; ++i) frames(1);
    frames(1);
  }

  std::filesystem::path dataDir_;
  glm::ivec2 screen_{1080, 1920};  // the next launch's screen
  std::unique_ptr<engine::Engine> engine_;
};

// The same, with a kit that remembers nothing from an earlier test: its storage, consent,
// services and remote values as in a new process.
class KitGameplayTest : public GameplayTest {
 protected:
  void SetUp() override {
    KyKit::resetKit();
    GameplayTest::SetUp();
  }
  void TearDown() override {
    GameplayTest::TearDown();
    KyKit::resetKit();
  }
};

}  // namespace testsupport
