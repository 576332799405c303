/*
 * Answers questions about a wall built from fixtures and turns it into the grid of blocked cells
 * that the solver reads. Each fixture is a kind number plus a corner, and its footprint comes from
 * the shared kind table. Lookups and the layout conversion tolerate unfinished drafts, with
 * unknown kinds, overlaps or fixtures hanging off the edge, while the final check rejects these
 * with a message.
 */
#include "puzzle/WallDraft.h"

#include <algorithm>

namespace puzzle {

int pieceKindOf(std::string_view name) {
  for (int i = 0; i < kPieceKindCount; ++i)
    if (name == kPieceKinds[i].name) return i;
  return -1;
}

bool Piece::covers(int cx, int cz) const {
  if (kind < 0 || kind >= kPieceKindCount) return false;
  const PieceKind& k = kPieceKinds[kind];
  // Widened: a corner near the int limits must not wrap.
  const long long dx = static_cast<long long>(cx) - x, dz = static_cast<long long>(cz) - z;
  return dx >= 0 && dx < k.sizeX && dz >= 0 && dz < k.sizeZ;
}

// On a wall 5 wide, a kind 2 wide may have x from 0 to 3. If the wall is narrower than the kind,
// the upper limit is negative and no x passes.
bool Piece::fits(int width, int height) const {
  if (kind < 0 || kind >= kPieceKindCount) return false;
  const PieceKind& k = kPieceKinds[kind];
  // Compared against the wall's far side less the footprint, so no sum can overflow.
  return x >= 0 && z >= 0 && x <= width - k.sizeX && z <= height - k.sizeZ;
}

// Where fixtures overlap, the earliest in the list wins, so sorting can change the answer.
int WallDraft::pieceAt(int x, int z) const {
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (pieces[i].covers(x, z)) return static_cast<int>(i);
  return -1;
}

void WallDraft::sortPieces() {
  // Kind is not compared, so two fixtures on the same corner have no fixed order. A draft that
  // passes draftProblem cannot contain such a pair.
  std::sort(pieces.begin(), pieces.end(),
            [](const Piece& a, const Piece& b) { return a.z != b.z ? a.z < b.z : a.x < b.x; });
}

Layout WallDraft::layout() const {
  Layout l;
  l.width = width;
  l.height = height;
  l.startX = startX;
  l.startZ = startZ;
  l.blocked.assign(static_cast<std::size_t>(std::max(0, width * height)), 0);
  for (const Piece& p : pieces) {
    if (p.kind < 0 || p.kind >= kPieceKindCount) continue;
    const PieceKind& k = kPieceKinds[p.kind];
    // A corner far off the wall covers nothing on it (and its cells must not be summed).
    if (p.x < -k.sizeX || p.z < -k.sizeZ || p.x >= width || p.z >= height) continue;
    // A fixture partly off the wall still blocks the cells that are on it: a 2x2 at (-1, 0) blocks
    // (0, 0) and (0, 1) on a wall at least two high.
    for (int dz = 0; dz < k.sizeZ; ++dz)
      for (int dx = 0; dx < k.sizeX; ++dx)
        if (l.inside(p.x + dx, p.z + dz))
          l.blocked[static_cast<std::size_t>(l.index(p.x + dx, p.z + dz))] = 1;
  }
  return l;
}

namespace {
std::string at(int x, int z) { return "(" + std::to_string(x) + ", " + std::to_string(z) + ")"; }
}  // namespace

std::string draftProblem(const WallDraft& d) {
  // The sides are bounded before they are multiplied, so the product cannot overflow, and the
  // table below stays within the cell limit.
  if (d.width < 1 || d.height < 1 || d.width > kMaxWallSide || d.height > kMaxWallSide ||
      d.width * d.height > kMaxCells)
    return "the wall's size " + std::to_string(d.width) + "x" + std::to_string(d.height) +
           " is out of range (1 to " + std::to_string(kMaxWallSide) + " tiles a side, at most " +
           std::to_string(kMaxCells) + " tiles)";
  if (d.startX < 0 || d.startZ < 0 || d.startX >= d.width || d.startZ >= d.height)
    return "the start " + at(d.startX, d.startZ) + " lies off the wall";
  // Holds, per cell, the index of the fixture covering it, or -1. This finds overlaps without
  // comparing every pair and later names the one over the start.
  std::vector<int> owner(static_cast<std::size_t>(d.width * d.height), -1);
  for (std::size_t i = 0; i < d.pieces.size(); ++i) {
    const Piece& p = d.pieces[i];
    const std::string which = "fixture " + std::to_string(i + 1);
    if (p.kind < 0 || p.kind >= kPieceKindCount)
      return which + " is of an unknown kind (" + std::to_string(p.kind) + ")";
    const PieceKind& k = kPieceKinds[p.kind];
    // Must come before the footprint loop, which indexes owner without a bounds check of its own.
    if (!p.fits(d.width, d.height))
      return which + " (" + k.name + ") at " + at(p.x, p.z) + " reaches off the wall";
    for (int dz = 0; dz < k.sizeZ; ++dz)
      for (int dx = 0; dx < k.sizeX; ++dx) {
        int& o = owner[static_cast<std::size_t>((p.z + dz) * d.width + p.x + dx)];
        if (o >= 0)
          return which + " (" + k.name + ") at " + at(p.x, p.z) + " overlaps fixture " +
                 std::to_string(o + 1);
        o = static_cast<int>(i);
      }
  }
  const int under = owner[static_cast<std::size_t>(d.startZ * d.width + d.startX)];
  if (under >= 0)
    return "the start " + at(d.startX, d.startZ) + " lies under fixture " + std::to_string(under + 1) + " (" +
           kPieceKinds[d.pieces[static_cast<std::size_t>(under)].kind].name + ")";
  return {};
}

}  // namespace puzzle
