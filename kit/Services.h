#pragma once
// The outside services the kit talks to, each behind a small interface that a real SDK can
// implement later, with a local stand-in that behaves like the real one: the native plug-in's
// bridge, the platform's URL opener and the device's own answers (model, language,
// identifiers). One set per engine; the automation interface reads what they were asked.
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "kit/Clipboard.h"
#include "kit/SystemLanguage.h"

namespace engine {
class Engine;
}

// What the game asked of an outside service, kept for the automation state.
struct ServiceCall {
  std::string service;  // "bridge", "ads", "social", "url"
  std::string call;
  nlohmann::ordered_json args = nlohmann::ordered_json::array();
};

class ServiceCalls {
 public:
  static constexpr std::size_t kKeep = 1000;  // older calls drop off if nobody reads them

  void record(std::string service, std::string call,
              nlohmann::ordered_json args = nlohmann::ordered_json::array());
  // The calls since the last drain, oldest first.
  std::vector<ServiceCall> drain();
  const std::deque<ServiceCall>& pending() const { return pending_; }

 private:
  std::deque<ServiceCall> pending_;
};

namespace UlmaroInternal {

// An argument of a native static method: the bridge's methods take strings and 32-bit floats.
using NativeValue = std::variant<std::string, float>;

// The handle to the plug-in's bridge class: static methods called by name.
class NativeBridge {
 public:
  virtual ~NativeBridge() = default;
  virtual void callStatic(const std::string& method, const std::vector<NativeValue>& args) = 0;
};

// The stand-in plug-in: remembers every call, and writes analytics design events as JSON lines
// to events.jsonl in the data folder, where a developer can read them.
class LocalNativeBridge : public NativeBridge {
 public:
  static constexpr const char* kEventsFile = "events.jsonl";
  struct Call {
    std::string method;
    std::vector<NativeValue> args;
  };

  LocalNativeBridge(std::string className, std::filesystem::path dataDir, ServiceCalls* recorder);
  void callStatic(const std::string& method, const std::vector<NativeValue>& args) override;

  const std::string& className() const { return className_; }
  const std::vector<Call>& calls() const { return calls_; }
  std::filesystem::path eventsFile() const { return dataDir_ / kEventsFile; }
  // A call's arguments as the automation shows them; secrets are masked.
  static nlohmann::ordered_json describeArgs(const std::string& method, const std::vector<NativeValue>& args);

 private:
  std::string className_;
  std::filesystem::path dataDir_;
  ServiceCalls* recorder_;
  std::vector<Call> calls_;
};

}  // namespace UlmaroInternal

// Opens an address in the store app or the browser. The address is handed over as one
// argument, never through a shell.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual bool openURL(const std::string& url) = 0;
};

// Where no platform opener is installed (headless runs, tests): remembers what was opened.
class RecordingUrlOpener : public UrlOpener {
 public:
  explicit RecordingUrlOpener(ServiceCalls* recorder) : recorder_(recorder) {}
  bool openURL(const std::string& url) override;
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  ServiceCalls* recorder_;
  std::vector<std::string> opened_;
};

// The device's and the app's answers about themselves.
class DeviceInfo {
 public:
  using AdvertisingIdCallback =
      std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;
  virtual ~DeviceInfo() = default;
  virtual std::string appVersion() = 0;
  virtual std::string deviceModel() = 0;
  virtual std::string operatingSystem() = 0;
  virtual SystemLanguage systemLanguage() = 0;
  virtual std::string deviceUniqueIdentifier() = 0;
  // False when the platform refuses; otherwise the callback comes later, on the main thread.
  virtual bool requestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) = 0;
};

// The local device. Every answer can be set; the advertising identifier arrives at the end of
// the frame after the request, as a real platform's would arrive later.
class LocalDeviceInfo : public DeviceInfo {
 public:
  explicit LocalDeviceInfo(engine::Engine& engine);
  ~LocalDeviceInfo() override;
  LocalDeviceInfo(const LocalDeviceInfo&) = delete;
  LocalDeviceInfo& operator=(const LocalDeviceInfo&) = delete;

  std::string appVersion() override { return version; }
  std::string deviceModel() override { return model; }
  std::string operatingSystem() override { return os; }
  SystemLanguage systemLanguage() override { return language; }
  std::string deviceUniqueIdentifier() override;
  bool requestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) override;

  std::string version;
  std::string model;
  std::string os;
  SystemLanguage language = SystemLanguage::English;
  std::string uniqueId;  // a fresh random one per run unless set
  std::string advertisingId;
  bool advertisingIdAllowed = true;  // false: the request is refused
  bool advertisingIdAnswers = true;  // false: accepted but never answered
  int uniqueIdReads = 0;             // how often the unique identifier was asked for

 private:
  void deliver();
  engine::Engine& engine_;
  int hook_ = 0;
  std::vector<AdvertisingIdCallback> waiting_;
};

// The kit's services of one engine, made on first use (engine.service<KitServices>()).
class KitServices {
 public:
  explicit KitServices(engine::Engine& engine);
  ~KitServices();
  KitServices(const KitServices&) = delete;
  KitServices& operator=(const KitServices&) = delete;

  static KitServices& of(engine::Engine& engine);
  static KitServices& current();

  // Opened on first use by the bridge class name of the build settings.
  UlmaroInternal::NativeBridge& bridge();
  void setBridge(std::unique_ptr<UlmaroInternal::NativeBridge> bridge) { bridge_ = std::move(bridge); }
  UrlOpener& urlOpener() { return *urlOpener_; }
  void setUrlOpener(std::unique_ptr<UrlOpener> opener) { urlOpener_ = std::move(opener); }
  Clipboard& clipboard() { return *clipboard_; }
  void setClipboard(std::unique_ptr<Clipboard> clipboard) { clipboard_ = std::move(clipboard); }
  DeviceInfo& device() { return *device_; }
  void setDevice(std::unique_ptr<DeviceInfo> device) { device_ = std::move(device); }
  ServiceCalls& calls() { return calls_; }

  // The stand-ins, while they are the ones installed; null otherwise.
  UlmaroInternal::LocalNativeBridge* localBridge();
  RecordingUrlOpener* localUrlOpener() { return dynamic_cast<RecordingUrlOpener*>(urlOpener_.get()); }
  LocalDeviceInfo* localDevice() { return dynamic_cast<LocalDeviceInfo*>(device_.get()); }

 private:
  engine::Engine& engine_;
  ServiceCalls calls_;
  std::unique_ptr<UlmaroInternal::NativeBridge> bridge_;
  std::unique_ptr<UrlOpener> urlOpener_;
  std::unique_ptr<DeviceInfo> device_;
  std::unique_ptr<Clipboard> clipboard_;
};
