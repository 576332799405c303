#pragma once
// The kit's side of the native plug-in: calls on the plug-in's bridge class by static method
// name, the once-per-install rate prompt gates, and the frame-rate reporter.
#include <string>
#include <vector>

#include "kit/Services.h"

namespace engine {
class Component;
}

namespace UlmaroInternal {

class PlatformManager {
 public:
  PlatformManager() = delete;

  // The handle to the bridge class, opened by its name from the build settings on first use.
  static NativeBridge& UlmaroJava();

  static void ulmaroSendGameAnalyticsDesignEvent(const std::string& eventName, float value);

  static void pingFacebook();
  // Called when the kit's start-up is done; there is nothing to do after consent yet.
  static void initAfterGdpr() {}
  // The native rate prompt, at most once per install: true when it was asked for now.
  static bool showRateAppPopup();
  // The same once-per-install gate for a prompt the caller shows itself; no native call.
  static bool showCustomRateAppPopup();

 private:
  static void ulmaroInitGameAnalytics(const std::string& gameKey, const std::string& gameSecret,
                                      const std::string& version);
  static void ulmaroPingFacebook();
  static void ulmaroUpdateAmazonMobileAds();
  static void ulmaroShowRateAppPopup();
  // Takes the install's one prompt: false when it was taken before.
  static bool takeRatePrompt();
};

// Counts frames and reports the average frame rate as an analytics design event.
class Ky_Fps {
 public:
  Ky_Fps() = delete;
  static constexpr float kReportSeconds = 20.f;
  static constexpr const char* kEventName = "GA:AverageFPS";

  static inline int lastFrames = 0;
  static inline float lastTime = 0.f;

  static void update() { ++lastFrames; }
  // Reports when more than a second has passed since the last report.
  static void reportFps();
  // Starts the endless 20-second report on owner. Returns the routine's id.
  static int reportFpsRoutine(engine::Component& owner);

  static void reset() {
    lastFrames = 0;
    lastTime = 0.f;
  }
};

}  // namespace UlmaroInternal
