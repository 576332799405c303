/*
 * Makes random house walls that a sliding painter can cover completely, and picks and names the
 * ones a folder keeps. gatherPool runs the chain for one folder: sketchWall draws a plausible
 * facade, repairWall adds or removes fixtures until cover finds nothing unreached or trapped, and
 * houseRuleBreak, the likeness test and chooseStart then filter what is left. nameFolder later
 * turns the sorted pool and the fixed picks into numbered layouts. Cells are numbered row by row,
 * z * columns + x, with row 0 at the ground. The random draws come from one Rng passed along, so
 * changing the order or number of draws changes the walls that follow.
 */
#include "tools/wallgen/Generator.h"

namespace wallgen {

// Gives -1 for a name not in the table. wallOf stores that as it is, and houseRuleBreak reports it
// as an unknown fixture.
int fixtureIndex(std::string_view name) {
  for (std::size_t i = 0; i < kFixtureTypes.size(); ++i)
    if (name == kFixtureTypes[i].name) return static_cast<int>(i);
  return -1;
}

// The pieces are sorted, so the order in which fixtures were added leaves no trace in the draft.
puzzle::WallDraft draftOf(const Wall& w) {
  puzzle::WallDraft d;
  d.width = w.columns;
  d.height = w.rows;
  d.startX = w.startX;
  d.startZ = w.startZ;
  for (const Fixture& f : w.fixtures) d.pieces.push_back({f.info().kind, f.x, f.z});
  d.sortPieces();  // one order for one wall, row by row, which also packs smaller
  return d;
}

// A draft does not say whether its wall is filled, so the caller must. The fixtures come back in
// the draft's order, which may differ from the wall the draft was made from.
Wall wallOf(const puzzle::WallDraft& d, bool filled) {
  Wall w;
  w.rows = d.height;
  w.columns = d.width;
  w.filled = filled;
  w.startX = d.startX;
  w.startZ = d.startZ;
  for (const puzzle::Piece& p : d.pieces)
    w.fixtures.push_back({fixtureIndex(puzzle::kPieceKinds[p.kind].name), p.x, p.z});
  return w;
}

// Maps each cell to the index of the fixture on it, or -1 when bare. The indexes hold only while
// w.fixtures keeps its order.
std::vector<int> ownersOf(const Wall& w) {
  std::vector<int> owner(static_cast<std::size_t>(w.rows * w.columns), -1);
  for (std::size_t i = 0; i < w.fixtures.size(); ++i) {
    const Fixture& f = w.fixtures[i];
    // Clipping to the wall keeps a fixture that sticks out from writing outside the list.
    for (int z = std::max(0, f.z); z < std::min(w.rows, f.z + f.info().h); ++z)
      for (int x = std::max(0, f.x); x < std::min(w.columns, f.x + f.info().w); ++x) {
        int& o = owner[static_cast<std::size_t>(z * w.columns + x)];
        // Where two fixtures overlap, the earlier one keeps the cell.
        if (o < 0) o = static_cast<int>(i);
      }
  }
  return owner;
}

// Tells why f may not hang where it is, or null when it may. owner must have been built from this
// same w. f may itself already be on the wall: the window rule, which walks over all fixtures,
// passes over f's own entry because it does not touch itself.
const char* placementBreak(const Wall& w, const std::vector<int>& owner, const Fixture& f) {
  const FixtureType& t = f.info();
  auto roleAt = [&](int x, int z, Role& role) {
    // Cells outside the wall count as having no role, so rules can ask about neighbours at the
    // edges without checking first.
    if (x < 0 || z < 0 || x >= w.columns || z >= w.rows) return false;
    const int o = owner[static_cast<std::size_t>(z * w.columns + x)];
    if (o < 0) return false;
    role = w.fixtures[static_cast<std::size_t>(o)].info().role;
    return true;
  };
  auto is = [&](int x, int z, Role want) {
    Role r{};
    return roleAt(x, z, r) && r == want;
  };
  // Some cell beside f (left, right, below, above as asked) belongs to a fixture with that role.
  auto beside = [&](Role want, bool sides, bool below, bool above) {
    for (int z = f.z; z < f.z + t.h && sides; ++z)
      if (is(f.x - 1, z, want) || is(f.x + t.w, z, want)) return true;
    for (int x = f.x; x < f.x + t.w; ++x)
      if ((below && is(x, f.z - 1, want)) || (above && is(x, f.z + t.h, want))) return true;
    return false;
  };
  switch (t.role) {
    case Role::Door:
      return f.z == 0 ? nullptr : "a door off the bottom row";
    case Role::Window: {
      if (f.z < 1) return "a window on the ground";
      // Windows go in rows: one that shares a window's height range shares its row and type;
      // otherwise a free row at least lies between them.
      for (const auto& o : w.fixtures) {
        if (o.info().role != Role::Window) continue;
        if (o.z == f.z && o.type == f.type) {
          if (o.x + t.w == f.x || f.x + t.w == o.x) return "windows of a row touching";
          continue;
        }
        // The strict comparison demands a bare row between. A one-cell window in row 1 ends at 2,
        // so another row of windows may start at 3 but not at 2.
        if (o.z + o.info().h < f.z || f.z + t.h < o.z) continue;
        return "a window out of its row";
      }
      return nullptr;
    }
    case Role::Lamp:
      // Doors stand on row 0 and are two cells tall, so row 1 is their upper cell.
      return f.z == 1 && beside(Role::Door, true, false, false) ? nullptr : "a lamp not beside a door's top";
    case Role::Sign:
      // One cell above a door is enough, so a sign may overhang the door's side.
      return beside(Role::Door, false, true, false) ? nullptr : "a sign not over a door";
    case Role::FlowerBox:
      // Unlike the sign, every cell of the box needs a window directly above it.
      for (int x = f.x; x < f.x + t.w; ++x)
        if (!is(x, f.z + 1, Role::Window)) return "a flower box not under a window";
      return nullptr;
    case Role::Shutters: {
      // Beside a tall window, level with it.
      const bool left = is(f.x - 1, f.z, Role::Window) && is(f.x - 1, f.z + 1, Role::Window);
      const bool right = is(f.x + 1, f.z, Role::Window) && is(f.x + 1, f.z + 1, Role::Window);
      return left || right ? nullptr : "shutters not beside a tall window";
    }
    case Role::AirCon:
      // The last flag looks at the row above the air-con, which is how it comes to hang under a
      // window.
      return beside(Role::Window, true, false, true) ? nullptr : "an air-con not beside or under a window";
    case Role::Vent:
      return beside(Role::Window, true, true, true) ? nullptr : "a vent away from any window";
    case Role::Pipe:
      if (f.x != 0 && f.x != w.columns - 1) return "a pipe off the wall edges";
      // Each segment needs the ground or another pipe below it, so checking all of them proves an
      // unbroken run down to row 0.
      return f.z == 0 || is(f.x, f.z - 1, Role::Pipe) ? nullptr : "a pipe that does not rise from the ground";
  }
  return nullptr;
}

// Checks a finished wall from scratch and returns the first fault in words, or an empty string.
// The first pass tests types, bounds and overlaps and fills owner. The placement rules wait for a
// second pass because a fixture may lean on one listed after it.
std::string houseRuleBreak(const Wall& w) {
  std::vector<int> owner(static_cast<std::size_t>(w.rows * w.columns), -1);
  int signs = 0, vents = 0, airCons = 0;
  std::vector<int> pipeColumns;
  auto what = [](const Fixture& f) {
    return std::string(f.info().name) + " at " + std::to_string(f.x) + "," + std::to_string(f.z);
  };
  for (std::size_t i = 0; i < w.fixtures.size(); ++i) {
    const Fixture& f = w.fixtures[i];
    // Must come before the first info() call, since the type is an index into the table.
    if (f.type < 0 || f.type >= static_cast<int>(kFixtureTypes.size())) return "unknown fixture";
    if (f.x < 0 || f.z < 0 || f.x + f.info().w > w.columns || f.z + f.info().h > w.rows)
      return what(f) + " leaves the wall";
    for (int z = f.z; z < f.z + f.info().h; ++z)
      for (int x = f.x; x < f.x + f.info().w; ++x) {
        int& o = owner[static_cast<std::size_t>(z * w.columns + x)];
        if (o >= 0) return what(f) + " overlaps " + what(w.fixtures[static_cast<std::size_t>(o)]);
        o = static_cast<int>(i);
      }
    signs += f.info().role == Role::Sign;
    vents += f.info().role == Role::Vent;
    airCons += f.info().role == Role::AirCon;
    // Counts columns, not segments: three segments stacked in column 0 are one pipe.
    if (f.info().role == Role::Pipe &&
        std::find(pipeColumns.begin(), pipeColumns.end(), f.x) == pipeColumns.end())
      pipeColumns.push_back(f.x);
  }
  for (const Fixture& f : w.fixtures)
    if (const char* why = placementBreak(w, owner, f)) return what(f) + ": " + why;
  if (signs > kMostSigns || vents > kMostVents || airCons > kMostAirCons ||
      static_cast<int>(pipeColumns.size()) > kMostPipeColumns)
    return "too many signs, vents, air-cons or pipes";
  return {};
}

// The numbers fill Style's fields by position, so a field added or moved there must be matched in
// both lists.
Style styleFor(bool filled) {
  if (filled) return {92, 45, 40, 75, 45, 30, 80, 95, 60, 60, 25, 25, 20, 2, 3, 15, 30, 60, 2, 2, 3};
  return {65, 0, 30, 35, 10, 10, 30, 70, 20, 15, 8, 10, 8, 3, 4, 70, 5, 22, 1, 1, 2};
}

// Left edges of k pieces of width w, with equal gaps of at least one cell, inside length cells
// from lo. With lo 0, length 9, k 3, w 1 and a drawn gap of 2, the margin is 9 - 3 - 4 = 2, and
// centred that gives 1, 4, 7. Empty when they cannot fit or k is not positive.
std::vector<int> evenlySpaced(Rng& rng, int lo, int length, int k, int w, bool asymmetric) {
  if (k <= 0 || k * w + (k - 1) > length) return {};
  int gap = 0;
  if (k > 1) gap = rng.between(1, (length - k * w) / (k - 1));
  const int margin = length - k * w - (k - 1) * gap;
  // When centred, an odd margin leaves one spare cell, and a coin toss decides its side.
  const int left = asymmetric ? rng.between(0, margin) : margin / 2 + (margin % 2 != 0 ? rng.below(2) : 0);
  std::vector<int> xs;
  for (int i = 0; i < k; ++i) xs.push_back(lo + left + i * (w + gap));
  return xs;
}

// Draws a house front from the ground up: pipe, doors, lamps and sign, windows, then dressing. A
// piece the facade refuses is tried elsewhere or left out, so the order sets who gets the room.
// The result need not be paintable; repairWall sees to that.
Wall sketchWall(Rng& rng, int rows, int columns, bool filled) {
  const Style st = styleFor(filled);
  Facade s(rows, columns, filled);
  // The ground floor's windows at lamp height, then a floor of windows every storey up.
  const int storey = rng.between(st.storeyMin, st.storeyMax);
  s.floors = {1};
  for (int z = rng.between(2, 3); z < rows; z += storey) s.floors.push_back(z);

  // A drainpipe first, so the door and windows keep clear of its column.
  int pipeColumn = -1;
  if (rows >= 4 && rng.chance(st.pipePct)) {
    pipeColumn = rng.chance(50) ? 0 : columns - 1;
    const int segments = rng.between(1, st.mostPipes);
    // A segment is two rows tall, hence 2 * i. After a refusal the loop stops, as a higher segment
    // would have nothing to rise from.
    for (int i = 0; i < segments; ++i)
      if (!s.add({kPipe, pipeColumn, 2 * i}, st)) break;
  }

  // Doors stand on the bottom row, a cell or more apart.
  std::vector<Fixture> doors;
  const int doorCount = rng.chance(st.doorPct) ? (columns >= 7 && rng.chance(st.secondDoorPct) ? 2 : 1) : 0;
  for (int d = 0; d < doorCount; ++d) {
    const int type = columns >= 5 && rng.chance(st.wideDoorPct) ? kDoor2x2 : kDoor1x2;
    const int w = kFixtureTypes[static_cast<std::size_t>(type)].w;
    // Eight random places are tried, then this door is given up; the wall may end with fewer doors
    // than planned, or none.
    for (int tries = 0; tries < 8; ++tries) {
      const Fixture f{type, rng.between(0, columns - w), 0};
      if (s.add(f, st)) {
        doors.push_back(f);
        break;
      }
    }
  }

  // Lamps hang beside a door at its upper cell; a sign may go over it.
  for (const auto& d : doors) {
    if (!rng.chance(st.lampPct)) continue;
    const int left = d.x - 1, right = d.x + d.info().w;
    const bool leftFirst = rng.chance(50);
    if (rng.chance(st.bothLampsPct)) {
      s.addAll({{kLamp, left, 1}, {kLamp, right, 1}}, st);
    } else if (!s.add({kLamp, leftFirst ? left : right, 1}, st)) {
      s.add({kLamp, leftFirst ? right : left, 1}, st);
    }
  }
  if (!doors.empty() && rng.chance(st.signPct)) {
    const Fixture& d = doors[static_cast<std::size_t>(rng.below(static_cast<int>(doors.size())))];
    // Over a door one cell wide the sign may first try to start one column to the left. A wide
    // door, or a failed try, puts it at the door's own column.
    if (d.info().w == 2 || !s.add({kSign, d.x - rng.below(2), 2}, st)) s.add({kSign, d.x, 2}, st);
  }

  std::vector<std::vector<Fixture>> windowRows;
  auto placeRow = [&](int type, const std::vector<int>& xs, int z) {
    std::vector<Fixture> row;
    for (int x : xs) row.push_back({type, x, z});
    if (row.empty() || !s.addAll(row, st)) return false;
    windowRows.push_back(row);
    return true;
  };
  // Usually the most that fit or one fewer, now and then just one or two, and 0 where there is no
  // room.
  auto howMany = [&](int room, int w) {
    const int n = mostThatFit(room, w);
    if (n <= 0) return 0;
    return rng.chance(st.fewWindowsPct) ? rng.between(1, std::min(2, n)) : rng.between(std::max(1, n - 1), n);
  };

  // Ground-floor windows at lamp height, in the stretches beside the doors.
  if (rng.chance(st.groundWindowPct)) {
    const int type = rng.below(2) == 0 ? kWindow1x1 : kWindow2x1;  // one cell tall
    const int w = kFixtureTypes[static_cast<std::size_t>(type)].w;
    std::vector<Fixture> sorted = doors;
    std::sort(sorted.begin(), sorted.end(), [](const Fixture& a, const Fixture& b) { return a.x < b.x; });
    std::vector<std::pair<int, int>> stretches;  // [lo, hi)
    int lo = 0;
    for (const auto& d : sorted) {
      // Stops a cell short of the door and resumes a cell past it, leaving the lamps' places free.
      // On 9 columns, a door one wide at 4 gives [0, 3) and [6, 9). A door at column 0 gives [0,
      // -1), which takes no windows.
      stretches.push_back({lo, d.x - 1});
      lo = d.x + d.info().w + 1;
    }
    stretches.push_back({lo, columns});
    for (auto [a, b] : stretches) {
      // The pipe runs along the wall's edge, so trimming one end of a stretch is enough to keep
      // clear of it.
      if (pipeColumn == a) ++a;
      if (pipeColumn == b - 1) --b;
      const int k = howMany(b - a, w);
      if (k > 0) placeRow(type, evenlySpaced(rng, a, b - a, k, w, rng.chance(30)), 1);
    }
  }

  // Upper floors: rows of equal windows, one floor above another.
  const int lo = pipeColumn == 0 ? 1 : 0, hi = pipeColumn == columns - 1 ? columns - 1 : columns;
  const std::vector<int> floors = s.floors;  // adding windows replaces the facade, floors too
  for (int z : floors) {
    if (z < 2) continue;
    int type = rng.below(4);
    if (z + kFixtureTypes[static_cast<std::size_t>(type)].h > rows) type = rng.below(2);
    const FixtureType& t = kFixtureTypes[static_cast<std::size_t>(type)];
    if (rng.chance(st.windowRowPct)) {
      const int k = howMany(hi - lo, t.w);
      // A row that would cut through a sign drops a window or shifts, and then gives up.
      for (int tries = 0; k > 0 && tries < 4; ++tries)
        if (placeRow(type, evenlySpaced(rng, lo, hi - lo, std::max(1, k - tries / 2), t.w, rng.chance(30)),
                     z))
          break;
    }
  }

  // Dressing, row by row so a row of windows looks alike.
  std::vector<Fixture> windows;
  for (const auto& row : windowRows) {
    windows.insert(windows.end(), row.begin(), row.end());
    const FixtureType& t = row.front().info();
    if (rng.chance(st.flowerPct)) {
      for (const auto& wdw : row) s.add({t.w == 2 ? kFlowerBox2x1 : kFlowerBox1x1, wdw.x, wdw.z - 1}, st);
    } else if (t.h == 2 && rng.chance(st.shutterPct)) {
      for (const auto& wdw : row)
        s.addAll({{kShutters, wdw.x - 1, wdw.z}, {kShutters, wdw.x + t.w, wdw.z}}, st);
    }
  }
  if (!windows.empty() && rng.chance(st.airConPct)) {
    const Fixture& wdw = windows[static_cast<std::size_t>(rng.below(static_cast<int>(windows.size())))];
    // The air-con is two cells wide, so to the left it starts at x - 2. If the side is refused it
    // goes under the window.
    if (!s.add({kAirCon, rng.chance(50) ? wdw.x - 2 : wdw.x + wdw.info().w, wdw.z}, st))
      s.add({kAirCon, wdw.x, wdw.z - 1}, st);
  }
  if (!windows.empty() && rng.chance(st.ventPct)) {
    const Fixture& wdw = windows[static_cast<std::size_t>(rng.below(static_cast<int>(windows.size())))];
    // The vent sits level with the window's top row, or failing that directly above it.
    const int top = wdw.z + wdw.info().h - 1;
    if (!s.add({kVent, rng.chance(50) ? wdw.x - 1 : wdw.x + wdw.info().w, top}, st))
      s.add({kVent, wdw.x, top + 1}, st);
  }
  // wall() refers to the facade's own member, which would be copied without the move.
  return std::move(s.wall());
}

// Follows each slide from start, every one running until a wall edge or blocked cell stops it.
// uncovered counts free cells no slide passes, trapped the stops with no way back to start. In an
// open row of three, starting in the middle, everything is painted, but the two ends lead only to
// each other, so trapped is 2. A start that is blocked or off the wall reports all cells as
// uncovered.
Coverage cover(const std::vector<std::uint8_t>& blocked, int width, int height, int start) {
  const int n = width * height;
  Coverage c;
  if (start < 0 || start >= n || blocked[static_cast<std::size_t>(start)]) {
    c.uncovered = n;
    return c;
  }
  // Two numberings are in play: stopOf goes from cell to position in stops, while to, from and
  // back work with those positions.
  std::vector<int> stopOf(static_cast<std::size_t>(n), -1);
  std::vector<int> stops{start};
  std::vector<std::array<int, 4>> to;
  std::vector<std::uint8_t> painted(static_cast<std::size_t>(n), 0);
  painted[static_cast<std::size_t>(start)] = 1;
  stopOf[static_cast<std::size_t>(start)] = 0;
  static constexpr int kDx[4] = {1, -1, 0, 0}, kDz[4] = {0, 0, 1, -1};
  // stops grows inside this loop, so it is walked by index; a reference or iterator could go stale
  // on push_back. to gains one entry per stop, in the same order.
  for (std::size_t i = 0; i < stops.size(); ++i) {
    std::array<int, 4> next{-1, -1, -1, -1};
    for (int d = 0; d < 4; ++d) {
      int x = stops[i] % width, z = stops[i] / width;
      bool moved = false;
      while (true) {
        const int nx = x + kDx[d], nz = z + kDz[d];
        if (nx < 0 || nz < 0 || nx >= width || nz >= height ||
            blocked[static_cast<std::size_t>(nz * width + nx)])
          break;
        x = nx, z = nz, moved = true;
        painted[static_cast<std::size_t>(z * width + x)] = 1;
      }
      // A slide that cannot leave its cell is no move, and its entry in next stays -1.
      if (!moved) continue;
      int& s = stopOf[static_cast<std::size_t>(z * width + x)];
      if (s < 0) {
        s = static_cast<int>(stops.size());
        stops.push_back(z * width + x);
      }
      next[static_cast<std::size_t>(d)] = s;
    }
    to.push_back(next);
  }
  for (int i = 0; i < n; ++i)
    if (!blocked[static_cast<std::size_t>(i)] && !painted[static_cast<std::size_t>(i)]) ++c.uncovered;
  // Back to the start: walk the slides backwards from it.
  std::vector<std::vector<int>> from(stops.size());
  // Turns every slide round, so one search from stop 0, the start, finds all stops that can return
  // to it.
  for (std::size_t i = 0; i < stops.size(); ++i)
    for (int t : to[i])
      if (t >= 0) from[static_cast<std::size_t>(t)].push_back(static_cast<int>(i));
  std::vector<std::uint8_t> back(stops.size(), 0);
  std::vector<int> queue{0};
  back[0] = 1;
  for (std::size_t q = 0; q < queue.size(); ++q)
    for (int p : from[static_cast<std::size_t>(queue[q])])
      if (!back[static_cast<std::size_t>(p)]) {
        back[static_cast<std::size_t>(p)] = 1;
        queue.push_back(p);
      }
  // queue holds each stop that can return exactly once, so what is missing from it is trapped.
  c.trapped = static_cast<int>(stops.size() - queue.size());
  return c;
}

// Up to most free cells, lowest rows first. Whole rows are added and the surplus cut off: with
// four free cells a row and most 6, both cells cut come from the second row. Shuffling inside a
// row makes that cut random. Empty only when every cell is blocked or most is not positive.
std::vector<int> startCandidates(Rng& rng, const Wall& w, const std::vector<std::uint8_t>& mask, int most) {
  std::vector<int> cells;
  for (int z = 0; z < w.rows && static_cast<int>(cells.size()) < most; ++z) {
    std::vector<int> row;
    for (int x = 0; x < w.columns; ++x)
      if (!mask[static_cast<std::size_t>(z * w.columns + x)]) row.push_back(z * w.columns + x);
    rng.shuffle(row);
    cells.insert(cells.end(), row.begin(), row.end());
  }
  if (static_cast<int>(cells.size()) > most) cells.resize(static_cast<std::size_t>(most));
  return cells;
}

// Adds to out every evenly spaced row of this window type at height z that the facade accepts,
// whatever the count and gap, set centred, left or right. On 7 columns with three windows one wide
// and gap 1, the margin is 2 and the left edges tried are 1, 1, 0 and 2.
void windowRowChanges(const Facade& fa, const Style& st, int type, int z, std::vector<Change>& out) {
  const Wall& w = fa.wall();
  const FixtureType& t = kFixtureTypes[static_cast<std::size_t>(type)];
  if (z < 1 || z + t.h > w.rows) return;
  for (int k = 1; k <= mostThatFit(w.columns, t.w); ++k) {
    const int spare = w.columns - k * t.w;
    for (int gap = k > 1 ? 1 : 0; gap <= (k > 1 ? spare / (k - 1) : 0); ++gap) {
      const int margin = spare - (k - 1) * gap;
      for (int left : {margin / 2, (margin + 1) / 2, 0, margin}) {
        Change c;
        for (int i = 0; i < k; ++i) c.add.push_back({type, left + i * (t.w + gap), z});
        // Tested on a copy, so fa stays as it was for the next candidate.
        Facade trial = fa;
        if (trial.addAll(c.add, st)) out.push_back(std::move(c));
        // With no margin, all four positions are the same.
        if (margin == 0) break;
      }
    }
  }
}

// Improves fa step by step until cover is satisfied, taking the best change found each time. False
// when no change helps, the steps run out or the wall has no free cell; fa may by then be altered,
// so callers should drop it. On success the wall's start is the one that passed.
bool repairWall(Rng& rng, Facade& fa, const Style& st, int steps, int sampled) {
  const int cells = fa.wall().rows * fa.wall().columns;
  for (int step = 0; step <= steps; ++step) {
    const Wall& w = fa.wall();
    const auto mask = w.blockedMask();
    int start = -1;
    Coverage now{cells, 0};
    for (int c : startCandidates(rng, w, mask, 6)) {
      const Coverage cv = cover(mask, w.columns, w.rows, c);
      if (start < 0 || cv.score() < now.score()) start = c, now = cv;
    }
    if (start < 0) return false;
    fa.wall().startX = start % w.columns;
    fa.wall().startZ = start / w.columns;
    if (now.ok()) return true;
    // The extra last round only tests the result of the final change.
    if (step == steps) break;

    std::vector<Change> singles, rows, drops;
    // At the limit nothing more is added and only removals remain: with 40 cells and a limit of 30
    // percent, that is from 12 blocked cells. One addition can still overshoot, which gatherPool
    // checks afterwards.
    if (fa.blockedCells() * 100 < st.maxBlockedPct * cells) {
      for (int type = 0; type < static_cast<int>(kFixtureTypes.size()); ++type) {
        const FixtureType& t = kFixtureTypes[static_cast<std::size_t>(type)];
        for (int z = 0; z + t.h <= w.rows; ++z) {
          if (t.role == Role::Window) windowRowChanges(fa, st, type, z, rows);
          for (int x = 0; x + t.w <= w.columns; ++x)
            if (fa.allows({type, x, z}, st)) singles.push_back({{{type, x, z}}, -1});
        }
      }
    }
    for (std::size_t i = 0; i < w.fixtures.size(); ++i) drops.push_back({{}, static_cast<int>(i)});
    rng.shuffle(singles);
    rng.shuffle(rows);
    // Cutting after the shuffle leaves a random sample, which bounds the trials per step. Removals
    // are not sampled.
    singles.resize(std::min(singles.size(), static_cast<std::size_t>(sampled)));
    rows.resize(std::min(rows.size(), static_cast<std::size_t>(sampled / 2)));

    // Starting from the present score means a change must improve on it to be taken; cost settles
    // ties only between changes that already do.
    int bestScore = now.score(), bestCost = 0;
    std::optional<Facade> best;
    auto consider = [&](const Facade& trial) {
      const Wall& tw = trial.wall();
      const auto tm = tw.blockedMask();
      // The start was chosen for this step, so a change that covers it is out.
      if (tm[static_cast<std::size_t>(start)]) return;
      const int score = cover(tm, tw.columns, tw.rows, start).score();
      // Plain walls want few fixtures and filled ones many, so that decides a tie.
      const int cost = (trial.blockedCells() - fa.blockedCells()) * (tw.filled ? -1 : 1);
      if (score < bestScore || (best && score == bestScore && cost < bestCost))
        best = trial, bestScore = score, bestCost = cost;
    };
    for (auto* list : {&singles, &rows}) {
      for (const Change& c : *list) {
        Facade trial = fa;
        for (const auto& f : c.add) trial.place(f);
        consider(trial);
      }
    }
    for (const Change& c : drops) {
      Facade trial = fa;
      trial.removeWithDependents(static_cast<std::size_t>(c.remove));
      consider(trial);
    }
    if (!best) return false;
    // w refers into fa, so it and mask no longer belong together after this. The next round reads
    // both again.
    fa = std::move(*best);
  }
  return false;
}

// The first broken rule in words, or empty. An empty answer also promises that fewestSwipes has a
// value, which chooseStart relies on.
std::string solverRuleBreak(const Wall& w, const puzzle::Report& r) {
  const std::vector<std::string> broken = puzzle::catalogueRuleBreaks(r, minSwipes(w.filled));
  if (!broken.empty()) return broken.front();
  // Stricter than the catalogue's rules: the generator keeps only walls whose stops all reach each
  // other and whose fewest swipes are known.
  if (!r.singleComponent) return "its stops are not one component";
  if (!r.fewestSwipes) return "fewest swipes unknown";
  return {};
}

// Tries the wall's present start first, then up to tries others, and keeps the first that passes
// everything. On success w, out and greedy describe that start. On failure w is left at the last
// start tried and out may hold a rejected report, so neither should be used.
bool chooseStart(Rng& rng, Wall& w, puzzle::Report& out, int tries, bool beatGreedy, int* greedy) {
  std::vector<int> cells{w.startZ * w.columns + w.startX};
  for (int c : startCandidates(rng, w, w.blockedMask(), tries))
    if (c != cells.front()) cells.push_back(c);
  // The reduced analysis answers the three yes-or-no questions below; the full one runs only for
  // starts that pass them and that the greedy player can finish.
  puzzle::Options quick;
  quick.maxStates = 0;
  quick.rateFirstMoves = false;
  for (int c : cells) {
    w.startX = c % w.columns;
    w.startZ = c / w.columns;
    const puzzle::Layout l = w.layout();
    const puzzle::Report q = puzzle::analyse(l, quick);
    if (!q.paintable || !q.singleComponent || q.hasDeadEnd) continue;
    const puzzle::GreedyPlay g = puzzle::playGreedy(l);
    if (!g.finished) continue;
    out = puzzle::analyse(l);
    if (!solverRuleBreak(w, out).empty()) continue;
    // The greedy player must need more than the fewest swipes: with 9 as the fewest, 9 is refused
    // and 10 accepted.
    if (beatGreedy && g.swipes <= *out.fewestSwipes) continue;
    if (greedy) *greedy = g.swipes;
    return true;
  }
  return false;
}

// Fewer swipes come first, then lower difficulty. A report without a swipe count sorts as 0.
bool gentler(const Rated& a, const Rated& b) {
  const int fa = a.report.fewestSwipes.value_or(0), fb = b.report.fewestSwipes.value_or(0);
  if (fa != fb) return fa < fb;
  return a.report.difficulty < b.report.difficulty;
}

std::vector<std::string> fixtureKinds(const Wall& w) {
  std::vector<std::string> out;
  for (const auto& f : w.fixtures) out.emplace_back(f.info().name);
  return out;
}

// Collects walls for one folder from a random stream mixed from the seed, the size and filled. It
// touches no shared state here, so folders can be gathered in any order or side by side with the
// same result. The pool may come back smaller than wanted once the attempts are spent.
Pool gatherPool(std::uint64_t seed, const FolderSpec& plan) {
  Rng rng(Rng::mix(seed, static_cast<std::uint64_t>(plan.rows), static_cast<std::uint64_t>(plan.columns),
                   plan.filled ? 1 : 0));
  Style st = styleFor(plan.filled);
  if (plan.mostBlockedPct > 0) st.maxBlockedPct = plan.mostBlockedPct;
  const int cells = plan.rows * plan.columns;
  Pool out;
  std::vector<Rated>& pool = out.walls;
  std::vector<std::vector<std::uint8_t>> seen;
  // More than the folder needs, so there is something to choose from: count 20 with factor 6 asks
  // for 120.
  const std::size_t want = static_cast<std::size_t>(plan.count * plan.poolFactor);
  while (pool.size() < want && out.attempts < plan.maxAttempts) {
    ++out.attempts;
    Facade fa(sketchWall(rng, plan.rows, plan.columns, plan.filled));
    if (!repairWall(rng, fa, st, plan.repairSteps)) continue;
    Wall w = std::move(fa.wall());
    auto mask = w.blockedMask();
    const int blocked = static_cast<int>(std::count(mask.begin(), mask.end(), std::uint8_t{1}));
    if (blocked * 100 < st.minBlockedPct * cells || blocked * 100 > st.maxBlockedPct * cells) continue;
    if (std::find(seen.begin(), seen.end(), mask) != seen.end()) continue;
    // Noted before the later tests, so a pattern that fails them is not worked through again.
    seen.push_back(mask);
    if (!houseRuleBreak(w).empty()) continue;
    const puzzle::Layout grid = w.layout();
    // No wall twice in a folder, nor one too near another under a symmetry or a small move.
    if (std::any_of(pool.begin(), pool.end(),
                    [&](const Rated& r) { return puzzle::resemble(grid, r.wall.layout()).tooAlike(); }))
      continue;
    puzzle::Report r;
    int greedy = 0;
    // Comes last because it runs the solver; the tests above spare it walls that would be thrown
    // away anyway.
    if (!chooseStart(rng, w, r, 6, plan.beatGreedy, &greedy)) continue;
    pool.push_back({std::move(w), std::move(r), greedy});
  }
  // Picks refer to walls by their index in this sorted order, so the pool must not be reordered
  // once picks are made.
  std::stable_sort(pool.begin(), pool.end(), gentler);
  return out;
}

// Fills one folder: picked walls keep their given names, and the best of the rest take the free
// numbers. housemates should already include this folder's own picks, and walls named earlier at
// the same height. The folder comes out short if too few walls qualify.
FolderResult nameFolder(const FolderSpec& plan, const Pool& pool,
                        const std::vector<std::pair<int, std::size_t>>& picks,
                        const std::vector<puzzle::Layout>& housemates) {
  FolderResult res;
  res.attempts = pool.attempts;
  res.pool = static_cast<int>(pool.walls.size());
  std::vector<int> gentleNames;
  std::vector<std::uint8_t> taken(pool.walls.size(), 0);
  int slowestPick = 0;
  for (const auto& [name, at] : picks) {
    // A pick out of range or already used is skipped, and its name becomes free for the rest.
    if (at >= pool.walls.size() || taken[at]) continue;
    taken[at] = 1;
    gentleNames.push_back(name);
    slowestPick = std::max(slowestPick, swipesOf(pool.walls[at]));
    res.layouts.push_back({name, pool.walls[at]});
  }
  // The rest: no quicker than a picked wall, and apart from every wall a house can show with it.
  std::vector<Rated> rest;
  for (std::size_t i = 0; i < pool.walls.size(); ++i) {
    // With picks of 7 and 9 swipes, the others need at least 9, so the picked walls stay the
    // quickest.
    if (taken[i] || swipesOf(pool.walls[i]) < slowestPick) continue;
    const puzzle::Layout grid = pool.walls[i].wall.layout();
    if (std::none_of(housemates.begin(), housemates.end(),
                     [&](const puzzle::Layout& h) { return puzzle::resemble(grid, h).tooAlike(); }))
      rest.push_back(pool.walls[i]);
  }
  // Those that ask the most of a player who does not plan ahead, then named by rising difficulty.
  std::stable_sort(rest.begin(), rest.end(), [](const Rated& a, const Rated& b) {
    if (a.asks() != b.asks()) return a.asks() > b.asks();
    return a.report.difficulty > b.report.difficulty;
  });
  // The min keeps the unsigned subtraction from wrapping: count 12 with 3 picks leaves 9, count 2
  // with 3 picks leaves 0.
  const std::size_t wanted = static_cast<std::size_t>(std::max(0, plan.count)) -
                             std::min(gentleNames.size(), static_cast<std::size_t>(std::max(0, plan.count)));
  // The first sort decides who stays, the second only the numbering, so the cut has to fall
  // between them.
  rest.resize(std::min(wanted, rest.size()));
  std::stable_sort(rest.begin(), rest.end(),
                   [](const Rated& a, const Rated& b) { return a.report.difficulty < b.report.difficulty; });
  int next = 1;
  for (const Rated& r : rest) {
    while (std::find(gentleNames.begin(), gentleNames.end(), next) != gentleNames.end()) ++next;
    res.layouts.push_back({next++, r});
  }
  // Picks were added first, so the list is put in name order at the end.
  std::sort(res.layouts.begin(), res.layouts.end(),
            [](const Named& a, const Named& b) { return a.name < b.name; });
  return res;
}

}  // namespace wallgen
