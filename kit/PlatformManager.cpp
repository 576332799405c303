/*
 * Passes kit calls to the native bridge by method name, limits the rate prompt to one per install
 * and reports the average frame rate. Both prompt entries go through takeRatePrompt, which keeps
 * its flag in Storage. Ky_Fps counts frames between reports, and its routine turns the count into
 * an analytics event.
 */
#include "kit/PlatformManager.h"

#include <memory>

#include "engine/runtime/Engine.h"
#include "kit/Storage.h"
#include "kit/Utils.h"

namespace UlmaroInternal {

NativeBridge& PlatformManager::UlmaroJava() { return KitServices::current().bridge(); }

void PlatformManager::ulmaroInitGameAnalytics(const std::string& gameKey, const std::string& gameSecret,
                                              const std::string& version) {
  UlmaroJava().callStatic("initGameAnalytics", {gameKey, gameSecret, version});
}

void PlatformManager::ulmaroSendGameAnalyticsDesignEvent(const std::string& eventName, float value) {
  UlmaroJava().callStatic("sendGameAnalyticsDesignEvent", {eventName, value});
}

void PlatformManager::ulmaroPingFacebook() { UlmaroJava().callStatic("pingFacebook", {}); }

void PlatformManager::ulmaroUpdateAmazonMobileAds() { UlmaroJava().callStatic("updateAmazonMobileAds", {}); }

void PlatformManager::ulmaroShowRateAppPopup() { UlmaroJava().callStatic("showRateAppPopup", {}); }

void PlatformManager::pingFacebook() { ulmaroPingFacebook(); }

// The native and the custom prompt share this one flag, so taking either uses up the other.
bool PlatformManager::takeRatePrompt() {
  Storage& storage = Storage::instance();
  if (storage.rateAppPopupWasShowed) return false;
  // Saved before anything is shown: a crash in the prompt must not offer it again.
  storage.rateAppPopupWasShowed = true;
  storage.save();
  return true;
}

bool PlatformManager::showRateAppPopup() {
  if (!takeRatePrompt()) return false;
  ulmaroShowRateAppPopup();
  return true;
}

bool PlatformManager::showCustomRateAppPopup() { return takeRatePrompt(); }

void Ky_Fps::reportFps() {
  const float now = static_cast<float>(engine::Engine::current().time().time);
  const float elapsed = now - lastTime;
  // Too short a window leaves the count and start time untouched, so its frames go into the next
  // report.
  if (!(elapsed > 1.f)) return;
  // For example, 1196 frames in 20 seconds make 59.8, sent as 60. A window without frames sends
  // nothing but still starts a new one.
  const float fps = static_cast<float>(lastFrames) / elapsed;
  lastTime = now;
  lastFrames = 0;
  if (fps > 0.f)
    PlatformManager::ulmaroSendGameAnalyticsDesignEvent(kEventName,
                                                        static_cast<float>(Utils::roundHalfEven(fps)));
}

int Ky_Fps::reportFpsRoutine(engine::Component& owner) {
  // Shared, so copies of the callable see the same flag. The first step only opens the window; the
  // first report comes a full interval later.
  auto first = std::make_shared<bool>(true);
  return startRoutine(owner, [first]() -> float {
    if (*first) {
      *first = false;
      lastTime = static_cast<float>(engine::Engine::current().time().time);
      lastFrames = 0;
    } else {
      reportFps();
    }
    return kReportSeconds;
  });
}

}  // namespace UlmaroInternal
