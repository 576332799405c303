/*
 * Fills one process-wide record with the app's and device's facts, then raises a flag to say it is
 * complete. The routine does its collecting in the first step, including settling the stored
 * identifier, and uses later steps only to wait for the advertising identifier. Readers of the
 * record should check initialized(), since fields fill in before the flag turns true.
 */
#include "kit/RuntimeInfo.h"

#include <memory>

#include "kit/Services.h"
#include "kit/Storage.h"
#include "kit/Utils.h"

namespace UlmaroInternal {

RuntimeInfo& RuntimeInfoManager::runtimeInfo() {
  static RuntimeInfo info;
  return info;
}

bool& RuntimeInfoManager::initialized() {
  static bool done = false;
  return done;
}

// Assigns in place, so references handed out earlier stay valid and see the cleared values.
void RuntimeInfoManager::reset() {
  runtimeInfo() = RuntimeInfo{};
  initialized() = false;
}

std::string RuntimeInfoManager::languageCode(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Arabic:
      return "ar";
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional:
      return "zh";
    case SystemLanguage::French:
      return "fr";
    case SystemLanguage::German:
      return "de";
    case SystemLanguage::Italian:
      return "it";
    case SystemLanguage::Japanese:
      return "ja";
    case SystemLanguage::Korean:
      return "ko";
    case SystemLanguage::Portuguese:
      return "pt";
    case SystemLanguage::Russian:
      return "ru";
    case SystemLanguage::Spanish:
      return "es";
    default:
      return "en";
  }
}

std::string RuntimeInfoManager::getLanguage() {
  return languageCode(KitServices::current().device().systemLanguage());
}

int RuntimeInfoManager::initRoutine(engine::Component& owner) {
  // Set by the identifier's callback, read by the waiting steps. Shared, so a callback that
  // comes after the routine ended (its owner gone) writes into nothing that has gone.
  auto received = std::make_shared<bool>(false);
  auto accepted = std::make_shared<bool>(false);
  auto started = std::make_shared<bool>(false);
  return startRoutine(owner, [received, accepted, started]() -> float {
    // The step runs repeatedly, so this guard keeps the device questions and the request to one
    // pass.
    if (!*started) {
      *started = true;
      DeviceInfo& device = KitServices::current().device();
      RuntimeInfo& info = runtimeInfo();
      info.version = device.appVersion();
      info.deviceModel = device.deviceModel();
      info.deviceOs = device.operatingSystem();
      info.language = getLanguage();

      Storage& storage = Storage::instance();
      info.idfv = storage.idfv;
      if (storage.idfv.empty()) {
        // Taken from the device once per install, then read back from the storage file.
        const std::string id = device.deviceUniqueIdentifier();
        info.idfv = id;
        storage.idfv = id;
        storage.save();
      }
      *accepted = device.requestAdvertisingIdentifierAsync(
          [received](const std::string& advertisingId, bool, const std::string&) {
            // Goes through the static record and captures no reference to it, so a late answer
            // still has somewhere to land.
            runtimeInfo().idfa = advertisingId;
            *received = true;
          });
    }
    // A refused request leaves accepted false, so the routine finishes in its first step with idfa
    // absent. An accepted one holds the flag back until the answer comes.
    if (*accepted && !*received) return 0.1f;
    initialized() = true;
    return -1.f;
  });
}

}  // namespace UlmaroInternal
