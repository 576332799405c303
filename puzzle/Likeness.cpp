#include "puzzle/Likeness.h"

#include <algorithm>

namespace puzzle {

namespace {

// The second wall's cell seen at (x, z), mirrored left to right or not.
bool blockedAt(const Layout& l, int x, int z, bool mirror) {
  return l.isBlocked(mirror ? l.width - 1 - x : x, z);
}

int differing(const Layout& a, const Layout& b, bool mirror) {
  int n = 0;
  for (int z = 0; z < a.height; ++z)
    for (int x = 0; x < a.width; ++x) n += a.isBlocked(x, z) != blockedAt(b, x, z, mirror);
  return n;
}

// Whether b's blocked cells, mirrored or not and moved by (dx, dz), land exactly on a's.
bool shiftsOnto(const Layout& a, const Layout& b, bool mirror, int dx, int dz) {
  for (int z = 0; z < b.height; ++z)
    for (int x = 0; x < b.width; ++x) {
      if (!blockedAt(b, x, z, mirror)) continue;
      const int tx = x + dx, tz = z + dz;
      if (!a.inside(tx, tz) || !a.isBlocked(tx, tz)) return false;
    }
  return true;
}

}  // namespace

Likeness compareLayouts(const Layout& a, const Layout& b) {
  Likeness out;
  const int cells = a.width * a.height;
  if (a.width != b.width || a.height != b.height || cells <= 0 ||
      static_cast<int>(a.blocked.size()) != cells || static_cast<int>(b.blocked.size()) != cells)
    return out;
  out.comparable = true;

  const int plain = differing(a, b, false), mirrored = differing(a, b, true);
  const int mirroredStartX = b.width - 1 - b.startX;
  const bool plainStart = a.startX == b.startX && a.startZ == b.startZ;
  const bool mirroredStart = a.startX == mirroredStartX && a.startZ == b.startZ;
  // The fewer differing cells wins; on a tie (a symmetric wall) the mirror that meets the start.
  out.mirrored = mirrored < plain || (mirrored == plain && mirroredStart && !plainStart);
  out.differingCells = out.mirrored ? mirrored : plain;
  out.differingShare = static_cast<double>(out.differingCells) / cells;
  out.sameStart = out.mirrored ? mirroredStart : plainStart;

  // Only walls that differ where they stand can be moved copies; a shift keeps the number of
  // blocked cells, and an empty wall is no shape to move.
  const int blockedA = static_cast<int>(std::count(a.blocked.begin(), a.blocked.end(), std::uint8_t{1}));
  const int blockedB = static_cast<int>(std::count(b.blocked.begin(), b.blocked.end(), std::uint8_t{1}));
  if (out.differingCells == 0 || blockedA != blockedB || blockedA == 0) return out;
  for (bool mirror : {false, true})
    for (int dz = -(a.height - 1); dz < a.height; ++dz)
      for (int dx = -(a.width - 1); dx < a.width; ++dx) {
        if (dx == 0 && dz == 0) continue;  // not moved: that is differingCells == 0
        if (!shiftsOnto(a, b, mirror, dx, dz)) continue;
        out.shifted = true;
        out.shiftX = dx;
        out.shiftZ = dz;
        return out;
      }
  return out;
}

Likeness compareLayouts(const Layout& a, const Layout& b, std::vector<std::string> fixturesA,
                        std::vector<std::string> fixturesB) {
  Likeness out = compareLayouts(a, b);
  std::sort(fixturesA.begin(), fixturesA.end());
  std::sort(fixturesB.begin(), fixturesB.end());
  out.sameFixtures = !fixturesA.empty() && fixturesA == fixturesB;
  return out;
}

}  // namespace puzzle
