#pragma once
// The kit's stand-ins as the page has them: every bridge call and analytics event also goes to
// the page's console, and addresses open in a new tab. Both stay the local stand-ins, so the
// automation state reads them as it does elsewhere.
#include <filesystem>
#include <functional>
#include <string>

#include "kit/Services.h"

namespace platform {

class WebBridge : public UlmaroInternal::LocalNativeBridge {
 public:
  // afterCall runs after each call (the events file may have grown: the data folder is synced).
  WebBridge(std::string className, std::filesystem::path dataDir, ServiceCalls* recorder,
            std::function<void()> afterCall);
  void callStatic(const std::string& method, const std::vector<UlmaroInternal::NativeValue>& args) override;

 private:
  std::function<void()> afterCall_;
};

class WebUrlOpener : public RecordingUrlOpener {
 public:
  using RecordingUrlOpener::RecordingUrlOpener;
  bool openURL(const std::string& url) override;
};

}  // namespace platform
