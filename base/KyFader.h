#pragma once
// The screen fader behind every scene change: covers the screen with a colour, has the scene
// loaded, survives the change, uncovers the new scene and removes itself. Var::ChangeScene
// makes one; it is never reused.
#include <glm/vec4.hpp>
#include <string>

#include "engine/scene/Component.h"

class KyFader : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  bool start = false;    // draws and advances only while true
  float fadeDamp = 0.f;  // per second
  std::string fadeScene;
  float alpha = 0.f;
  glm::vec4 fadeColor{0.f, 0.f, 0.f, 1.f};
  bool isFadeIn = false;  // true once a scene has finished loading

  // Each target lies past its threshold, so both phases end in finite time.
  static constexpr float kCoverTarget = 1.1f;
  static constexpr float kUncoverTarget = -0.1f;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onGUI() override;

 private:
  void unsubscribe();
  int sceneLoadedListener_ = 0;
};
