/*
 * Holds the words, marks and colours for fixtures, and checks a draft against the rules of a wall.
 * The check runs from the wall's size to the start, then through the fixtures in list order, and
 * returns the first problem it meets. Its messages take their fixture words from the same table
 * that gives the look, so both name a fixture alike.
 */
#include "editor/WallWords.h"

#include <vector>

namespace editor {
namespace {

// In the order of puzzle::kPieceKinds; each its own colour, and a mark for who cannot tell them apart.
const FixtureLook kLooks[] = {
    {"air conditioner", false, "AC", {0.55f, 0.62f, 0.70f, 1.f}},
    {"door", false, "D", {0.60f, 0.38f, 0.22f, 1.f}},
    {"double door", false, "DD", {0.45f, 0.27f, 0.16f, 1.f}},
    {"flower pot", false, "F", {0.36f, 0.66f, 0.32f, 1.f}},
    {"flower box", false, "FF", {0.22f, 0.50f, 0.24f, 1.f}},
    {"lamp", false, "L", {0.93f, 0.74f, 0.20f, 1.f}},
    {"pipe", false, "P", {0.48f, 0.50f, 0.53f, 1.f}},
    {"shutters", true, "Sh", {0.20f, 0.55f, 0.55f, 1.f}},
    {"sign", false, "Sg", {0.88f, 0.45f, 0.18f, 1.f}},
    {"vent", false, "V", {0.35f, 0.38f, 0.45f, 1.f}},
    {"small window", false, "W", {0.42f, 0.68f, 0.90f, 1.f}},
    {"tall window", false, "W", {0.30f, 0.56f, 0.84f, 1.f}},
    {"wide window", false, "W", {0.24f, 0.46f, 0.76f, 1.f}},
    {"big window", false, "W", {0.18f, 0.36f, 0.66f, 1.f}},
};
// A kind is used directly as an index into the table, so a new kind needs its row at the same
// position. This catches a missing row, but not rows in the wrong order.
static_assert(sizeof(kLooks) / sizeof(kLooks[0]) == puzzle::kPieceKindCount,
              "one look for each fixture kind");
const FixtureLook kUnknown{"fixture", false, "?", {0.5f, 0.5f, 0.5f, 1.f}};

// Takes long long so that a far corner beyond the range of int can still be compared.
bool onWall(long long x, long long z, const puzzle::WallDraft& d) {
  return x >= 0 && z >= 0 && x < d.width && z < d.height;
}

}  // namespace

const FixtureLook& fixtureLook(int kind) {
  return kind >= 0 && kind < puzzle::kPieceKindCount ? kLooks[kind] : kUnknown;
}

std::string theFixture(int kind) { return std::string("The ") + fixtureLook(kind).word; }

std::string countOf(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string wallProblem(const puzzle::WallDraft& d) {
  if (d.width < 1 || d.height < 1 || d.width > puzzle::kMaxWallSide || d.height > puzzle::kMaxWallSide)
    return "A wall is 1 to " + std::to_string(puzzle::kMaxWallSide) + " tiles a side";
  if (!onWall(d.startX, d.startZ, d)) return "The start must be on the wall";
  // Holds, for each cell, the index of the fixture covering it, or -1 for none. The size check
  // above keeps the allocation small and positive.
  std::vector<int> owner(static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height), -1);
  for (std::size_t i = 0; i < d.pieces.size(); ++i) {
    const puzzle::Piece& p = d.pieces[i];
    if (p.kind < 0 || p.kind >= puzzle::kPieceKindCount) return "That fixture is not one the editor knows";
    const puzzle::PieceKind& k = puzzle::kPieceKinds[p.kind];
    // Two opposite corners on the wall put the whole rectangle on it. Widening comes before the
    // addition, so a corner near the int limit can't overflow. On a wall 5 wide, a fixture 2 wide
    // at x 4 ends at 4 + 2 - 1 = 5, which is past the last column, 4.
    const bool fits = onWall(p.x, p.z, d) && onWall(static_cast<long long>(p.x) + k.sizeX - 1,
                                                    static_cast<long long>(p.z) + k.sizeZ - 1, d);
    if (!fits)
      return theFixture(p.kind) + (fixtureLook(p.kind).plural ? " stick" : " sticks") +
             " out past the wall's edge";
    for (int dz = 0; dz < k.sizeZ; ++dz)
      for (int dx = 0; dx < k.sizeX; ++dx) {
        // The index stays in range only because the fit was checked first.
        int& o = owner[static_cast<std::size_t>((p.z + dz) * d.width + p.x + dx)];
        if (o >= 0)
          return theFixture(p.kind) + " would overlap the " +
                 fixtureLook(d.pieces[static_cast<std::size_t>(o)].kind).word;
        o = static_cast<int>(i);
      }
  }
  // Looked up after the loop, when every fixture has claimed its cells.
  const int under = owner[static_cast<std::size_t>(d.startZ * d.width + d.startX)];
  if (under >= 0)
    return "The start can't be under the " +
           std::string(fixtureLook(d.pieces[static_cast<std::size_t>(under)].kind).word);
  return {};
}

}  // namespace editor
