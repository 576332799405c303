// Which four walls a level gets: the remote level list, the fixed houses, the saved drawn
// house, or a new draw under the repeat, duplicate and banned rules.
#include "level/HouseSelection.h"

#include <algorithm>
#include <array>
#include <set>

#include "base/Var.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Resources.h"
#include "kit/KyKit.h"
#include "kit/KyMoCA.h"
#include "level/HouseTables.h"
#include "level/LevelData.h"
#include "level/PlayableWalls.h"

namespace {
using House = std::vector<std::string>;

using houses::kFixedHouses;
using houses::WidthRange;
using houses::widthsFor;

std::string folderPath(int rows, int columns, bool filled) { return houses::folderOf(rows, columns, filled); }

bool banned(const std::string& path) {
  const auto& list = KyStartLevelManager::bannedWalls.banned_walls;
  return std::find(list.begin(), list.end(), path) != list.end();
}

// Catalogue folders found empty, each reported once per engine: the draw meets them again and
// again, and one line says all there is to say.
struct EmptyFolders {
  explicit EmptyFolders(engine::Engine&) {}
  std::set<std::string> reported;
};

void reportIfEmpty(const std::string& folder, std::size_t count) {
  if (count > 0) return;
  auto& seen = engine::Engine::current().service<EmptyFolders>().reported;
  if (seen.insert(folder).second)
    engine::Log::error("Wall folder '" + folder + "' holds no layouts; houses are drawn without it");
}
}  // namespace

