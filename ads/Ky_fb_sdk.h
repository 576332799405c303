#pragma once
// Starts the social SDK and reports an app activation each time the component wakes.
#include "engine/scene/Component.h"

class Ky_fb_sdk : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  void awake() override;

 private:
  static void InitCallback();
  static void OnHideUnity(bool isGameShown);
};
