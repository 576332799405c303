#include "level/StarsStore.h"

#include <algorithm>
#include <cctype>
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

// Another copy's plays join this copy's: the fewer swipes, and the walls first kept.
void takePlayed(std::map<int, LevelPlay>& played, const std::string& onDisk) {
  for (auto& [level, theirs] : StarsStore::decodePlayed(onDisk)) {
    auto [it, fresh] = played.try_emplace(level, theirs);
    if (fresh) continue;
    LevelPlay& ours = it->second;
    if (theirs.swipes && (!ours.swipes || *theirs.swipes < *ours.swipes)) ours.swipes = theirs.swipes;
    if (ours.walls.empty()) ours.walls = theirs.walls;
  }
}

bool safeWallPath(const std::string& p) {
  // A path under the catalogue, as the game wrote it: no way up, no odd characters.
  if (p.size() < 7 || p.size() > 200 || p.rfind("Walls/", 0) != 0 || p.find("..") != std::string::npos)
    return false;
  return std::all_of(p.begin(), p.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-' || c == '.';
  });
}

}  // namespace

StarsStore::StarsStore(engine::Engine& engine) : StarsStore(engine.dataDir() / kFileName) {
  std::weak_ptr<std::map<int, int>> weak = best_;
  std::weak_ptr<std::map<int, LevelPlay>> weakPlayed = played_;
  engine.saves().addCatchUp(file_, [weak, weakPlayed](const std::string& onDisk) {
    if (auto best = weak.lock()) takeBetter(*best, onDisk);
    if (auto played = weakPlayed.lock()) takePlayed(*played, onDisk);
  });
}

StarsStore::StarsStore(std::filesystem::path file)
    : file_(std::move(file)),
      best_(std::make_shared<std::map<int, int>>()),
      played_(std::make_shared<std::map<int, LevelPlay>>()) {
  load();
}

std::optional<LevelPlay> StarsStore::played(int level) const {
  const auto it = played_->find(level);
  if (it == played_->end()) return std::nullopt;
  return it->second;
}

int StarsStore::recordPlay(int level, std::optional<int> stars, std::optional<int> swipes,
                           const std::vector<std::string>& walls) {
  if (level >= 1) {
    const std::optional<LevelPlay> before = played(level);
    LevelPlay now = before.value_or(LevelPlay{});
    if (swipes && *swipes >= 0 && (!now.swipes || *swipes < *now.swipes)) now.swipes = swipes;
    if (now.walls.empty() && walls.size() == 4 && std::all_of(walls.begin(), walls.end(), safeWallPath))
      now.walls = walls;
    if (!before || !(*before == now)) {
      (*played_)[level] = now;
      // Saved with the stars below when they rise; on its own otherwise.
      if (!stars || *stars <= best(level)) save();
    }
  }
  if (!stars) {
    recordUnjudged(level);
    return best(level);
  }
  return record(level, *stars);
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

std::string StarsStore::encode(const std::map<int, int>& best, std::map<int, LevelPlay>& played) {
  std::string stars = encode(best);
  if (played.empty()) return stars;
  for (;;) {
    std::string out = stars.substr(0, stars.size() - 2);  // without the closing "}\n"
    out += ",\"played\":{";
    bool first = true;
    for (const auto& [level, play] : played) {
      if (!first) out += ',';
      first = false;
      nlohmann::json entry = nlohmann::json::object();
      entry["swipes"] = play.swipes ? nlohmann::json(*play.swipes) : nlohmann::json();
      entry["walls"] = play.walls;
      out += '"' + std::to_string(level) + "\":" + entry.dump();
    }
    out += "}}\n";
    if (out.size() <= kFileLimit || played.empty()) return out;
    // Too long: the plays of the lowest levels go first, an eighth at a time.
    const std::size_t drop = std::max<std::size_t>(1, played.size() / 8);
    for (std::size_t i = 0; i < drop && !played.empty(); ++i) played.erase(played.begin());
    if (played.empty()) return stars;
  }
}

std::map<int, LevelPlay> StarsStore::decodePlayed(const std::string& text) {
  std::map<int, LevelPlay> played;
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("played") || !j["played"].is_object()) return played;
  for (auto it = j["played"].begin(); it != j["played"].end(); ++it) {
    const std::string& key = it.key();
    if (key.empty() || key.size() > 10 || key.find_first_not_of("0123456789") != std::string::npos) continue;
    const long long level = std::stoll(key);
    if (level < 1 || level > std::numeric_limits<int>::max() || !it.value().is_object()) continue;
    const nlohmann::json& e = it.value();
    LevelPlay play;
    if (e.contains("swipes") && e["swipes"].is_number_integer()) {
      const long long s = e["swipes"].get<long long>();
      if (s >= 0 && s <= std::numeric_limits<int>::max()) play.swipes = static_cast<int>(s);
    }
    if (e.contains("walls") && e["walls"].is_array() && e["walls"].size() == 4) {
      for (const auto& w : e["walls"])
        if (w.is_string() && safeWallPath(w.get<std::string>())) play.walls.push_back(w.get<std::string>());
      if (play.walls.size() != 4) play.walls.clear();
    }
    if (play.swipes || !play.walls.empty()) played[static_cast<int>(level)] = std::move(play);
  }
  return played;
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
    *played_ = decodePlayed(bytes);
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
  auto played = played_;
  const auto merge = [best, played](const std::string* onDisk) {
    if (!onDisk) return encode(*best, *played);
    std::map<int, int> merged = *best;
    takeBetter(merged, *onDisk);
    std::map<int, LevelPlay> mergedPlays = *played;
    takePlayed(mergedPlays, *onDisk);
    std::string bytes = encode(merged, mergedPlays);
    // Another copy filled the file: what it holds stays as it is, whole.
    if (bytes.size() > kFileLimit) return *onDisk;
    *best = std::move(merged);
    *played = std::move(mergedPlays);
    return bytes;
  };
  if (!writeStarsFile(file_, merge, error)) engine::Log::error("stars: cannot save: " + error);
}

}  // namespace level
