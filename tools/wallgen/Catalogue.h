#pragma once
// Which folders the wall catalogue must fill: every size a drawn house can pick, plain and
// filled, and the names the fixed houses of the first levels use.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tools/wallgen/Generator.h"

namespace wallgen {

struct WidthRange {
  int lo, hi;
};
// Column counts a drawn wall of each row count can get.
inline WidthRange widthsFor(int rows) {
  switch (rows) {
    case 4: return {4, 7};
    case 5: return {5, 10};
    case 6: return {6, 8};
    case 7: return {5, 8};
    case 8: return {6, 9};
    case 9: return {5, 7};
    case 10: return {7, 10};
    case 11: return {6, 8};
    case 12: return {7, 8};
    default: return {7, 7};
  }
}
inline constexpr int kMinRows = 4, kMaxRows = 12;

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

struct WallPath {
  int rows = 0, columns = 0;
  bool filled = false;
  int name = 0;
};
// Splits "Walls/<rows>x<columns>/[filled/]<n>"; false for anything else.
inline bool parseWallPath(const std::string& path, WallPath& out) {
  const std::string head = "Walls/";
  if (path.rfind(head, 0) != 0) return false;
  std::size_t p = head.size();
  auto number = [&](int& v) {
    const std::size_t b = p;
    v = 0;
    while (p < path.size() && path[p] >= '0' && path[p] <= '9' && p - b < 6) v = v * 10 + (path[p++] - '0');
    return p > b && path[b] != '0';
  };
  if (!number(out.rows) || p >= path.size() || path[p++] != 'x' || !number(out.columns) || p >= path.size() || path[p++] != '/')
    return false;
  out.filled = path.compare(p, 7, "filled/") == 0;
  if (out.filled) p += 7;
  return number(out.name) && p == path.size();
}

// Every folder of the catalogue, each with enough layouts for the draw and for the fixed names.
inline std::vector<FolderSpec> catalogueFolders(int perFolder) {
  std::vector<FolderSpec> out;
  for (int rows = kMinRows; rows <= kMaxRows; ++rows) {
    const WidthRange w = widthsFor(rows);
    for (int columns = w.lo; columns <= w.hi; ++columns)
      for (bool filled : {false, true}) out.push_back({rows, columns, filled, perFolder, {}});
  }
  for (const auto& house : kFixedHouses)
    for (const char* path : house) {
      WallPath p;
      if (!parseWallPath(path, p)) continue;
      auto it = std::find_if(out.begin(), out.end(), [&](const FolderSpec& f) {
        return f.rows == p.rows && f.columns == p.columns && f.filled == p.filled;
      });
      if (it == out.end()) it = out.insert(out.end(), FolderSpec{p.rows, p.columns, p.filled, perFolder, {}});
      it->count = std::max(it->count, p.name);
      if (std::find(it->gentle.begin(), it->gentle.end(), p.name) == it->gentle.end()) it->gentle.push_back(p.name);
      // A wider pool to find the gentle walls of the first levels in.
      it->poolFactor = 6;
    }
  return out;
}

}  // namespace wallgen
