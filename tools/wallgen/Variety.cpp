#include "tools/wallgen/Variety.h"

namespace wallgen {

Picks pickFixedWalls(const std::vector<FolderSpec>& plans, const std::vector<const Pool*>& pools,
                     const std::vector<FixedSlot>& slots) {
  struct Picked {
    FixedSlot slot;
    const Rated* wall;
  };
  Picks picks(plans.size());
  std::vector<Picked> done;
  std::vector<int> floor(plans.size(), 0);  // swipes of the folder's last pick: names rise from it
  std::vector<std::set<std::size_t>> used(plans.size());
  auto pickedAt = [&](const FixedSlot& s) -> const Rated* {
    for (const auto& [name, at] : picks[s.folder])
      if (name == s.name) return &pools[s.folder]->walls[at];
    return nullptr;
  };
  auto sameSize = [&](std::size_t a, std::size_t b) {
    return plans[a].rows == plans[b].rows && plans[a].columns == plans[b].columns;
  };
  auto kindsOfHouse = [&](int house) {
    std::set<std::string> kinds;
    for (const auto& p : done)
      if (p.slot.house == house)
        for (const auto& k : fixtureKinds(p.wall->wall)) kinds.insert(k);
    return kinds;
  };

  for (std::size_t i = 0; i < slots.size(); ++i) {
    const FixedSlot& s = slots[i];
    if (s.folder >= plans.size() || !pools[s.folder]) continue;
    if (const Rated* again = pickedAt(s)) {
      done.push_back({s, again});
      continue;
    }
    // The house's last open slot must bring a new kind of fixture if the others have not.
    bool lastOpen = s.house >= 0;
    for (std::size_t k = i + 1; k < slots.size() && lastOpen; ++k)
      if (slots[k].house == s.house && !pickedAt(slots[k])) lastOpen = false;
    const std::set<std::string> before = s.house > 0 ? kindsOfHouse(s.house - 1) : std::set<std::string>{};
    // Any of the house's walls picked so far may bring it, also one an earlier house named.
    bool fresh = s.house <= 0;
    for (const auto& t : slots)
      if (t.house == s.house)
        if (const Rated* w = pickedAt(t))
          for (const auto& k : fixtureKinds(w->wall)) fresh = fresh || !before.count(k);

    const Pool& pool = *pools[s.folder];
    auto keeps = [&](const Rated& c, int rules) {
      if (rules >= 0 && swipesOf(c) < floor[s.folder]) return false;
      const puzzle::Layout grid = c.wall.layout();
      const auto kinds = fixtureKinds(c.wall);
      for (const auto& p : done) {
        // Walls one house can show together keep apart under every symmetry and a small move.
        if (rules >= 1 && plans[p.slot.folder].rows == plans[s.folder].rows &&
            puzzle::resemble(grid, p.wall->wall.layout()).tooAlike())
          return false;
        if (!sameSize(p.slot.folder, s.folder)) continue;
        const puzzle::Likeness l =
            puzzle::compareLayouts(grid, p.wall->wall.layout(), kinds, fixtureKinds(p.wall->wall));
        if (rules >= 1 && l.alike()) return false;
        const bool near = s.house >= 0 && p.slot.house >= 0 && p.slot.house >= s.house - 1;
        if (rules >= 2 && near && l.sameFixtures) return false;
      }
      if (rules >= 3 && lastOpen && !fresh) {
        bool brings = false;
        for (const auto& k : kinds) brings = brings || !before.count(k);
        if (!brings) return false;
      }
      return true;
    };
    // Among the gentlest walls that keep the rules, the one that widens the house's fixtures
    // least: a house that shows few kinds leaves the next one kinds to show that it did not.
    const std::set<std::string> mine = kindsOfHouse(s.house);
    auto widens = [&](const Rated& c) {
      std::set<std::string> fresh;
      for (const auto& k : fixtureKinds(c.wall))
        if (!mine.count(k)) fresh.insert(k);
      return fresh.size();
    };
    std::size_t chosen = pool.walls.size();
    for (int rules = 3; rules >= -1 && chosen == pool.walls.size(); --rules)
      for (std::size_t c = 0; c < pool.walls.size(); ++c) {
        if (used[s.folder].count(c) || !keeps(pool.walls[c], rules)) continue;
        if (chosen == pool.walls.size())
          chosen = c;
        else if (swipesOf(pool.walls[c]) != swipesOf(pool.walls[chosen]))
          break;
        else if (widens(pool.walls[c]) < widens(pool.walls[chosen]))
          chosen = c;
      }
    if (chosen == pool.walls.size()) continue;  // the pool is spent: the folder comes out short
    used[s.folder].insert(chosen);
    floor[s.folder] = swipesOf(pool.walls[chosen]);
    picks[s.folder].push_back({s.name, chosen});
    done.push_back({s, &pool.walls[chosen]});
  }
  return picks;
}

FolderResult generateFolder(std::uint64_t seed, const FolderSpec& plan) {
  const Pool pool = gatherPool(seed, plan);
  std::vector<FixedSlot> slots;
  for (int name : plan.gentle) slots.push_back({0, name, -1});
  return nameFolder(plan, pool, pickFixedWalls({plan}, {&pool}, slots).front());
}
}  // namespace wallgen
