#pragma once
// The tables a house is chosen from: the fixed houses of the first levels and the column
// counts a drawn wall of each height can get. Plain data, shared by the game and the tools
// that build the wall catalogue.
#include <array>
#include <string>

namespace houses {

struct WidthRange {
  int lo, hi;
};

inline WidthRange widthsFor(int rows) {
  switch (rows) {
    case 4:
      return {4, 7};
    case 5:
      return {5, 10};
    case 6:
      return {6, 8};
    case 7:
      return {5, 8};
    case 8:
      return {6, 9};
    case 9:
      return {5, 7};
    case 10:
      return {7, 10};
    case 11:
      return {6, 8};
    case 12:
      return {7, 8};
    default:
      return {7, 7};
  }
}

// The houses of levels 1 to 11, slot by slot.
inline constexpr std::array<std::array<const char*, 4>, 11> kFixedHouses = {{
    {"Walls/4x4/1", "Walls/4x5/12", "Walls/4x4/filled/1", "Walls/4x5/filled/2"},
    {"Walls/4x5/9", "Walls/4x5/8", "Walls/4x5/7", "Walls/4x5/filled/2"},
    {"Walls/4x5/11", "Walls/4x5/5", "Walls/4x5/10", "Walls/4x5/filled/2"},
    {"Walls/7x5/3", "Walls/7x5/4", "Walls/7x5/filled/1", "Walls/7x5/filled/2"},
    {"Walls/5x6/2", "Walls/5x8/1", "Walls/5x6/filled/3", "Walls/5x8/filled/2"},
    {"Walls/7x6/5", "Walls/7x6/3", "Walls/7x6/7", "Walls/7x6/filled/2"},
    {"Walls/5x8/7", "Walls/5x8/2", "Walls/5x8/filled/2", "Walls/5x8/filled/1"},
    {"Walls/8x8/6", "Walls/8x7/8", "Walls/8x8/1", "Walls/8x7/filled/2"},
    {"Walls/10x7/6", "Walls/10x7/2", "Walls/10x7/filled/3", "Walls/10x7/filled/2"},
    {"Walls/6x6/3", "Walls/6x6/1", "Walls/6x6/5", "Walls/6x6/filled/2"},
    {"Walls/12x7/6", "Walls/12x7/1", "Walls/12x7/filled/2", "Walls/12x7/filled/3"},
}};

// "Walls/4x5/filled/" for (4, 5, true).
inline std::string folderOf(int rows, int columns, bool filled) {
  return "Walls/" + std::to_string(rows) + "x" + std::to_string(columns) + "/" + (filled ? "filled/" : "");
}

}  // namespace houses
