#pragma once
// The exit confirmation layer: its popup springs in each time the layer opens. The yes and no
// controls are bound to the gameplay controller in the scene.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class KyLayerManager : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::ObjRef popup;
  engine::ObjRef yesButton;
  engine::ObjRef noButton;

  // The popup's spring-in; the settings layer stops it when it opens over the popup.
  static constexpr int kPopupSpringId = 222665;
  static constexpr float kPopupSpringSeconds = 0.5f;

  void prepare();
};
