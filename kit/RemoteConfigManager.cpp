#include "kit/RemoteConfigManager.h"

#include "engine/core/BoundedRead.h"
#include "engine/core/KeepAside.h"
#include "engine/core/Log.h"
#include "engine/json/JsonMapper.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Resources.h"
#include "kit/KyKit.h"
#include "kit/KyMoCA.h"
#include "kit/RemoteConfigReader.h"

namespace UlmaroInternal {

namespace {
// One line for the whole configuration, so a bad document is seen without flooding the log.
void warnOutOfRange(const KyMoGameKit& settings) {
  const auto names = KyMoCA::SettingsOutOfRange(settings);
  if (names.empty()) return;
  std::string list;
  for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
  engine::Log::warning("RemoteConfigManager: settings outside their ranges are held to the nearest bound: " +
                       list);
}

// Values of the wrong kind cost only their own fields; one line names them all.
void warnDefaulted(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  std::string list;
  for (const auto& p : paths) list += (list.empty() ? "" : ", ") + p;
  engine::Log::warning("RemoteConfigManager: values of the wrong kind take their defaults: " + list);
}
}  // namespace

bool RemoteConfigManager::isSafeNamePart(const std::string& part) {
  if (part.empty() || part.size() > 64 || part == "." || part == "..") return false;
  for (char c : part) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::string RemoteConfigManager::findText(const std::string& appKey, const std::string& version) {
  if (!isSafeNamePart(appKey) || !isSafeNamePart(version)) {
    engine::Log::error(
        "RemoteConfigManager: the app key and version must be plain names; no configuration is read");
    return "";
  }
  const std::string name = "ulmaro_" + appKey + "_" + version;
  auto& engine = engine::Engine::current();
  std::string text;
  // A cached file larger than 1 MB, or not a regular file, is unreadable: it is said so and kept
  // aside, so the next download can be cached again, and the embedded text is used.
  std::string cached, error;
  const std::filesystem::path file = engine.dataDir() / name;
  switch (engine::readBoundedRegularFile(file, engine::kSaveFileLimit, cached, error)) {
    case engine::FileRead::Ok:
      text = std::move(cached);
      engine::Log::info("Success from cached.");
      break;
    case engine::FileRead::Missing:
      break;
    default: {
      std::filesystem::path aside;
      std::string why;
      engine::Log::warning("RemoteConfigManager: the cached configuration cannot be read (" + error + "); " +
                           (engine::keepFileAside(file, aside, why) ? "kept it as " + aside.string()
                                                                    : "could not move it aside: " + why) +
                           "; using the embedded one");
    }
  }
  if (text.empty() || text.front() != '{') {
    if (auto embedded = engine.resources().readText(kEmbeddedFolder + name + kEmbeddedExtension)) {
      engine::Log::info("Success from embedded.");
      text = std::move(*embedded);
    }
  }
  return text;
}

void RemoteConfigManager::initLocal(const std::string& appKey, const std::string& version) {
  shouldInitLocal = false;
  const std::string text = findText(appKey, version);
  // Starts from the built-in defaults, so a document that leaves a setting out plays it as
  // before.
  RemoteConfig config;
  if (!text.empty()) {
    try {
      const nlohmann::json document = engine::json::parseText(text);
      if (!document.is_object()) throw engine::json::MapError("the document is not an object");
      warnDefaulted(readRemoteConfig(document, config));
    } catch (const std::exception& e) {
      engine::Log::warning(std::string("RemoteConfigManager: the configuration text is not usable (") +
                           e.what() + "); keeping the built-in defaults");
      config = RemoteConfig{};
    }
  }
  config.init();
  warnOutOfRange(config.game_settings);
  KyKit::setRemoteConfig(std::move(config));
  initialized = true;
}

}  // namespace UlmaroInternal
