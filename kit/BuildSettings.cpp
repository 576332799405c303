/*
 * Reads the build's values from the content file and keeps them in an engine module, so of()
 * returns a reference to one shared record per engine. Failures end in a warning and default
 * values, not in an exception.
 */
#include "kit/BuildSettings.h"

#include "engine/core/Log.h"
#include "engine/json/JsonMapper.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Resources.h"

namespace {
// Held as an engine module, so each engine (each test) reads its own content.
struct BuildSettingsModule {
  explicit BuildSettingsModule(engine::Engine& engine) : settings(BuildSettings::read(engine)) {}
  BuildSettings settings;
};
}  // namespace

BuildSettings BuildSettings::read(engine::Engine& engine) {
  BuildSettings settings;
  const auto text = engine.resources().readText(kFile);
  if (!text) {
    engine::Log::warning(std::string("Build settings: no ") + kFile +
                         " in the content; services run without them");
    return settings;
  }
  try {
    engine::json::fromJsonInto(engine::json::parseText(*text), settings);
  } catch (const std::exception& e) {
    engine::Log::warning(std::string("Build settings: ") + kFile + " is not usable (" + e.what() +
                         "); services run without them");
    // A fresh record, because the mapper may have filled some fields before it threw.
    return BuildSettings{};
  }
  return settings;
}

BuildSettings& BuildSettings::of(engine::Engine& engine) {
  return engine.service<BuildSettingsModule>().settings;
}

BuildSettings& BuildSettings::current() {
  if (auto* engine = engine::Engine::currentOrNull()) return of(*engine);
  // Static because a reference is returned; the reset on each call wipes whatever an earlier
  // caller wrote into it.
  static BuildSettings none;
  none = BuildSettings{};
  return none;
}
