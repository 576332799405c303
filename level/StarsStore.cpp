#include "level/StarsStore.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedRead.h"
#include "engine/core/KeepAside.h"
#include "engine/core/Log.h"
#include "engine/core/SaveWriter.h"
#include "engine/json/JsonMapper.h"
#include "engine/runtime/Engine.h"

namespace level {

bool writeStarsFile(const std::filesystem::path& file, const engine::SaveWriter::Merge& merge,
                    std::string& error) {
  // Through the engine's save writer: committed at the end of the frame with the other saves.
  if (engine::Engine* engine = engine::Engine::currentOrNull()) {
    engine->saves().stageMerged(file, merge, [file](bool written, const std::string& why) {
      if (!written) engine::Log::error("stars: cannot save " + file.filename().string() + ": " + why);
    });
    return true;
  }
  return engine::writeMerged(file, merge, error);
}

namespace {

// Another copy's better results join this copy's: stars only ever rise.
void takeBetter(std::map<int, int>& best, const std::string& onDisk) {
  const auto theirs = StarsStore::decode(onDisk);
  if (!theirs) return;
  for (const auto& [level, stars] : *theirs) {
    int& ours = best[level];
    if (ours < stars) ours = stars;
  }
}

}  // namespace

StarsStore::StarsStore(engine::Engine& engine) : StarsStore(engine.dataDir() / kFileName) {
  std::weak_ptr<std::map<int, int>> weak = best_;
  engine.saves().addCatchUp(file_, [weak](const std::string& onDisk) {
    if (auto best = weak.lock()) takeBetter(*best, onDisk);
  });
}

StarsStore::StarsStore(std::filesystem::path file)
    : file_(std::move(file)), best_(std::make_shared<std::map<int, int>>()) {
  load();
}

int StarsStore::best(int level) const {
  const auto it = best_->find(level);
  return it == best_->end() ? 0 : it->second;
}

int StarsStore::total() const {
  int sum = 0;
  for (const auto& [level, stars] : *best_) sum += stars;
  return sum;
}

int StarsStore::record(int level, int stars) {
  lastLevel_ = level;
  lastStars_ = stars;
  if (level < 1 || stars < 1 || stars > 3) return best(level);
  if (stars > best(level)) {
    const int before = best(level);
    (*best_)[level] = stars;
    if (encode(*best_).size() > kFileLimit) {
      // Written, the file could not be read back: the new best stays out, with one line.
      if (before)
        (*best_)[level] = before;
      else
        best_->erase(level);
      logFull(level);
      return best(level);
    }
    save();
  }
  return best(level);
}

void StarsStore::recordUnjudged(int level) {
  lastLevel_ = level;
  lastStars_.reset();
}

std::string StarsStore::encode(const std::map<int, int>& best) {
  // Written out directly, in one pass (whole numbers need no escaping): the same text a JSON
  // writer makes, in time that grows with the number of levels, not its square.
  std::string out = "{\"version\":1,\"best\":{";
  out.reserve(out.size() + best.size() * 12 + 3);
  bool first = true;
  for (const auto& [level, stars] : best) {
    if (!first) out += ',';
    first = false;
    out += '"';
    out += std::to_string(level);
    out += "\":";
    out += std::to_string(stars);
  }
  out += "}}\n";
  return out;
}

std::optional<std::map<int, int>> StarsStore::decode(const std::string& text) {
  const auto j = engine::json::parseBounded(text);
  if (j.is_discarded() || !j.is_object() || !j.contains("best") || !j["best"].is_object())
    return std::nullopt;
  std::map<int, int> best;
  for (auto it = j["best"].begin(); it != j["best"].end(); ++it) {
    const std::string& key = it.key();
    // Any level an int holds, the highest the game can reach: ten digits at most.
    if (key.empty() || key.size() > 10 || key.find_first_not_of("0123456789") != std::string::npos) continue;
    if (!it.value().is_number_integer()) continue;
    const long long stars = it.value().get<long long>();
    const long long level = std::stoll(key);
    if (level < 1 || level > std::numeric_limits<int>::max()) continue;
    if (stars >= 1 && stars <= 3) best[static_cast<int>(level)] = static_cast<int>(stars);
  }
  return best;
}

void StarsStore::load() {
  std::string bytes, error;
  switch (engine::readBoundedRegularFile(file_, kFileLimit, bytes, error)) {
    case engine::FileRead::Missing:
      return;
    case engine::FileRead::Failed:
      // Perhaps only for now (no access, an I/O error): written over later, the file would lose
      // what it holds, so it is left alone this run.
      writable_ = false;
      engine::Log::warning("stars: " + error + "; new stars are not saved this run");
      return;
    case engine::FileRead::NotRegular:
    case engine::FileRead::TooLarge:
      keepAside(error);
      return;
    case engine::FileRead::Ok:
      break;
  }
  if (auto best = decode(bytes)) {
    *best_ = std::move(*best);
    return;
  }
  keepAside(file_.string() + " is damaged");
}

void StarsStore::keepAside(const std::string& why) {
  // Kept aside rather than written over, so nothing the player earned is lost without a trace;
  // each such file gets a name of its own, never that of an earlier one.
  std::filesystem::path aside;
  std::string error;
  if (engine::keepFileAside(file_, aside, error, ".damaged")) {
    engine::Log::warning("stars: " + why + "; kept as " + aside.string());
    return;
  }
  writable_ = false;
  engine::Log::warning("stars: " + why + "; cannot keep it aside (" + error +
                       "), so new stars are not saved this run");
}

void StarsStore::logFull(int level) {
  if (fullLogged_) return;
  fullLogged_ = true;
  engine::Log::error("stars: " + file_.filename().string() + " is full (" +
                     engine::describeLimit(kFileLimit) + "); the stars of level " + std::to_string(level) +
                     " are not saved");
}

void StarsStore::save() {
  if (!writable_) return;
  std::string error;
  auto best = best_;
  const auto merge = [best](const std::string* onDisk) {
    if (!onDisk) return encode(*best);
    std::map<int, int> merged = *best;
    takeBetter(merged, *onDisk);
    std::string bytes = encode(merged);
    // Another copy filled the file: what it holds stays as it is, whole.
    if (bytes.size() > kFileLimit) return *onDisk;
    *best = std::move(merged);
    return bytes;
  };
  if (!writeStarsFile(file_, merge, error)) engine::Log::error("stars: cannot save: " + error);
}

}  // namespace level
