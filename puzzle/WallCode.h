#pragma once
// The short text that carries a wall from one player to another. Bytes, then base-64url without
// padding: a version, the size, the start, the fixtures (kind, corner), and a CRC-16 of all of
// it at the end so a mistyped or lost character is caught. Sides fit a nibble each, so a fixture
// costs two bytes and a catalogue wall some 30 to 90 characters.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/WallDraft.h"

namespace puzzle {

inline constexpr int kWallCodeVersion = 1;

// The draft must be a wall (draftProblem empty); its pieces are written in sorted order.
std::string encodeWall(WallDraft draft);

// The code of any bytes: the checksum appended, then base-64url. encodeWall is this over the wall's
// bytes; tests and tools use it to write codes that check out but hold something wrong.
std::string codeOfBytes(std::vector<std::uint8_t> body);

struct DecodedWall {
  std::optional<WallDraft> wall;
  std::string error;  // for the player, when wall is empty
};
// Any text: surrounding spaces and a leading '#' are ignored; everything else is checked.
DecodedWall decodeWall(const std::string& code);

}  // namespace puzzle