namespace level {

bool isWallLayout(const std::string& path) {
  return engine::Resources::isSafePath(path) &&
         engine::Engine::current().resources().tryLoad(path) != nullptr;
}

int getWallWidth(int height) {
  const WidthRange r = widthsFor(height);
  if (r.lo == r.hi) return r.lo;
  return engine::Engine::current().random().range(r.lo, r.hi + 1);
}

std::vector<std::string> generateHouseWalls(int level) {
  auto& rnd = engine::Engine::current().random();
  auto& resources = engine::Engine::current().resources();
  int maxRows = KyMoCA::GetMaxLevelHeight();
  const int p3 = KyMoCA::GetChanceForThirdWall();
  const int p4 = KyMoCA::GetChanceForFourthWall();
  int t4 = p4;
  if (level < KyMoCA::GetBeginnerLevelThreshold()) {
    maxRows = KyMoCA::GetMaxLevelHeightForBeginners();
    t4 = 0;
  }
  const int rows = rnd.range(4, maxRows + 1);
  const int r = rnd.range(1, 101);
  const int t3 = rows > 6 ? p3 : p3 + 30;
  const int c1 = getWallWidth(rows);
  const int c2 = getWallWidth(rows);
  const std::array<std::string, 4> folders = {folderPath(rows, c1, false), folderPath(rows, c2, false),
                                              folderPath(rows, c1, r > t3), folderPath(rows, c2, r > t4)};
  House house;
  for (const auto& folder : folders) {
    // Names only: reading every layout of a folder to draw one would keep the whole catalogue
    // in memory after a long run. The drawn name is proven by the caller.
    const auto names = resources.listNames(folder.substr(0, folder.size() - 1));
    reportIfEmpty(folder.substr(0, folder.size() - 1), names.size());
    const int count = static_cast<int>(names.size());
    // The last five layouts of a folder are never drawn.
    const int i = rnd.range(0, count - 5);
    house.push_back(folder + (i < count ? names[static_cast<std::size_t>(i)] : std::string()));
  }
  return house;
}

namespace {
bool acceptable(const House& house, const House& previous) {
  for (std::size_t k = 0; k < house.size(); ++k) {
    if (banned(house[k])) return false;
    if (k < previous.size() && house[k] == previous[k]) return false;
    for (std::size_t j = k + 1; j < house.size(); ++j)
      if (house[k] == house[j]) return false;
  }
  return true;
}

House fallbackHouse(int level, const House& previous) {
  // Every size the draw can reach, in order; the first house that obeys the banned list, has
  // four different walls that all load, and (while it can) keeps slots 1 and 2 plain and
  // repeats no slot of the previous house.
  auto& resources = engine::Engine::current().resources();
  const int maxRows = level < KyMoCA::GetBeginnerLevelThreshold() ? KyMoCA::GetMaxLevelHeightForBeginners()
                                                                  : KyMoCA::GetMaxLevelHeight();
  for (int pass = 0; pass < 3; ++pass) {
    const bool anyFilled = pass >= 1, ignorePrevious = pass >= 2;
    auto pick = [&](const std::string& folder, const House& taken, std::size_t slot) -> std::string {
      for (const auto& tpl : resources.list(folder.substr(0, folder.size() - 1))) {
        const std::string path = folder + tpl->name;
        if (banned(path) || std::find(taken.begin(), taken.end(), path) != taken.end()) continue;
        if (!ignorePrevious && slot < previous.size() && previous[slot] == path) continue;
        return path;
      }
      return "";
    };
    for (int rows = 4; rows <= maxRows; ++rows) {
      const WidthRange w = widthsFor(rows);
      for (int c1 = w.lo; c1 <= w.hi; ++c1)
        for (int c2 = w.lo; c2 <= w.hi; ++c2)
          for (int filled = 0; filled < (anyFilled ? 16 : 4); ++filled) {
            // Bits 0 and 1: slots 3 and 4 filled; bits 2 and 3: slots 1 and 2.
            const std::array<std::string, 4> folders = {
                folderPath(rows, c1, (filled & 4) != 0), folderPath(rows, c2, (filled & 8) != 0),
                folderPath(rows, c1, (filled & 1) != 0), folderPath(rows, c2, (filled & 2) != 0)};
            House house;
            for (std::size_t slot = 0; slot < 4; ++slot) {
              std::string p = pick(folders[slot], house, slot);
              if (p.empty()) break;
              house.push_back(p);
            }
            if (house.size() == 4) return house;
          }
    }
  }
  return {};
}

// save: the house is the level's in progress, kept in the preferences with the previous house the
// rules keep clear of; without, a house to play a level again, drawn with no previous house and
// kept nowhere.
House drawHouse(int level, bool save = true) {
  auto& prefs = engine::Engine::current().prefs();
  House previous;
  if (save)
    for (const char* key : Var::Pref::previous_walls) previous.push_back(prefs.getString(key, ""));
  House house;
  bool found = false;
  for (int draw = 0; draw < kMaxHouseDraws; ++draw) {
    house = generateHouseWalls(level);
    if (!acceptable(house, previous)) continue;
    // A drawn name that loads nothing (a folder short of layouts) is drawn again too.
    if (!std::all_of(house.begin(), house.end(), isWallLayout)) continue;
    found = true;
    break;
  }
  if (!found) {
    house = fallbackHouse(level, previous);
    engine::Log::error(
        "No house could be drawn for level " + std::to_string(level) + " in " +
        std::to_string(kMaxHouseDraws) + " draws; using " +
        (house.empty() ? std::string("the first fixed house") : "a searched house starting " + house[0]));
    if (house.empty())
      for (const char* p : kFixedHouses[0]) house.push_back(p);
  }
  if (!save) return house;
  for (std::size_t k = 0; k < 4; ++k) engine::Log::info("WALL " + std::to_string(k + 1) + " " + house[k]);
  for (std::size_t k = 0; k < 4; ++k) {
    prefs.setString(Var::Pref::walls[k], house[k]);
    prefs.setString(Var::Pref::previous_walls[k], house[k]);
  }
  return house;
}

}  // namespace

namespace {

// Paths already reported as replaced, so a wall that fails is named once per run however many
// levels would have built it.
struct ReplacedWalls {
  explicit ReplacedWalls(engine::Engine&) {}
  std::set<std::string> reported;
};

bool playableStandIn(const std::string& path, const House& house) {
  return !banned(path) && std::find(house.begin(), house.end(), path) == house.end() &&
         checkWall(path).playable;
}

// A playable catalogue wall of the same size as path ("Walls/ROWSxCOLUMNS/[filled/]NAME"): from
// its own folder first, then the other of plain and filled; else a wall of the first house.
std::string standIn(const std::string& path, const House& house, std::size_t slot) {
  auto& resources = engine::Engine::current().resources();
  // "Walls/" then the rows, an 'x' and the columns.
  const auto number = [&](std::size_t& at) {
    int n = 0;
    const std::size_t from = at;
    while (at < path.size() && at - from < 3 && path[at] >= '0' && path[at] <= '9')
      n = n * 10 + (path[at++] - '0');
    return at > from ? n : -1;
  };
  std::size_t at = 6;
  const int rows = path.rfind("Walls/", 0) == 0 ? number(at) : -1;
  const bool cross = rows > 0 && at < path.size() && path[at] == 'x';
  if (cross) ++at;
  const int columns = cross ? number(at) : -1;
  if (columns > 0 && at < path.size() && path[at] == '/') {
    const bool filled = path.find("/filled/") != std::string::npos;
    for (const bool f : {filled, !filled}) {
      const std::string folder = houses::folderOf(rows, columns, f);
      for (const auto& name : resources.listNames(folder.substr(0, folder.size() - 1)))
        if (playableStandIn(folder + name, house)) return folder + name;
    }
  }
  for (std::size_t k = 0; k < 4; ++k) {
    const std::string first = kFixedHouses[0][(slot + k) % 4];
    if (playableStandIn(first, house)) return first;
  }
  return {};
}

// Every wall of a house, shipped, listed, saved or drawn, is proven playable before the house is
// built; one that is not gives way to a stand-in, so every level can be finished.
House playableHouse(House house) {
  auto& reported = engine::Engine::current().service<ReplacedWalls>().reported;
  for (std::size_t slot = 0; slot < house.size(); ++slot) {
    const WallCheck& check = checkWall(house[slot]);
    if (check.playable) continue;
    const std::string bad = house[slot];
    const std::string other = standIn(bad, house, slot);
    if (reported.insert(bad).second)
      engine::Log::error(
          "Wall '" + bad + "' " + describeRefusal(check) + "; " +
          (other.empty() ? "no playable wall can stand in for it" : "'" + other + "' stands in for it"));
    if (!other.empty()) house[slot] = other;
  }
  return house;
}

std::vector<std::string> chooseHouse(int level);
std::optional<House> listedHouse(int level);

}  // namespace

std::vector<std::string> getHouseWalls(int level) { return playableHouse(chooseHouse(level)); }

std::optional<std::vector<std::string>> listedHouseWalls(int level) {
  std::optional<House> listed = listedHouse(level);
  if (!listed) return std::nullopt;
  return playableHouse(std::move(*listed));
}

std::vector<std::string> replayHouseWalls(int level) {
  if (auto listed = listedHouseWalls(level)) return *listed;
  return playableHouse(drawHouse(level, false));
}

namespace {

std::optional<House> listedHouse(int level) {
  const KyMoGameKit& settings = KyKit::gameConfig();
  KyStartLevelManager::housesData =
      Var::ParseJson<KyDataHome>(settings.levels_from_launchcer).value_or(KyDataHome{});
  KyStartLevelManager::bannedWalls = Var::ParseJson<KyBackWall>(settings.banned_walls).value_or(KyBackWall{});

  // The remote list wins, when its entry names four layouts that can be built. A house has four
  // walls: of a longer list the first four are built.
  for (const auto& entry : KyStartLevelManager::housesData.houses) {
    if (entry.level != level) continue;
    if (entry.walls.size() < 4) {
      engine::Log::error("Level list entry for level " + std::to_string(level) + " names " +
                         std::to_string(entry.walls.size()) + " walls, not 4; it is left out");
      continue;
    }
    const House walls(entry.walls.begin(), entry.walls.begin() + 4);
    if (std::any_of(walls.begin(), walls.end(), [](const std::string& p) { return p.empty(); })) continue;
    // Walls the game did not ship must prove they can be played, or the level could never end.
    auto bad =
        std::find_if(walls.begin(), walls.end(), [](const std::string& p) { return !checkWall(p).playable; });
    if (bad != walls.end()) {
      engine::Log::error("Level list entry for level " + std::to_string(level) + " names '" + *bad +
                         "', which " + describeRefusal(checkWall(*bad)) + "; it is left out");
      // Named now: a house of the content that has it too replaces it without a second line.
      engine::Engine::current().service<ReplacedWalls>().reported.insert(*bad);
      continue;
    }
    if (entry.walls.size() > 4)
      engine::Log::warning("Level list entry for level " + std::to_string(level) + " names " +
                           std::to_string(entry.walls.size()) + " walls; the first 4 are built");
    return walls;
  }

  if (level >= 1 && level <= 11) {
    const auto& fixed = kFixedHouses[static_cast<std::size_t>(level - 1)];
    return House(fixed.begin(), fixed.end());
  }
  return std::nullopt;
}

std::vector<std::string> chooseHouse(int level) {
  if (std::optional<House> listed = listedHouse(level)) return *listed;
  auto& prefs = engine::Engine::current().prefs();
  House saved;
  for (const char* key : Var::Pref::walls) saved.push_back(prefs.getString(key, ""));
  if (std::none_of(saved.begin(), saved.end(), [](const std::string& p) { return p.empty(); })) {
    auto bad =
        std::find_if(saved.begin(), saved.end(), [](const std::string& p) { return !checkWall(p).playable; });
    if (bad == saved.end()) return saved;
    // A saved wall the content no longer holds (an update, a damaged store): draw again.
    engine::Log::error("Saved wall '" + *bad + "' " + describeRefusal(checkWall(*bad)) +
                       "; drawing a new house");
  }

  return drawHouse(level);
}

}  // namespace

}  // namespace level
