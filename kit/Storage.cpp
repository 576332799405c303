#include "kit/Storage.h"

#include <string_view>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedRead.h"
#include "engine/core/KeepAside.h"
#include "engine/core/Log.h"
#include "engine/core/SaveWriter.h"
#include "engine/json/JsonMapper.h"
#include "engine/runtime/Engine.h"

namespace UlmaroInternal {

namespace {

// One field of the record as a record of its own, so the mapper reads it alone.
template <class X>
struct OneField {
  std::string_view name;
  X* field;
  template <class V>
  void fields(V& v) {
    v(name, *field);
  }
};

// Reads the record key by key: a key of the wrong type keeps its default and is named in bad,
// every other key stands. An identifier that reads is never lost to a flag that does not.
struct KeyByKey {
  const nlohmann::json& doc;
  std::vector<std::string> bad;
  template <class X>
  void operator()(std::string_view name, X& field) {
    X value = field;
    OneField<X> one{name, &value};
    try {
      engine::json::fromJsonInto(doc, one);
      field = std::move(value);
    } catch (const engine::json::MapError& e) {
      bad.emplace_back(e.what());
    }
  }
};

// The file's text: what the save writer holds for it and has not written yet, else the file.
engine::FileRead readText(const std::filesystem::path& file, std::string& text, std::string& error) {
  if (auto* engine = engine::Engine::currentOrNull())
    if (const std::string* pending = engine->saves().pending(file)) {
      text = *pending;
      return engine::FileRead::Ok;
    }
  return engine::readBoundedRegularFile(file, engine::kSaveFileLimit, text, error);
}

// A file that cannot be read as the record (not a regular file, too large, not JSON) is moved
// aside under a name of its own, for a look by hand, and said so; the next save makes a new one.
void keepUnreadableAside(const std::filesystem::path& file, const std::string& problem) {
  std::filesystem::path aside;
  std::string error;
  if (engine::keepFileAside(file, aside, error))
    engine::Log::warning("Ulmaro storage: " + problem + "; starting from the defaults; kept it as " +
                         aside.string());
  else
    engine::Log::warning("Ulmaro storage: " + problem +
                         "; starting from the defaults; could not move it aside: " + error);
}

}  // namespace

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
  std::string text, error;
  const engine::FileRead read = readText(file, text, error);
  if (read == engine::FileRead::Missing) return *current;
  if (read != engine::FileRead::Ok) {
    keepUnreadableAside(file, error);
    return *current;
  }
  if (text.empty()) return *current;
  std::string why;
  const auto doc = engine::json::parseBounded(text, &why);
  // Malformed or not an object: the defaults stay, and the next save makes a new file.
  if (doc.is_discarded() || !doc.is_object()) {
    keepUnreadableAside(file, file.string() + " is " + (doc.is_discarded() ? why : "not a JSON object"));
    return *current;
  }
  KeyByKey reader{doc, {}};
  current->fields(reader);
  // The record as read, not the raw file: the identifier is masked, and whatever else the
  // file held (other keys, line breaks) stays out of the log.
  Storage shown = *current;
  if (!shown.idfv.empty()) shown.idfv = "***";
  engine::Log::info("Loaded Ulmaro storage config UlmaroInternal.Storage " + engine::json::toText(shown));
  if (!reader.bad.empty()) {
    // The damaged file is kept for a look by hand, and the record as read is saved at once, so
    // the keys that did read (the identifier above all) are not lost at the next launch.
    std::string keys;
    for (const auto& b : reader.bad) keys += (keys.empty() ? "" : "; ") + b;
    std::filesystem::path aside;
    std::string error;
    const std::string what = "Ulmaro storage: " + file.string() + " has keys that do not read (" + keys +
                             "); they keep their defaults, the others stand; ";
    if (engine::keepFileAside(file, aside, error)) {
      engine::Log::warning(what + "kept the file as " + aside.string());
      current->save();
    } else {
      // Left where it is, so nothing of it is lost: the next launch reads it the same way.
      engine::Log::warning(what + "could not move it aside: " + error);
    }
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
  if (auto* engine = engine::Engine::currentOrNull()) {
    // A failed write stays silent; these values go out again with the next save.
    engine->saves().stage(file, std::move(text));
    return true;
  }
  std::string error;
  return engine::writeFileAtomically(file, text, error);
}

}  // namespace UlmaroInternal
