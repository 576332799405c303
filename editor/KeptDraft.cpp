/*
 * Turns the bench's wall into a small JSON object and back. Writing stages the text with the
 * engine's save writer, so reading looks for staged text first and turns to the file on disk after
 * that.
 */
#include "editor/KeptDraft.h"

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/SaveWriter.h"
#include "engine/runtime/Engine.h"

namespace editor {

void KeptDraft::write(const std::filesystem::path& dataDir) const {
  engine::Engine* engine = engine::Engine::currentOrNull();
  if (!engine) return;
  nlohmann::ordered_json j;
  j["version"] = 1;
  j["code"] = code;
  j["kept"] = kept;
  j["name"] = name;
  engine->saves().stage(dataDir / kFileName, j.dump(1) + "\n");
}

std::optional<KeptDraft> KeptDraft::read(const std::filesystem::path& dataDir) {
  const auto file = dataDir / kFileName;
  std::string bytes;
  if (engine::Engine* engine = engine::Engine::currentOrNull(); engine && engine->saves().pending(file))
    bytes = *engine->saves().pending(file);
  else if (std::error_code ec; !std::filesystem::exists(file, ec) || !engine::readWholeFile(file, bytes))
    return std::nullopt;
  // Parsing with exceptions off: damaged text gives a discarded value, which is no object, so it
  // ends as nullopt below.
  const auto j = nlohmann::json::parse(bytes, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  const auto text = [&j](const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
  };
  KeptDraft d{text("code"), text("kept"), text("name")};
  // A missing key or one of another type reads as empty; code alone is required.
  if (d.code.empty()) return std::nullopt;
  return d;
}

}  // namespace editor
