/*
 * Hands the game's native calls and link openings to the base classes first and then to the page.
 */
#include "platform/web/WebBridge.h"

#include <utility>

#include "platform/web/PageCalls.h"

namespace platform {

WebBridge::WebBridge(std::string className, std::filesystem::path dataDir, ServiceCalls* recorder,
                     std::function<void()> afterCall)
    : LocalNativeBridge(std::move(className), std::move(dataDir), recorder),
      afterCall_(std::move(afterCall)) {}

void WebBridge::callStatic(const std::string& method, const std::vector<UlmaroInternal::NativeValue>& args) {
  LocalNativeBridge::callStatic(method, args);
  nlohmann::ordered_json line{{"method", method}, {"args", describeArgs(method, args)}};
  // The replace handler swaps invalid UTF-8 for a replacement character, where the default one
  // would throw.
  hc_js_console("bridge",
                line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
  if (method == "sendGameAnalyticsDesignEvent" && args.size() == 2) {
    // get_if gives null for another type, so an event is shown only for a string name with a float
    // value.
    const auto* name = std::get_if<std::string>(&args[0]);
    const auto* value = std::get_if<float>(&args[1]);
    if (name && value) {
      nlohmann::ordered_json event{{"event", *name}, {"value", *value}};
      hc_js_console("analytics",
                    event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
    }
  }
  // Runs last, so the callback comes after the base class has handled the call; it may be empty.
  if (afterCall_) afterCall_();
}

bool WebUrlOpener::openURL(const std::string& url) {
  RecordingUrlOpener::openURL(url);
  // The page's answer is the result; the base's own return value is dropped.
  return hc_js_open_url(url.c_str()) != 0;
}

}  // namespace platform
