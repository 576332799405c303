#pragma once
// A wall layout as the solver sees it: a W x H grid of free and blocked cells and a start cell.
// Columns x grow to the right, rows z grow upwards; cell (x, z) is index z * W + x.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace puzzle {

// Same numbers as the board's move directions.
enum class Move : std::uint8_t { Right = 1, Left = 2, Up = 3, Down = 4 };
inline constexpr Move kMoves[4] = {Move::Right, Move::Left, Move::Up, Move::Down};
const char* moveName(Move m);
// Step of one cell in that direction: Right is +x, Up is +z (towards the top text row).
inline constexpr int moveDx(Move m) { return m == Move::Right ? 1 : m == Move::Left ? -1 : 0; }
inline constexpr int moveDz(Move m) { return m == Move::Up ? 1 : m == Move::Down ? -1 : 0; }
inline constexpr int moveSlot(Move m) { return static_cast<int>(m) - 1; }  // 0..3, for per-direction arrays

// The solver's tile sets are fixed-size bitsets over cell indices, so walls are at most this many cells.
inline constexpr int kMaxCells = 144;

struct Layout {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> blocked;  // 1 = blocked, per cell index
  int startX = 0;
  int startZ = 0;

  bool inside(int x, int z) const { return x >= 0 && z >= 0 && x < width && z < height; }
  bool isBlocked(int x, int z) const { return !inside(x, z) || blocked[index(x, z)] != 0; }
  int index(int x, int z) const { return z * width + x; }
  int freeCount() const;
  // Whether the solver can take this layout: at most kMaxCells cells, the start inside and free.
  bool fitsSolver(std::string* why = nullptr) const;

  // Rows as text, top row first: '#' blocked, '.' free, 'S' the start (free).
  static std::optional<Layout> parse(const std::vector<std::string>& rowsTopFirst,
                                     std::string* error = nullptr);
  std::vector<std::string> rows() const;
};

}  // namespace puzzle
