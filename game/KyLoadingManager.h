#pragma once
// The loading scene's controller: fills the progress bar over a fixed time, then, once the
// consent popup is not showing, changes to the gameplay scene through the fader. It does not
// wait for the services kit's own start-up.
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"

class KyLoadingManager : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::Ref<engine::Image> fill_image;
  bool ui_loading_finished = false;
  bool loading = false;                 // from creation until the scene change is asked for
  bool started_loading_banner = false;  // kept for the content; nothing reads it
  engine::ObjRef ulmaro_gdpr_ui;        // the consent popup; may be absent

  static constexpr float kFillSeconds = 2.25f;
  static constexpr const char* kNextScene = "GameplayScene";
  static constexpr float kFadeDamp = 3.25f;

  void start() override;
  void update() override;
};
