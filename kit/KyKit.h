#pragma once
// The services kit's one entry for the game. Its state is static, so the game reaches it
// without finding an object; a KyKit on a scene object (the loading scene's) launches the kit
// and counts frames for the frame-rate report once the start-up is done.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "kit/KyMoGameKit.h"
#include "kit/RemoteConfig.h"
#include "kit/RuntimeInfo.h"

class KyKit : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  static constexpr int version = 2019032801;

  // The stages of the start-up. 32-bit, so any stored number is a value.
  enum class InitState : std::int32_t { None = 0, Platform = 1, RemoteConfig = 2, Gdpr = 3, Done = 4 };

  // The record in force: built-in defaults until a loaded one is put in place.
  static const UlmaroInternal::RemoteConfig& remoteConfig();
  static const KyMoGameKit& gameConfig();
  static const UlmaroInternal::RuntimeInfo& runtimeInfo();

  // The configuration loader's entry: puts a loaded record in force. Tests use it too.
  static void setRemoteConfig(UlmaroInternal::RemoteConfig config);
  // Back to the built-in defaults, as at launch.
  static void resetRemoteConfig();

  static inline engine::Ref<KyKit> instance;
  static inline InitState initState = InitState::None;

  static bool isInitialized() { return initState == InitState::Done; }
  static float initializedProgress();

  static bool showRateAppPopup();
  static bool showCustomRateAppPopup();
  // Consent is not recorded by the kit: both leave every state and the storage as they are.
  static void grantGdprConsent() {}
  static void revokeGdprConsent() {}
  static std::string getLocalizedString(const std::string& key,
                                        const std::optional<std::string>& val1 = std::nullopt,
                                        const std::optional<std::string>& val2 = std::nullopt,
                                        const std::optional<std::string>& val3 = std::nullopt,
                                        const std::optional<std::string>& val4 = std::nullopt,
                                        const std::optional<std::string>& val5 = std::nullopt);
  static bool hasLocalizedMessage(const std::string& key);

  // The kit's launch, from the loading scene: the facade's object is recorded and kept across
  // scenes, runtime information is collected, the local configuration is loaded and put in
  // force, and the staged start-up begins. Once per process; later calls do nothing.
  static void launch(KyKit& host);
  // Runs the start-up routine on instance from the current state. Returns its id (0 when it
  // ended at once).
  static int startInitRoutine();

  // Every static of the kit back to a fresh process's (tests, a relaunch in one process).
  static void resetKit();

  // The first KyKit to wake launches the kit.
  void awake() override;
  void update() override;

 private:
  static UlmaroInternal::RemoteConfig& _remoteConfig();
  static UlmaroInternal::RuntimeInfo& _runtimeInfo();
  // One step of the start-up: the next wait, or < 0 when the routine ends.
  static float initRoutineStep();
};

const char* initStateName(KyKit::InitState state);
