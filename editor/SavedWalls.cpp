#include "editor/SavedWalls.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedRead.h"
#include "engine/core/KeepAside.h"
#include "engine/core/Log.h"
#include "engine/core/SaveWriter.h"
#include "engine/json/JsonMapper.h"
#include "engine/runtime/Engine.h"
#include "puzzle/WallCode.h"

namespace editor {
namespace {

std::string nameProblem(const std::string& name) {
  if (name.empty() || name.size() > SavedWalls::kMaxName)
    return "A wall's name is 1 to " + std::to_string(SavedWalls::kMaxName) + " letters long";
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return "A wall's name can't hold a line break or a control character";
  return {};
}

}  // namespace

std::string writeSavedWalls(const std::filesystem::path& file, const engine::SaveWriter::Merge& merge) {
  engine::Engine* engine = engine::Engine::currentOrNull();
  if (!engine) {
    std::string error;
    return engine::writeMerged(file, merge, error) ? std::string() : error;
  }
  // Through the engine's save writer, committed at once (with whatever else is staged): the
  // player's press is answered now, and a list that could not be written is not kept.
  bool written = false;
  std::string failure = "it was not written";
  engine->saves().stageMerged(file, merge, [&written, &failure](bool ok, const std::string& why) {
    written = ok;
    failure = why;
  });
  engine->saves().commit();
  return written ? std::string() : failure;
}

std::optional<std::vector<SavedWall>> parseWalls(const std::string& bytes) {
  const auto j = engine::json::parseBounded(bytes);
  if (j.is_discarded() || !j.is_object() || !j.contains("walls") || !j["walls"].is_array())
    return std::nullopt;
  std::vector<SavedWall> walls;
  for (const auto& w : j["walls"]) {
    if (!w.is_object() || !w.contains("name") || !w.contains("code") || !w["name"].is_string() ||
        !w["code"].is_string())
      continue;
    // A wall whose code no longer reads is kept all the same: it is the player's.
    walls.push_back({w["name"].get<std::string>(), w["code"].get<std::string>()});
  }
  return walls;
}

SavedWalls::SavedWalls(std::filesystem::path dataDir) : file_(std::move(dataDir) / kFileName) { load(); }

void SavedWalls::load() {
  std::string bytes, error;
  switch (engine::readBoundedRegularFile(file_, engine::kSaveFileLimit, bytes, error)) {
    case engine::FileRead::Missing:
      return;
    case engine::FileRead::Ok:
      if (auto walls = parseWalls(bytes)) {
        walls_ = std::move(*walls);
        return;
      }
      readProblem_ = file_.string() + " is not a saved-walls file";
      break;
    default:  // a FIFO, a device, a folder, too large, no access
      readProblem_ = error;
  }
  // Kept beside under a name of its own, so saving a new wall destroys nothing the player had.
  std::filesystem::path aside;
  if (engine::keepFileAside(file_, aside, error, ".unreadable")) {
    engine::Log::warning("saved walls: " + readProblem_ + "; kept as " + aside.string());
  } else {
    writable_ = false;
    engine::Log::warning("saved walls: " + readProblem_ + "; cannot keep it aside (" + error +
                         "), so no wall is saved this run");
  }
}

// The pointer leads into the list, so do not keep it across a save or remove.
const SavedWall* SavedWalls::find(const std::string& name) const {
  for (const auto& w : walls_)
    if (w.name == name) return &w;
  return nullptr;
}

std::string SavedWalls::save(const std::string& name, const std::string& code) {
  if (std::string why = nameProblem(name); !why.empty()) return why;
  const auto decoded = puzzle::decodeWall(code);
  if (!decoded.wall) return decoded.error;
  const std::vector<SavedWall> before = walls_;
  auto it = std::find_if(walls_.begin(), walls_.end(), [&](const SavedWall& w) { return w.name == name; });
  if (it != walls_.end()) {
    it->code = code;
  } else {
    if (walls_.size() >= kMaxWalls)
      return "the list is full (" + std::to_string(kMaxWalls) + " walls): remove one first";
    walls_.push_back({name, code});
  }
  std::string why = write(name, false);
  if (!why.empty()) walls_ = before;
  return why;
}

std::string SavedWalls::remove(const std::string& name) {
  auto it = std::find_if(walls_.begin(), walls_.end(), [&](const SavedWall& w) { return w.name == name; });
  if (it == walls_.end()) return "There is no saved wall called " + name;
  const std::vector<SavedWall> before = walls_;
  walls_.erase(it);
  std::string why = write(name, true);
  if (!why.empty()) walls_ = before;
  return why;
}

std::string SavedWalls::rename(const std::string& from, const std::string& to) {
  auto it = std::find_if(walls_.begin(), walls_.end(), [&](const SavedWall& w) { return w.name == from; });
  if (it == walls_.end()) return "There is no saved wall called " + from;
  if (std::string why = nameProblem(to); !why.empty()) return why;
  if (to == from) return {};
  if (find(to)) return "There is a wall called " + to + " already: choose another name";
  const std::vector<SavedWall> before = walls_;
  it->name = to;
  std::string why = write(to, false, from);
  if (!why.empty()) walls_ = before;
  return why;
}

std::string SavedWalls::freshName() const {
  for (std::size_t n = 1;; ++n)
    if (const std::string name = "wall " + std::to_string(n); !find(name)) return name;
}

std::string SavedWalls::write(const std::string& name, bool removed, const std::string& renamedFrom) {
  if (!writable_) return readProblem_ + ": it is left as it is, and no wall is saved this run";
  // Another copy of the game may have saved or removed walls since this list was read: the file
  // as it is now is the base, with this change made on it (the merge runs once, at once).
  const auto merge = [&](const std::string* onDisk) {
    if (onDisk) {
      if (auto theirs = parseWalls(*onDisk)) {
        // A rename takes the other copy's entry of the old name, in its place, when the new one is free.
        if (!renamedFrom.empty()) {
          const auto named = [&](const std::string& n) {
            return std::find_if(theirs->begin(), theirs->end(),
                                [&](const SavedWall& w) { return w.name == n; });
          };
          if (auto old = named(renamedFrom); old != theirs->end() && named(name) == theirs->end())
            old->name = name;
        }
        auto it =
            std::find_if(theirs->begin(), theirs->end(), [&](const SavedWall& w) { return w.name == name; });
        if (removed && it != theirs->end()) theirs->erase(it);
        if (!removed) {
          const SavedWall* ours = find(name);
          if (it != theirs->end())
            it->code = ours->code;
          else
            theirs->push_back(*ours);
        }
        walls_ = std::move(*theirs);
      }
    }
    nlohmann::ordered_json j;
    j["version"] = 1;
    j["walls"] = nlohmann::ordered_json::array();
    for (const auto& w : walls_) j["walls"].push_back({{"name", w.name}, {"code", w.code}});
    return j.dump(1) + "\n";
  };
  std::string why = writeSavedWalls(file_, merge);
  if (!why.empty()) engine::Log::warning("saved walls: " + why);
  return why;
}

}  // namespace editor
