#include "engine/prefs/Prefs.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <system_error>

#include "engine/core/BoundedRead.h"
#include "engine/core/KeepAside.h"
#include "engine/core/Log.h"
#include "engine/core/SaveWriter.h"
#include "engine/json/JsonMapper.h"
#include "engine/prefs/PrefsValues.h"

namespace engine {
namespace fs = std::filesystem;

struct Prefs::Store {
  fs::path file;
  PrefsValues values;
  std::function<void()> onWritten;
  std::set<std::string> highest;  // keys that only rise
  std::set<std::string> asked;    // of those, the ones to write as they are here next time
  bool watched = false;

  // Takes in each rising key's higher value from the file another copy wrote.
  void takeHigher(const std::string& onDisk) {
    PrefsValues disk;
    std::string reason;
    if (!PrefsValues::parse(onDisk, disk, reason)) return;
    for (const std::string& key : highest) {
      if (asked.count(key)) continue;
      const auto* theirs = disk.find(key);
      if (!theirs || !theirs->is_number_integer()) continue;
      const auto* ours = values.find(key);
      if (!ours || !ours->is_number_integer() || ours->get<long long>() < theirs->get<long long>())
        values.set(key, *theirs);
    }
  }
  std::string render(const std::string* onDisk) {
    if (onDisk && !highest.empty()) takeHigher(*onDisk);
    return values.render(kSaveFileLimit);
  }
};

namespace {

// nlohmann refuses to write invalid UTF-8; finding out at save time would wedge every later save.
bool storable(const std::string& text) {
  try {
    const std::string dumped = nlohmann::ordered_json(text).dump();
    return !dumped.empty();
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

}  // namespace

Prefs::Prefs(fs::path file) : store_(std::make_shared<Store>()), ownWriter_(std::make_unique<SaveWriter>()) {
  writer_ = ownWriter_.get();
  store_->file = std::move(file);
  load();
}

Prefs::Prefs(fs::path file, SaveWriter& writer) : store_(std::make_shared<Store>()), writer_(&writer) {
  store_->file = std::move(file);
  load();
}

Prefs::~Prefs() = default;
Prefs::Prefs(Prefs&&) noexcept = default;
Prefs& Prefs::operator=(Prefs&&) noexcept = default;

void Prefs::load() {
  std::string bytes, error;
  switch (readBoundedRegularFile(store_->file, kSaveFileLimit, bytes, error)) {
    case FileRead::Ok:
      break;
    case FileRead::Missing:
      return;  // the normal first run
    case FileRead::NotRegular: {
      // A folder is left where it is (the saves then fail with a line each); anything else that
      // is no file (a FIFO, a device, a link to one) goes aside so the next save can make one.
      std::error_code ec;
      if (fs::is_directory(store_->file, ec)) {
        Log::warning("Prefs: cannot read " + store_->file.string() + ": it is a folder");
        return;
      }
      return keepAside("not a regular file");
    }
    case FileRead::TooLarge:
      return keepAside("larger than " + describeLimit(kSaveFileLimit));
    case FileRead::Failed:
      Log::warning("Prefs: cannot read " + error);
      return;
  }
  // Only what we would have written ourselves is accepted, normalised to the form save() writes.
  std::string reason;
  if (!PrefsValues::parse(bytes, store_->values, reason)) keepAside(reason);
}

void Prefs::keepAside(const std::string& reason) {
  store_->values.clear();
  const fs::path& file = store_->file;
  fs::path aside;
  std::string error;
  if (!keepFileAside(file, aside, error)) {
    Log::warning("Prefs: " + file.string() + " is unreadable (" + reason +
                 "), starting empty; could not move it aside: " + error);
    return;
  }
  Log::warning("Prefs: " + file.string() + " is unreadable (" + reason + "), starting empty; kept it as " +
               aside.string());
}

void Prefs::save() {
  // The writer holds the store, not this object, so a store moved or ended before the commit
  // still writes its last values.
  std::shared_ptr<Store> store = store_;
  writer_->stageMerged(
      store->file, [store](const std::string* onDisk) { return store->render(onDisk); },
      [store](bool written, const std::string& error) {
        if (!written) {
          Log::error("Prefs: could not save " + store->file.string() + " (" + error +
                     "); the values are kept and saved with the next change");
          return;
        }
        store->asked.clear();
        if (store->onWritten) store->onWritten();
      });
  if (ownWriter_) ownWriter_->commit();
}

nlohmann::ordered_json Prefs::snapshot() const { return store_->values.object(); }
const fs::path& Prefs::file() const { return store_->file; }
void Prefs::setOnWritten(std::function<void()> callback) { store_->onWritten = std::move(callback); }

int Prefs::getInt(const std::string& key, int def) const {
  const auto* v = store_->values.find(key);
  if (!v || !v->is_number_integer()) return def;
  return v->get<int>();
}

float Prefs::getFloat(const std::string& key, float def) const {
  const auto* v = store_->values.find(key);
  if (!v || !v->is_number_float()) return def;
  return static_cast<float>(v->get<double>());
}

std::string Prefs::getString(const std::string& key, const std::string& def) const {
  const auto* v = store_->values.find(key);
  if (!v || !v->is_string()) return def;
  return v->get<std::string>();
}

bool Prefs::hasKey(const std::string& key) const { return store_->values.find(key) != nullptr; }

std::string Prefs::put(const std::string& key, nlohmann::ordered_json value) {
  if (const std::size_t bytes = store_->values.compactBytesWith(key, value); bytes > kSaveFileLimit) {
    const std::string why = "'" + key.substr(0, 40) +
                            "' was not stored: " + store_->file.filename().string() + " would grow to " +
                            std::to_string(bytes) + " bytes, past the " + describeLimit(kSaveFileLimit) +
                            " it is read up to";
    Log::error("Prefs: " + why);
    return why;
  }
  store_->values.set(key, std::move(value));
  save();
  return {};
}

namespace {
std::string refuse(const std::string& why) {
  Log::error("Prefs: " + why);
  return why;
}
}  // namespace

std::string Prefs::setInt(const std::string& key, int value) {
  if (!storable(key)) return refuse("a key that is not valid UTF-8 was not stored");
  // A copy still playing an earlier level finishes it without taking the level back down.
  if (store_->highest.count(key) && !store_->asked.count(key))
    if (const auto* held = store_->values.find(key); held && held->is_number_integer())
      value = static_cast<int>(std::max<long long>(value, held->get<long long>()));
  return put(key, value);
}

std::string Prefs::setFloat(const std::string& key, float value) {
  if (!storable(key)) return refuse("a key that is not valid UTF-8 was not stored");
  if (!std::isfinite(value)) return refuse("'" + key + "' was not stored: not a finite number");
  // Held as the float's shortest decimal, which nlohmann writes with a fraction (2.0, not 2),
  // so it reads back as a float.
  return put(key, json::decimalWiden(value));
}

std::string Prefs::setString(const std::string& key, std::string value) {
  if (!storable(key) || !storable(value))
    return refuse("a key or value that is not valid UTF-8 was not stored");
  return put(key, std::move(value));
}

void Prefs::deleteKey(const std::string& key) {
  store_->values.erase(key);
  save();
}

void Prefs::deleteAll() {
  store_->values.clear();
  store_->asked = store_->highest;  // cleared on purpose
  save();
}

void Prefs::keepHighest(const std::string& key) {
  store_->highest.insert(key);
  watchOtherCopies();
}

void Prefs::writeAsAsked(const std::string& key) {
  if (store_->highest.count(key)) store_->asked.insert(key);
}

void Prefs::watchOtherCopies() {
  if (store_->watched) return;
  store_->watched = true;
  // The writer outlives no store it serves in the game, but a weak hold costs nothing.
  std::weak_ptr<Store> weak = store_;
  writer_->addCatchUp(store_->file, [weak](const std::string& onDisk) {
    if (auto store = weak.lock()) store->takeHigher(onDisk);
  });
}

}  // namespace engine
