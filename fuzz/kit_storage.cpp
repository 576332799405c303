// Any bytes as the kit's storage file. Loading never fails (a bad file gives the defaults), and
// once the kit has saved, the file reads back as the record it saved.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/SaveWriter.h"
#include "engine/json/JsonMapper.h"
#include "fuzz/FuzzSupport.h"
#include "kit/Storage.h"

namespace {
engine::Engine& engineOnScratch() {
  static const auto dir = fuzzsupport::scratchDir("storage");
  static engine::Engine engine([] {
    engine::EngineOptions o;
    o.dataDir = dir;
    o.contentDir = fuzzsupport::contentDir();
    return o;
  }());
  return engine;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using UlmaroInternal::Storage;
  const std::string bytes = fuzzsupport::bytesOf(data, size);
  auto& engine = engineOnScratch();
  fuzzsupport::quietLog();
  fuzzsupport::wipe(engine.dataDir());
  fuzzsupport::writeFile(Storage::path(), bytes);

  Storage::unload();
  Storage& loaded = Storage::instance();
  // A file that maps gives exactly its record.
  try {
    const Storage expected = engine::json::fromText<Storage>(bytes);
    if (engine::json::toText(expected) != engine::json::toText(loaded))
      fuzzsupport::broken("the file's record was not loaded");
  } catch (const engine::json::MapError&) {
    // Of an object, each key of the right type stands and every other takes its default; any
    // other text gives the defaults.
    const auto doc = nlohmann::json::parse(bytes, nullptr, false);
    const bool object = !doc.is_discarded() && doc.is_object();
    const auto has = [&](const char* key, bool (nlohmann::json::*is)() const) {
      return object && doc.contains(key) && (doc[key].*is)();
    };
    Storage expected;
    if (has("idfv", &nlohmann::json::is_string)) expected.idfv = doc["idfv"].get<std::string>();
    if (has("consetWasGranted", &nlohmann::json::is_boolean))
      expected.consetWasGranted = doc["consetWasGranted"].get<bool>();
    if (has("rateAppPopupWasShowed", &nlohmann::json::is_boolean))
      expected.rateAppPopupWasShowed = doc["rateAppPopupWasShowed"].get<bool>();
    if (engine::json::toText(loaded) != engine::json::toText(expected))
      fuzzsupport::broken("a bad file did not keep the keys that read and default the others");
  }

  // Input bytes in the identifier, as a device could hand over anything.
  loaded.idfv = bytes.substr(0, 64);
  loaded.rateAppPopupWasShowed = size % 2 == 1;
  const bool saved = loaded.save();
  std::string savedText;
  try {
    savedText = engine::json::toText(loaded);
  } catch (const engine::json::MapError&) {
    savedText.clear();  // text that is not UTF-8 cannot be written; the save says so
  }
  if (saved == savedText.empty()) fuzzsupport::broken("save() reports what reached the file");
  // The end of a frame: what was staged reaches the file, which is read back from the disk.
  engine.saves().commit();

  Storage::unload();
  if (saved && engine::json::toText(Storage::instance()) != savedText)
    fuzzsupport::broken("the saved record did not read back");
  Storage::unload();
  return 0;
}
