#include "tools/wallgen/Catalogue.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

namespace wallgen {

bool parseWallPath(const std::string& path, WallPath& out) {
  const std::string head = "Walls/";
  if (path.rfind(head, 0) != 0) return false;
  std::size_t p = head.size();
  auto number = [&](int& v) {
    const std::size_t b = p;
    v = 0;
    while (p < path.size() && path[p] >= '0' && path[p] <= '9' && p - b < 6) v = v * 10 + (path[p++] - '0');
    return p > b && path[b] != '0';
  };
  if (!number(out.rows) || p >= path.size() || path[p++] != 'x' || !number(out.columns) || p >= path.size() ||
      path[p++] != '/')
    return false;
  out.filled = path.compare(p, 7, "filled/") == 0;
  if (out.filled) p += 7;
  return number(out.name) && p == path.size();
}

std::vector<FolderSpec> catalogueFolders(int perFolder) {
  std::vector<FolderSpec> out;
  for (int rows = kMinRows; rows <= kMaxRows; ++rows) {
    const WidthRange w = widthsFor(rows);
    for (int columns = w.lo; columns <= w.hi; ++columns)
      for (bool filled : {false, true}) {
        FolderSpec f{rows, columns, filled, filled ? filledCount(perFolder) : perFolder, {}};
        f.beatGreedy = rows > kMinRows;
        // Small open walls have few layouts that keep apart from each other; a few more fixtures
        // (still short of a filled wall's share) and a longer search give them enough. The
        // 4-row ones, the fewest of all, a few more again.
        if (!filled && rows * columns <= kSmallWallCells) f.mostBlockedPct = kSmallPlainBlockedPct;
        if (!filled && rows == kMinRows) f.mostBlockedPct = kLowPlainBlockedPct;
        // A longer search where walls are few (plain walls are, and are drawn the most), and for
        // the low walls, whose eight folders one house can mix, a wider pool to keep them apart
        // from each other.
        f.maxAttempts = filled ? 20000 : 60000;
        if (rows == kMinRows) f.poolFactor = 12;
        out.push_back(f);
      }
  }
  for (const auto& house : kFixedHouses)
    for (const char* path : house) {
      WallPath p;
      if (!parseWallPath(path, p)) continue;
      auto it = std::find_if(out.begin(), out.end(), [&](const FolderSpec& f) {
        return f.rows == p.rows && f.columns == p.columns && f.filled == p.filled;
      });
      if (it == out.end())
        it = out.insert(
            out.end(),
            FolderSpec{p.rows, p.columns, p.filled, p.filled ? filledCount(perFolder) : perFolder, {}});
      it->count = std::max(it->count, p.name);
      if (std::find(it->gentle.begin(), it->gentle.end(), p.name) == it->gentle.end())
        it->gentle.push_back(p.name);
      // A wider pool to find the gentle walls of the first levels in.
      it->poolFactor = std::max(it->poolFactor, 6);
      it->maxAttempts = std::max(it->maxAttempts, 12000);
    }
  // A drawn wall meets the fixed houses' walls of its folder again: among more layouts, less
  // often. The 4-row folders have no more to give.
  for (FolderSpec& f : out)
    if (!f.gentle.empty() && f.rows > kMinRows)
      f.count = std::max(f.count, (f.filled ? filledCount(perFolder) : perFolder) * kFixedFolderShare / 100);
  return out;
}

std::vector<FixedSlot> fixedSlots(const std::vector<FolderSpec>& plans) {
  std::vector<FixedSlot> out;
  for (std::size_t h = 0; h < kFixedHouses.size(); ++h)
    for (const char* path : kFixedHouses[h]) {
      WallPath p;
      if (!parseWallPath(path, p)) continue;
      for (std::size_t f = 0; f < plans.size(); ++f)
        if (plans[f].rows == p.rows && plans[f].columns == p.columns && plans[f].filled == p.filled)
          out.push_back({f, p.name, static_cast<int>(h)});
    }
  return out;
}

std::vector<FolderResult> generateCatalogue(std::uint64_t seed, const std::vector<FolderSpec>& plans,
                                            const std::function<bool(const FolderSpec&)>& wanted) {
  const std::vector<FixedSlot> slots = fixedSlots(plans);
  std::vector<Pool> pools(plans.size());
  std::vector<const Pool*> gathered(plans.size(), nullptr);
  // Every folder is gathered: a folder's names depend on its housemates' and on the fixed picks.
  // Each folder draws from its own stream, so they are gathered side by side, a few at a time,
  // with the same pools as one after the other.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t f; (f = next++) < plans.size();) pools[f] = gatherPool(seed, plans[f]);
  };
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, kGatherThreads);
  std::vector<std::thread> threads;
  for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();
  for (std::size_t f = 0; f < plans.size(); ++f) gathered[f] = &pools[f];
  const Picks picks = pickFixedWalls(plans, gathered, slots);
  // Housemates by height: the fixed picks first, then each folder's names as they are given.
  std::map<int, std::vector<puzzle::Layout>> housemates;
  for (std::size_t f = 0; f < plans.size(); ++f)
    for (const auto& [name, at] : picks[f])
      housemates[plans[f].rows].push_back(pools[f].walls[at].wall.layout());
  std::vector<FolderResult> out(plans.size());
  for (std::size_t f = 0; f < plans.size(); ++f) {
    FolderResult named = nameFolder(plans[f], pools[f], picks[f], housemates[plans[f].rows]);
    for (const Named& n : named.layouts) housemates[plans[f].rows].push_back(n.rated.wall.layout());
    if (wanted(plans[f])) out[f] = std::move(named);
  }
  return out;
}
}  // namespace wallgen
