#include "puzzle/Resemblance.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace puzzle {
namespace {

// A grid as one bit mask per row (bit x of row z for cell (x, z)).
struct Shape {
  int w = 0, h = 0;
  std::vector<std::uint32_t> rows;
  bool at(int x, int z) const { return (rows[static_cast<std::size_t>(z)] >> x) & 1u; }
};

Shape shapeOf(const Layout& l) {
  Shape s{l.width, l.height, std::vector<std::uint32_t>(static_cast<std::size_t>(l.height), 0)};
  for (int z = 0; z < l.height; ++z)
    for (int x = 0; x < l.width; ++x)
      if (l.isBlocked(x, z)) s.rows[static_cast<std::size_t>(z)] |= 1u << x;
  return s;
}

// The symmetry's image of cell (x, z) of a w x h grid: bit 0 mirrors left-right, bit 1 up-down,
// bit 2 swaps the axes (a square's quarter turns and diagonal mirrors).
Shape transformed(const Shape& s, int sym) {
  const bool swap = (sym & 4) != 0;
  Shape t{swap ? s.h : s.w, swap ? s.w : s.h, {}};
  t.rows.assign(static_cast<std::size_t>(t.h), 0);
  for (int z = 0; z < s.h; ++z)
    for (int x = 0; x < s.w; ++x) {
      if (!s.at(x, z)) continue;
      int nx = (sym & 1) ? s.w - 1 - x : x, nz = (sym & 2) ? s.h - 1 - z : z;
      if (swap) std::swap(nx, nz);
      t.rows[static_cast<std::size_t>(nz)] |= 1u << nx;
    }
  return t;
}

const char* symmetryName(int sym) {
  static const char* const kNames[] = {"as it is",
                                       "mirrored left-right",
                                       "mirrored up-down",
                                       "turned half round",
                                       "mirrored on its diagonal",
                                       "turned a quarter",
                                       "turned a quarter the other way",
                                       "mirrored on its other diagonal"};
  return kNames[sym];
}

// Cells that differ between a and b (same size) with b's blocked cells moved by (dx, dz); cells
// moved off the grid count as differing, cells moved in from outside are free.
int differing(const Shape& a, const Shape& b, int dx, int dz) {
  const std::uint32_t mask = a.w >= 32 ? ~0u : (1u << a.w) - 1;
  int n = 0;
  for (int z = 0; z < b.h; ++z) {
    const std::uint32_t row = b.rows[static_cast<std::size_t>(z)];
    const std::uint32_t moved = dx >= 0 ? row << dx : row >> -dx;
    const int tz = z + dz;
    if (tz < 0 || tz >= a.h) {
      n += std::popcount(row);
      continue;
    }
    n += std::popcount(row) - std::popcount(moved & mask);  // moved off the sides
  }
  for (int z = 0; z < a.h; ++z) {
    const int sz = z - dz;
    std::uint32_t moved = 0;
    if (sz >= 0 && sz < b.h) {
      const std::uint32_t row = b.rows[static_cast<std::size_t>(sz)];
      moved = (dx >= 0 ? row << dx : row >> -dx) & mask;
    }
    n += std::popcount(a.rows[static_cast<std::size_t>(z)] ^ moved);
  }
  return n;
}

}  // namespace

int Resemblance::leastApart(int cells) {
  return cells <= 24 ? 3 : static_cast<int>(std::ceil(0.15 * cells - 1e-9));
}

Resemblance resemble(const Layout& a, const Layout& b) {
  Resemblance out;
  const Shape sa = shapeOf(a), sb = shapeOf(b);
  const bool square = a.width == a.height && b.width == b.height && a.width == b.width;
  const bool turned = a.width == b.height && a.height == b.width && a.width != a.height;
  if (a.height != b.height && !turned) return out;
  if (a.width <= 0 || a.height <= 0 || b.width <= 0 || b.height <= 0 || a.width > 30 || b.width > 30 ||
      a.height > 30 || b.height > 30)
    return out;
  out.comparable = true;
  // The wider of two walls of one height is "wide"; the other is laid across it.
  const bool aWide = a.width >= b.width || turned;
  const Shape& wide = aWide ? sa : sb;
  const Shape& narrow = aWide ? sb : sa;
  out.cells = wide.w * wide.h;
  out.differingCells = out.cells + 1;
  const int symmetries = square || turned ? 8 : 4;
  for (int sym = 0; sym < symmetries; ++sym) {
    if (turned && (sym & 4) == 0) continue;  // only the turns fit a turned size
    const Shape t = transformed(narrow, sym);
    if (t.w > wide.w || t.h != wide.h) continue;
    for (int ox = 0; ox + t.w <= wide.w; ++ox) {
      // The wide wall's cells beside the narrow one: free ones differ, blocked ones are edge.
      Shape crop{t.w, t.h, std::vector<std::uint32_t>(static_cast<std::size_t>(t.h), 0)};
      int beside = 0;
      const std::uint32_t mask = (t.w >= 32 ? ~0u : (1u << t.w) - 1) << ox;
      const std::uint32_t all = wide.w >= 32 ? ~0u : (1u << wide.w) - 1;
      for (int z = 0; z < wide.h; ++z) {
        const std::uint32_t row = wide.rows[static_cast<std::size_t>(z)];
        crop.rows[static_cast<std::size_t>(z)] = (row & mask) >> ox;
        beside += (wide.w - t.w) - std::popcount(row & all & ~mask);
      }
      for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
          const int d = beside + differing(crop, t, dx, dz);
          if (d < out.differingCells) {
            out.differingCells = d;
            out.how = std::string(symmetryName(sym)) +
                      (ox > 0 || t.w < wide.w ? ", at column " + std::to_string(ox) : "") +
                      (dx || dz ? ", moved " + std::to_string(dx) + "," + std::to_string(dz) : "");
          }
          if (d == 0 && dx == 0 && dz == 0) out.sameGrid = true;
        }
    }
  }
  return out;
}

}  // namespace puzzle
