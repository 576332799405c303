#include "ads/AdsComponents.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "ads/AdOverlayView.h"
#include "ads/AdsServices.h"
#include "ads/Ky_fb_sdk.h"
#include "ads/adsrewrded.h"
#include "engine/automation/Automation.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace ads {
namespace {
using Json = nlohmann::ordered_json;

// The commands need calls that the AdNetwork interface lacks, such as forceReady and setResult, so
// another installed network is an error here.
LocalAdNetwork& localNetwork(engine::Engine& engine) {
  auto* network = AdsServices::of(engine).localNetwork();
  if (!network) throw std::runtime_error("the ad network is not the local stand-in");
  return *network;
}

Json adsCommand(engine::Engine& engine, const std::vector<std::string>& args) {
  const char* usage =
      "usage: ads ready rewardedVideo|video 0|1 | ads result Finished|Skipped|Failed | ads show "
      "rewardedVideo|video | "
      "ads close | ads state";
  // Must come before args[0] is read below.
  if (args.empty()) throw std::invalid_argument(usage);
  LocalAdNetwork& network = localNetwork(engine);
  const std::string& what = args[0];
  if (what == "ready") {
    if (args.size() != 3) throw std::invalid_argument(usage);
    const std::string& placement = args[1];
    // The tip placement is refused here, although the network itself knows it.
    if (placement != AdNetwork::kRewardedPlacement && placement != AdNetwork::kInterstitialPlacement)
      throw std::invalid_argument("placement is rewardedVideo or video, not '" + placement + "'");
    if (args[2] != "0" && args[2] != "1") throw std::invalid_argument("readiness is 0 or 1");
    network.forceReady(placement, args[2] == "1");
    // The answer is the network's own, not the argument: while a video shows, a placement forced
    // to 1 still reports false.
    return Json{{"ok", true}, {"placement", placement}, {"ready", network.isReady(placement)}};
  }
  if (what == "result") {
    if (args.size() != 2) throw std::invalid_argument(usage);
    const auto result = parseShowResult(args[1]);
    if (!result) throw std::invalid_argument("result is Finished, Skipped or Failed, not '" + args[1] + "'");
    // Read before setResult, which ends a showing video and clears the overlay; read later, the
    // answer would be "next" even for a video just ended.
    const bool showing = network.overlay().showing;
    network.setResult(*result);
    return Json{{"ok", true}, {"result", args[1]}, {"applied", showing ? "now" : "next"}};
  }
  if (what == "show") {
    // A video straight from the network, as if the game had asked for it; its result goes
    // nowhere. For looking at the overlay and what it does to input.
    if (args.size() != 2) throw std::invalid_argument(usage);
    const std::string& placement = args[1];
    if (placement != AdNetwork::kRewardedPlacement && placement != AdNetwork::kInterstitialPlacement)
      throw std::invalid_argument("placement is rewardedVideo or video, not '" + placement + "'");
    // Without this check the network would drop the request silently, since a show without a
    // callback has nobody to tell of the failure.
    if (!network.isReady(placement)) throw std::runtime_error(placement + " is not ready");
    network.show(placement);
    return Json{{"ok", true}, {"showing", network.overlay().showing}};
  }
  if (what == "close") {
    if (args.size() != 1) throw std::invalid_argument(usage);
    if (!network.overlay().showing) throw std::runtime_error("no video is showing");
    network.close();
    return Json{{"ok", true}};
  }
  if (what == "state") {
    if (args.size() != 1) throw std::invalid_argument(usage);
    return describeAds(engine);
  }
  throw std::invalid_argument(usage);
}

Json socialCommand(engine::Engine& engine, const std::vector<std::string>& args) {
  if (args.size() != 2 || args[0] != "init" || (args[1] != "ok" && args[1] != "fail"))
    throw std::invalid_argument("usage: social init ok|fail");
  auto* sdk = AdsServices::of(engine).localSocial();
  if (!sdk) throw std::runtime_error("the social SDK is not the local stand-in");
  // The SDK reads this when a pending initialisation completes, so it also decides one already
  // asked for in this frame. Setting "fail" does not undo an initialisation that has succeeded.
  sdk->initSucceeds = args[1] == "ok";
  return Json{{"ok", true}, {"initSucceeds", sdk->initSucceeds}};
}
}  // namespace

void registerComponents() {
  auto& r = engine::ComponentRegistry::instance();
  adsrewrded::registerType(r);
  Ky_fb_sdk::registerType(r);
}

Json describeAds(engine::Engine& engine) {
  auto& services = AdsServices::of(engine);
  Json j;
  // Null when another network is installed; the keys from "initialized" to "nextResult" are then
  // missing from the report.
  auto* network = services.localNetwork();
  if (network) {
    const AdOverlay& o = network->overlay();
    j["initialized"] = network->isInitialized();
    j["gameId"] = network->gameId();
    j["testMode"] = network->testMode();
    j["ready"] =
        Json{{AdNetwork::kRewardedPlacement, network->isReady(AdNetwork::kRewardedPlacement)},
             {AdNetwork::kInterstitialPlacement, network->isReady(AdNetwork::kInterstitialPlacement)}};
    const auto& in = engine.input();
    // Built from the same screen size and function as the input hook, so a driver that releases
    // inside closeRect hits the close control. The rectangle is given even when no video shows.
    const AdOverlayLayout layout =
        layoutAdOverlay(static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight()));
    // Written as x, y, width, height in screen pixels from the bottom-left.
    const auto rect = [](const engine::UiRect& r) { return Json::array({r.x, r.y, r.w, r.h}); };
    j["overlay"] = Json{{"showing", o.showing},
                        {"placement", o.showing ? Json(o.placement) : Json()},
                        {"duration", o.duration},
                        {"timeLeft", o.timeLeft},
                        {"takesInput", network->takesInput()},
                        {"countdown", adOverlayCountdown(o)},
                        {"closeRect", rect(layout.close)}};
    const auto queued = network->queuedResult();
    // Null unless a result waits for the next video.
    j["nextResult"] = queued ? Json(showResultName(*queued)) : Json();
  }
  // The key is absent when the world has no such component, and null when the component has not
  // been given a reward type.
  if (auto* wrapper = engine.world().findObjectOfType<adsrewrded>()) {
    const auto& reward = wrapper->rewardType();
    j["rewardType"] = reward ? Json(*reward) : Json();
  }
  if (auto* social = services.localSocial())
    j["social"] = Json{{"initialized", social->isInitialized()},
                       {"initSucceeds", social->initSucceeds},
                       {"activations", social->activations()}};
  return j;
}

// The commands and the state section hold the engine by reference and look the services up on each
// call, so they follow a network or SDK that is replaced later.
void install(engine::Engine& engine) {
  registerComponents();
  auto& automation = engine.automation();
  automation.addCommand(
      "ads", [&engine](const std::vector<std::string>& args) { return adsCommand(engine, args); },
      "ads ready rewardedVideo|video 0|1 | ads result Finished|Skipped|Failed | ads show rewardedVideo|video "
      "| ads "
      "close | ads state");
  automation.addCommand(
      "social", [&engine](const std::vector<std::string>& args) { return socialCommand(engine, args); },
      "social init ok|fail");
  automation.addStateSection("ads", [&engine] { return describeAds(engine); });
}

}  // namespace ads
