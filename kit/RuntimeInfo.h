#pragma once
// Runtime information the kit collects once per run: app version, device model and system,
// language code, the per-install device identifier and the advertising identifier.
#include <optional>
#include <string>

#include "kit/SystemLanguage.h"

namespace engine {
class Component;
}

namespace UlmaroInternal {

// Absent until collected.
struct RuntimeInfo {
  std::optional<std::string> version;
  std::optional<std::string> idfa;
  std::optional<std::string> idfv;
  std::optional<std::string> deviceOs;
  std::optional<std::string> deviceModel;
  std::optional<std::string> language;

  bool operator==(const RuntimeInfo&) const = default;
};

class RuntimeInfoManager {
 public:
  RuntimeInfoManager() = delete;

  static RuntimeInfo& runtimeInfo();
  static bool& initialized();

  // The collector: one pass on the main thread, started on a scene object by the kit's launch.
  // It waits in steps of 0.1 s of game time for the advertising identifier when the platform
  // took the request. Returns the routine's id (0 when it finished at once).
  static int initRoutine(engine::Component& owner);

  // The two-letter code the kit uses for a system language; "en" for any it does not know.
  static std::string languageCode(SystemLanguage language);

  // Back to the state of a fresh process.
  static void reset();

 private:
  static std::string getLanguage();
};

}  // namespace UlmaroInternal
