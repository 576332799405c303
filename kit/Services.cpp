#include "kit/Services.h"

#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/core/DurableAppend.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "kit/BuildSettings.h"
#include "kit/Utils.h"

void ServiceCalls::record(std::string service, std::string call, nlohmann::ordered_json args) {
  // Appending before trimming means the newest call is kept: with 1000 pending, the next one
  // pushes out the oldest.
  pending_.push_back({std::move(service), std::move(call), std::move(args)});
  while (pending_.size() > kKeep) pending_.pop_front();
}

std::vector<ServiceCall> ServiceCalls::drain() {
  std::vector<ServiceCall> out(pending_.begin(), pending_.end());
  pending_.clear();
  return out;
}

namespace UlmaroInternal {

LocalNativeBridge::LocalNativeBridge(std::string className, std::filesystem::path dataDir,
                                     ServiceCalls* recorder)
    : className_(std::move(className)), dataDir_(std::move(dataDir)), recorder_(recorder) {}

nlohmann::ordered_json LocalNativeBridge::describeArgs(const std::string& method,
                                                       const std::vector<NativeValue>& args) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < args.size(); ++i) {
    // The analytics secret is the second argument of the analytics set-up; it never leaves
    // the bridge.
    if (method == "initGameAnalytics" && i == 1) {
      // A placeholder is pushed instead of skipping the argument, so later arguments keep their
      // positions.
      out.push_back("***");
      continue;
    }
    std::visit([&out](const auto& v) { out.push_back(v); }, args[i]);
  }
  return out;
}

void LocalNativeBridge::callStatic(const std::string& method, const std::vector<NativeValue>& args) {
  calls_.push_back({method, args});
  if (calls_.size() > ServiceCalls::kKeep) calls_.erase(calls_.begin());
  if (recorder_) recorder_->record("bridge", method, describeArgs(method, args));
  // Every call is remembered above, but an event line is written just for a design event with
  // exactly a string and then a float.
  if (method != "sendGameAnalyticsDesignEvent" || args.size() != 2) return;
  const auto* name = std::get_if<std::string>(&args[0]);
  const auto* value = std::get_if<float>(&args[1]);
  if (!name || !value) return;
  nlohmann::ordered_json line;
  line["event"] = *name;
  line["value"] = *value;
  line["timestamp"] = Utils::currentTimestamp();
  std::string error, note;
  // The indent of -1 keeps the JSON on one line, as the events file needs, and the replace handler
  // substitutes invalid UTF-8 where the default would throw.
  if (!engine::appendLineDurably(eventsFile(),
                                 line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
                                 error, &note))
    engine::Log::warning("Native bridge stand-in: an analytics event was not written (" + error + ")");
  // Checked apart from the result, since a note can be reported whether or not the append
  // succeeded.
  if (!note.empty()) engine::Log::warning("Native bridge stand-in: " + note);
}

}  // namespace UlmaroInternal

bool RecordingUrlOpener::openURL(const std::string& url) {
  opened_.push_back(url);
  if (recorder_) recorder_->record("url", "openURL", nlohmann::ordered_json::array({url}));
  return true;
}

namespace {
std::string randomHex(int bytes) {
  std::random_device device;
  std::string out;
  char buf[3];
  for (int i = 0; i < bytes; ++i) {
    // The mask limits each draw to two hex digits, which with the terminator fill buf; 16 bytes
    // give 32 characters.
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned>(device() & 0xffu));
    out += buf;
  }
  return out;
}

// The language of the machine the stand-in runs on, from the usual locale variables.
SystemLanguage environmentLanguage() {
  // The first variable that is set and not empty decides: with LC_ALL empty and LANG
  // "de_DE.UTF-8", the latter is parsed.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (!v || !*v) continue;
    const std::string text = v;
    if (text == "C" || text == "POSIX" || text.rfind("C.", 0) == 0) return SystemLanguage::English;
    return parseSystemLanguage(text);
  }
  return SystemLanguage::English;
}
}  // namespace

LocalDeviceInfo::LocalDeviceInfo(engine::Engine& engine) : engine_(engine) {
  version = BuildSettings::of(engine).version;
  const engine::RuntimePlatform platform = engine.options().platform;
  model = std::string("housecoat local device (") + engine::platformName(platform) + ")";
  os = platform == engine::RuntimePlatform::Android  ? "Android (local stand-in)"
       : platform == engine::RuntimePlatform::IPhone ? "iOS (local stand-in)"
                                                     : "Desktop (local stand-in)";
  language = environmentLanguage();
  uniqueId = randomHex(16);
  advertisingId = "00000000-0000-0000-0000-000000000000";
  // The hook captures this, so the destructor has to remove it before the object goes.
  hook_ = engine.addFrameHook(engine::FramePhase::EndOfFrame, [this](float) { deliver(); });
}

LocalDeviceInfo::~LocalDeviceInfo() { engine_.removeFrameHook(hook_); }

std::string LocalDeviceInfo::deviceUniqueIdentifier() {
  ++uniqueIdReads;
  return uniqueId;
}

bool LocalDeviceInfo::requestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) {
  if (!advertisingIdAllowed || !callback) return false;
  waiting_.push_back(std::move(callback));
  return true;
}

void LocalDeviceInfo::deliver() {
  // While answers are switched off the requests stay queued, and they are delivered at the first
  // frame end after the switch is turned back on.
  if (!advertisingIdAnswers || waiting_.empty()) return;
  // The list is moved out first, so a callback that asks again joins a later delivery instead of
  // changing the vector being looped over.
  auto answers = std::move(waiting_);
  waiting_.clear();
  for (auto& cb : answers) cb(advertisingId, true, "");
}

KitServices::KitServices(engine::Engine& engine)
    : engine_(engine),
      urlOpener_(std::make_unique<RecordingUrlOpener>(&calls_)),
      device_(std::make_unique<LocalDeviceInfo>(engine)),
      clipboard_(std::make_unique<LocalClipboard>()) {}

KitServices::~KitServices() = default;

KitServices& KitServices::of(engine::Engine& engine) { return engine.service<KitServices>(); }

KitServices& KitServices::current() { return of(engine::Engine::current()); }

UlmaroInternal::NativeBridge& KitServices::bridge() {
  if (!bridge_)
    bridge_ = std::make_unique<UlmaroInternal::LocalNativeBridge>(BuildSettings::of(engine_).bridgeClass,
                                                                  engine_.dataDir(), &calls_);
  return *bridge_;
}

UlmaroInternal::LocalNativeBridge* KitServices::localBridge() {
  return dynamic_cast<UlmaroInternal::LocalNativeBridge*>(&bridge());
}
