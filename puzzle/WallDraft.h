#pragma once
// A wall as the player builds it: a size, a start and fixtures of known kinds at their corners.
// It becomes a solver layout by blocking every cell a fixture covers. Plain data, so the share
// code, the editor and the tests all speak the same wall.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/Layout.h"

namespace puzzle {

// A fixture kind and its footprint: sizeX columns wide, sizeZ rows tall from its corner cell.
struct PieceKind {
  const char* name;  // the fixture template under Fixtures/
  int sizeX;
  int sizeZ;
};

// The share code numbers fixtures by their place in this table: append only, never reorder.
inline constexpr PieceKind kPieceKinds[] = {
    {"AirCon_2x1", 2, 1},    {"Door_1x2", 1, 2},   {"Door_2x2", 2, 2},   {"FlowerBox_1x1", 1, 1},
    {"FlowerBox_2x1", 2, 1}, {"Lamp_1x1", 1, 1},   {"Pipe_1x2", 1, 2},   {"Shutters_1x2", 1, 2},
    {"Sign_2x1", 2, 1},      {"Vent_1x1", 1, 1},   {"Window_1x1", 1, 1}, {"Window_1x2", 1, 2},
    {"Window_2x1", 2, 1},    {"Window_2x2", 2, 2},
};
inline constexpr int kPieceKindCount = static_cast<int>(sizeof(kPieceKinds) / sizeof(kPieceKinds[0]));
// The longest side a drawn wall can have; the solver's cell limit applies too.
inline constexpr int kMaxWallSide = 16;

// -1 when no kind has that name.
int pieceKindOf(std::string_view name);

struct Piece {
  int kind = 0;
  int x = 0;  // its lower-left cell
  int z = 0;
  bool covers(int cx, int cz) const;
  // Whether its whole footprint lies on a wall of that size; safe for any corner.
  bool fits(int width, int height) const;
  bool operator==(const Piece&) const = default;
};

struct WallDraft {
  int width = 0;
  int height = 0;
  int startX = 0;
  int startZ = 0;
  std::vector<Piece> pieces;

  // The fixture covering (x, z), or -1.
  int pieceAt(int x, int z) const;
  // Pieces sorted by row, then column: one order for one wall, so one wall has one code.
  void sortPieces();
  Layout layout() const;
  bool operator==(const WallDraft&) const = default;
};

// Why the draft is not a wall, in words for the player; empty when it is one. Checks the size,
// the start, every fixture's kind and footprint, overlaps and a start under a fixture.
std::string draftProblem(const WallDraft& draft);

}  // namespace puzzle
