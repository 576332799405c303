#pragma once
// A fresh engine per test, on a temporary data folder and a temporary content folder that the
// test can fill with templates and scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

namespace testsupport {

inline std::filesystem::path makeTempDir(const std::string& prefix) {
  static std::mt19937_64 rng(std::random_device{}());
  auto dir = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(rng()));
  std::filesystem::create_directories(dir);
  return dir;
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir_ = makeTempDir("hc-data");
    contentDir_ = makeTempDir("hc-content");
    engine::Log::clear();
    makeEngine();
  }
  void TearDown() override {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
    std::filesystem::remove_all(contentDir_, ec);
  }
  // A new engine on the same folders: what a relaunch sees.
  void makeEngine(engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop) {
    engine_.reset();
    engine::EngineOptions o;
    o.dataDir = dataDir_;
    o.contentDir = contentDir_;
    o.seed = 7;
    o.platform = platform;
    engine_ = std::make_unique<engine::Engine>(o);
  }
  void writeContent(const std::string& relative, const std::string& text) {
    auto p = contentDir_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  engine::Engine& eng() { return *engine_; }
  engine::World& world() { return engine_->world(); }
  void frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) engine_->frame(dt);
  }

  std::filesystem::path dataDir_, contentDir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
