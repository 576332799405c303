/*
 * Keeps the highest star count, 1 to 3, for each level in a map that is loaded from a JSON file at
 * construction and rewritten whole whenever a record improves. The path out runs from record()
 * through encode() to writeStarsFile(), which hands the bytes to a running engine's saves or else
 * writes them at once. The last result is held apart from the map and is not saved. An unreadable
 * file turns saving off for this object, while one that does not decode is renamed and the store
 * starts empty.
 */
#include "level/StarsStore.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/SaveWriter.h"
#include "engine/runtime/Engine.h"

namespace level {

bool writeStarsFile(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
  // Through the engine's save writer: committed at the end of the frame with the other saves.
  if (engine::Engine* engine = engine::Engine::currentOrNull()) {
    // The callback can run after this function has returned, so it holds its own copy of the path
    // and logs a failure itself. The true returned below means staged, not yet written.
    engine->saves().stage(file, bytes, [file](bool written, const std::string& why) {
      if (!written) engine::Log::error("stars: cannot save " + file.filename().string() + ": " + why);
    });
    return true;
  }
  return engine::writeFileAtomically(file, bytes, error);
}

StarsStore::StarsStore(engine::Engine& engine) : StarsStore(engine.dataDir() / kFileName) {}

StarsStore::StarsStore(std::filesystem::path file) : file_(std::move(file)) { load(); }

int StarsStore::best(int level) const {
  const auto it = best_.find(level);
  return it == best_.end() ? 0 : it->second;
}

int StarsStore::total() const {
  int sum = 0;
  for (const auto& [level, stars] : best_) sum += stars;
  return sum;
}

int StarsStore::record(int level, int stars) {
  lastLevel_ = level;
  lastStars_ = stars;
  // The result is already remembered as the last one, but goes no further: record(5, 0) leaves the
  // map alone and returns the stored best of level 5.
  if (level < 1 || stars < 1 || stars > 3) return best(level);
  // An unseen level has a best of 0, so its first single star counts as better; an equal result
  // writes nothing.
  if (stars > best(level)) {
    best_[level] = stars;
    save();
  }
  return best(level);
}

void StarsStore::recordUnjudged(int level) {
  lastLevel_ = level;
  lastStars_.reset();
}

std::string StarsStore::encode(const std::map<int, int>& best) {
  nlohmann::ordered_json levels = nlohmann::ordered_json::object();
  // JSON object keys are text, so level 3 with 2 stars becomes "3":2 inside "best".
  for (const auto& [level, stars] : best) levels[std::to_string(level)] = stars;
  return nlohmann::ordered_json{{"version", 1}, {"best", levels}}.dump() + "\n";
}

std::optional<std::map<int, int>> StarsStore::decode(const std::string& text) {
  // The false turns exceptions off: malformed text gives a discarded value, tested next.
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("best") || !j["best"].is_object())
    return std::nullopt;
  std::map<int, int> best;
  for (auto it = j["best"].begin(); it != j["best"].end(); ++it) {
    const std::string& key = it.key();
    // Six digits at most keep std::stoi inside an int (999999), and digits alone rule out a sign.
    if (key.empty() || key.size() > 6 || key.find_first_not_of("0123456789") != std::string::npos) continue;
    if (!it.value().is_number_integer()) continue;
    const long long stars = it.value().get<long long>();
    const int level = std::stoi(key);
    if (level >= 1 && stars >= 1 && stars <= 3) best[level] = static_cast<int>(stars);
  }
  return best;
}

void StarsStore::load() {
  std::string bytes;
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  if (!engine::readWholeFile(file_, bytes)) {
    // Written over later, the file would lose what it holds: leave it alone this run.
    writable_ = false;
    engine::Log::warning("stars: cannot read " + file_.string() + "; new stars are not saved this run");
    return;
  }
  if (auto best = decode(bytes)) {
    best_ = std::move(*best);
    return;
  }
  // A damaged file is kept aside rather than written over, so nothing the player earned is lost
  // without a trace.
  std::filesystem::path aside = file_;
  aside += ".damaged";
  std::filesystem::rename(file_, aside, ec);
  engine::Log::warning("stars: " + file_.string() + " is damaged; kept as " + aside.string());
}

void StarsStore::save() {
  if (!writable_) return;
  std::string error;
  if (!writeStarsFile(file_, encode(best_), error)) engine::Log::error("stars: cannot save: " + error);
}

}  // namespace level
