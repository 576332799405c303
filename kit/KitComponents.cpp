/*
 * Ties the kit to an engine. install() registers the kit's component types, arranges for the
 * consent popup after the first scene load, and opens the kit to automation through the `bridge`
 * command and the `kit` and `services` state sections. The sections are callbacks, so their JSON
 * is built when the state is asked for, not at install time.
 */
#include "kit/KitComponents.h"

#include <memory>
#include <stdexcept>

#include "engine/automation/Automation.h"
#include "engine/json/JsonMapper.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "kit/KyKit.h"
#include "kit/KyMoUI.h"
#include "kit/RemoteConfigManager.h"
#include "kit/RuntimeInfo.h"
#include "kit/Services.h"
#include "kit/Storage.h"

namespace kit {
namespace {
using Json = nlohmann::ordered_json;

// An absent value becomes JSON null, so its key stays in the output and differs from an empty
// text.
Json optionalText(const std::optional<std::string>& v) { return v ? Json(*v) : Json(); }

Json describeRuntimeInfo(const UlmaroInternal::RuntimeInfo& info) {
  return Json{{"version", optionalText(info.version)},
              {"idfa", optionalText(info.idfa)},
              {"idfv", optionalText(info.idfv)},
              {"deviceOs", optionalText(info.deviceOs)},
              {"deviceModel", optionalText(info.deviceModel)},
              {"language", optionalText(info.language)}};
}

// The service name is left out because the record goes into a list under that name.
Json describeCall(const ServiceCall& call) { return Json{{"call", call.call}, {"args", call.args}}; }
}  // namespace

void registerComponents() {
  auto& r = engine::ComponentRegistry::instance();
  KyKit::registerType(r);
  KyMoUI::registerType(r);
}

Json describeKit() {
  Json j;
  j["initState"] = initStateName(KyKit::initState);
  j["initializedProgress"] = KyKit::initializedProgress();
  j["isInitialized"] = KyKit::isInitialized();
  j["remoteConfigInitialized"] = UlmaroInternal::RemoteConfigManager::initialized;
  j["runtimeInfoInitialized"] = UlmaroInternal::RuntimeInfoManager::initialized();
  j["runtimeInfo"] = describeRuntimeInfo(KyKit::runtimeInfo());
  // Only once something has used it: reading it here would load it as a side effect.
  const UlmaroInternal::Storage* storage = UlmaroInternal::Storage::loaded();
  j["storage"] = storage ? engine::json::toJson(*storage) : Json();
  // Null means no popup object exists, while "active": false means there is one that is not
  // showing.
  j["consentPopup"] = KyMoUI::instance ? Json{{"name", KyMoUI::instance->gameObject().name()},
                                              {"active", KyMoUI::instance->gameObject().activeInHierarchy()},
                                              {"accepted", KyMoUI::instance->accepted()}}
                                       : Json();
  return j;
}

void install(engine::Engine& engine) {
  // Done before the scene listener is added, so the kit's types are already registered when
  // UI::init() runs.
  registerComponents();
  // The popup is registered right after the first scene of the run has loaded, once.
  auto once = std::make_shared<bool>(false);
  // The flag sits behind a shared pointer, so copies of this listener share it and the lambda can
  // change it without being mutable.
  engine.world().addSceneLoadedListener([once](const std::string&) {
    if (*once) return;
    *once = true;
    // The flag is already set here, so a scene load set off from inside init() would return early
    // instead of starting it again.
    UlmaroInternal::UI::init();
  });

  auto& automation = engine.automation();
  automation.addCommand(
      "bridge",
      [&engine](const std::vector<std::string>& args) -> Json {
        // The command takes no arguments and rejects extra ones rather than ignoring them.
        if (!args.empty()) throw std::invalid_argument("usage: bridge");
        auto* bridge = KitServices::of(engine).localBridge();
        if (!bridge) throw std::runtime_error("the native bridge is not the local stand-in");
        Json calls = Json::array();
        for (const auto& c : bridge->calls())
          calls.push_back(Json{{"method", c.method},
                               {"args", UlmaroInternal::LocalNativeBridge::describeArgs(c.method, c.args)}});
        return Json{{"class", bridge->className()}, {"calls", calls}};
      },
      "bridge");
  automation.addStateSection("kit", [] { return describeKit(); });
  automation.addStateSection("services", [&engine] {
    // The four lists exist from the start, so a reader finds an empty array, not a missing key,
    // for a service without calls. Two ads calls and one url call give lists of 2 and 1, with
    // bridge and social empty.
    Json out{
        {"bridge", Json::array()}, {"ads", Json::array()}, {"social", Json::array()}, {"url", Json::array()}};
    for (const auto& call : KitServices::of(engine).calls().drain()) {
      // A service outside those four gets its own list, placed after them because ordered_json
      // keeps insertion order.
      if (!out.contains(call.service)) out[call.service] = Json::array();
      out[call.service].push_back(describeCall(call));
    }
    return out;
  });
}

}  // namespace kit
