#include "kit/Storage.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/json/JsonMapper.h"
#include "engine/runtime/Engine.h"

namespace UlmaroInternal {

std::unique_ptr<Storage>& Storage::_instance() {
  static std::unique_ptr<Storage> instance;
  return instance;
}

std::filesystem::path& Storage::loadedFrom() {
  static std::filesystem::path from;
  return from;
}

std::filesystem::path Storage::path() {
  auto* engine = engine::Engine::currentOrNull();
  return (engine ? engine->dataDir() : std::filesystem::path()) / kFileName;
}

Storage* Storage::loaded() { return _instance().get(); }

void Storage::unload() {
  _instance().reset();
  loadedFrom().clear();
}

Storage& Storage::instance() {
  auto& current = _instance();
  const std::filesystem::path file = path();
  // Once per process; a record loaded for another data folder (another engine in the same
  // process) is not this one's.
  if (current && loadedFrom() == file) return *current;
  current = std::make_unique<Storage>();
  loadedFrom() = file;
  std::string text;
  if (!engine::readWholeFile(file, text) || text.empty()) return *current;
  try {
    auto record = std::make_unique<Storage>(engine::json::fromText<Storage>(text));
    current = std::move(record);
    // The record as read, not the raw file: the identifier is masked, and whatever else the
    // file held (other keys, line breaks) stays out of the log.
    Storage shown = *current;
    if (!shown.idfv.empty()) shown.idfv = "***";
    engine::Log::info("Loaded Ulmaro storage config UlmaroInternal.Storage " + engine::json::toText(shown));
  } catch (...) {
    // Malformed or of the wrong shape: the defaults stay, and the next save replaces the file.
  }
  return *current;
}

bool Storage::save() {
  const std::filesystem::path file = path();
  std::string text;
  try {
    text = engine::json::toText(*this);
  } catch (...) {
    return false;
  }
  engine::Log::info("Saving Ulmaro storage config to " + file.string());
  std::string error;
  return engine::writeFileAtomically(file, text, error);
}

}  // namespace UlmaroInternal
