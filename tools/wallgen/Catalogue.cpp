#include "tools/wallgen/Catalogue.h"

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
      for (bool filled : {false, true}) out.push_back({rows, columns, filled, perFolder, {}});
  }
  for (const auto& house : kFixedHouses)
    for (const char* path : house) {
      WallPath p;
      if (!parseWallPath(path, p)) continue;
      auto it = std::find_if(out.begin(), out.end(), [&](const FolderSpec& f) {
        return f.rows == p.rows && f.columns == p.columns && f.filled == p.filled;
      });
      if (it == out.end()) it = out.insert(out.end(), FolderSpec{p.rows, p.columns, p.filled, perFolder, {}});
      it->count = std::max(it->count, p.name);
      if (std::find(it->gentle.begin(), it->gentle.end(), p.name) == it->gentle.end())
        it->gentle.push_back(p.name);
      // A wider pool to find the gentle walls of the first levels in.
      it->poolFactor = 6;
      it->maxAttempts = 12000;
    }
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
  for (std::size_t f = 0; f < plans.size(); ++f) {
    const bool fixed =
        std::any_of(slots.begin(), slots.end(), [&](const FixedSlot& s) { return s.folder == f; });
    if (!fixed && !wanted(plans[f])) continue;
    pools[f] = gatherPool(seed, plans[f]);
    gathered[f] = &pools[f];
  }
  const Picks picks = pickFixedWalls(plans, gathered, slots);
  std::vector<FolderResult> out(plans.size());
  for (std::size_t f = 0; f < plans.size(); ++f)
    if (gathered[f] && wanted(plans[f])) out[f] = nameFolder(plans[f], pools[f], picks[f]);
  return out;
}
}  // namespace wallgen
