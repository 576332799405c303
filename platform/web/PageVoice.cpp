#include "platform/web/PageVoice.h"

#include "base/Accessibility.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Announcer.h"

extern "C" {
void hc_a11y_install();
void hc_a11y_say(const char* text);
int hc_a11y_prefers_reduced_motion();
}

namespace platform {

void installPageVoice(engine::Engine& engine) {
  hc_a11y_install();
  engine.service<engine::Announcer>().addListener([](const std::string& text) { hc_a11y_say(text.c_str()); });
  // The browser may change its mind while the game runs (the system's setting); reading a
  // kept media query costs nothing, so every frame asks.
  engine.addFrameHook(engine::FramePhase::BeforeInput, [&engine](float) {
    const bool wish = hc_a11y_prefers_reduced_motion() != 0;
    if (wish != accessibility::systemPrefersReducedMotion())
      accessibility::setSystemPrefersReducedMotion(wish);
  });
}

}  // namespace platform
