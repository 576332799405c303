#pragma once
// The consent popup of the first scene: a tick box that enables OK, and OK that hides the
// popup. The kit registers it once, right after the first scene has loaded, keeps it across
// scenes and connects its buttons. Ticking records nothing.
#include <glm/vec4.hpp>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

class KyMoUI : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  static constexpr const char* kObjectName = "[UlmaroUI]";

  std::string checkedOn;
  std::string checkedOff;
  engine::Ref<engine::Text> textTitle;
  engine::Ref<engine::Text> textTop;
  engine::Ref<engine::Text> textBottom;  // its object also carries the terms control
  engine::Ref<engine::Button> buttonAccept;
  engine::Ref<engine::Button> buttonOk;

  static inline engine::Ref<KyMoUI> instance;
  static inline const glm::vec4 colorAccepted{94.f / 255.f, 135.f / 255.f, 101.f / 255.f, 1.f};
  static inline const glm::vec4 colorNotAccepted{243.f / 255.f, 202.f / 255.f, 82.f / 255.f, 1.f};

  static constexpr const char* gdpr_popup_title = "gdpr_popup_title";
  static constexpr const char* gdpr_popup_text_top = "gdpr_popup_text_top";
  static constexpr const char* gdpr_popup_text_bottom = "gdpr_popup_text_bottom";
  static constexpr const char* gdpr_popup_button_accept = "gdpr_popup_button_accept";
  static constexpr const char* gdpr_popup_button_ok = "gdpr_popup_button_ok";
  static constexpr const char* gdpr_privacy_url = "gdpr_privacy_url";

  // The registered popup, registering the first root object of the active scene that carries
  // one; null when there is none (the next call looks again).
  static KyMoUI* getInstance();
  // Shows the registered popup unticked, with localized texts.
  static void ShowPopup();

  void ClickAccept();
  void ClickOk();
  void ClickTerms() {}

  bool accepted() const { return wasAccepted; }

 private:
  void ShowPopupInternal();
  void Refresh();
  bool wasAccepted = false;
};

namespace UlmaroInternal {
struct UI {
  UI() = delete;
  // Run once, right after the first scene of the app has loaded.
  static void init() { KyMoUI::getInstance(); }
};
}  // namespace UlmaroInternal
