#pragma once
// A fresh engine and a fresh kit: every static of the kit back to a new process's, a local
// device whose answers the test sets, and build settings of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/Game.h"
#include "kit/BuildSettings.h"
#include "kit/KyKit.h"
#include "kit/Services.h"
#include "support/EngineFixture.h"

namespace kittest {

// A plain component to own routines in tests.
struct Owner : engine::Component {};

class KitTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    KyKit::resetKit();
    EngineTest::SetUp();
    game::install(eng());
    settings().appKey = "testkit";
    settings().version = "7";
    settings().bridgeClass = "com.example.Bridge";
    settings().rateUrl = "https://store.example/app";
  }
  void TearDown() override {
    KyKit::resetKit();
    EngineTest::TearDown();
  }
  // A relaunch: a new engine on the same folders and a kit that has forgotten everything.
  void relaunch(engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop) {
    const BuildSettings keep = settings();
    KyKit::resetKit();
    makeEngine(platform);
    game::install(eng());
    settings() = keep;
  }
  BuildSettings& settings() { return BuildSettings::of(eng()); }
  KitServices& services() { return KitServices::of(eng()); }
  LocalDeviceInfo& device() { return *services().localDevice(); }
  UlmaroInternal::LocalNativeBridge& bridge() { return *services().localBridge(); }

  std::vector<std::string> logTexts() {
    std::vector<std::string> out;
    for (const auto& l : engine::Log::peek()) out.push_back(l.text);
    return out;
  }
  int logCount(const std::string& text) {
    const auto all = logTexts();
    return static_cast<int>(std::count(all.begin(), all.end(), text));
  }
  bool logHasPrefix(const std::string& prefix) {
    for (const auto& t : logTexts())
      if (t.rfind(prefix, 0) == 0) return true;
    return false;
  }
  void writeData(const std::string& name, const std::string& text) {
    std::ofstream(dataDir_ / name, std::ios::binary) << text;
  }
  std::string readData(const std::string& name) {
    std::ifstream in(dataDir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Game seconds, as frames of 1/60 s.
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
};

}  // namespace kittest
