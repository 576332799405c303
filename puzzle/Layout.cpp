/*
 * Converts wall layouts between text rows and the grid the solver reads, and checks that a grid is
 * usable. Parsing judges only the text, so the solver's cell limit is a separate check. Reading
 * and writing both flip the rows, so a parsed layout writes back the same text.
 */
#include "puzzle/Layout.h"

#include <algorithm>

namespace puzzle {

const char* moveName(Move m) {
  switch (m) {
    case Move::Right:
      return "right";
    case Move::Left:
      return "left";
    case Move::Up:
      return "up";
    case Move::Down:
      return "down";
  }
  // Reached only by a value outside the four moves, such as a cast 0.
  return "?";
}

int Layout::freeCount() const {
  return static_cast<int>(std::count(blocked.begin(), blocked.end(), std::uint8_t{0}));
}

bool Layout::fitsSolver(std::string* why) const {
  auto fail = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (width <= 0 || height <= 0) return fail("empty layout");
  if (width * height > kMaxCells) return fail("layout has more cells than the solver takes");
  // Must precede the start check, which indexes the mask by width and height.
  if (static_cast<int>(blocked.size()) != width * height) return fail("blocked mask does not match the size");
  if (isBlocked(startX, startZ)) return fail("start cell is outside or blocked");
  return true;
}

// On failure the reason goes to error if given; on success error is left untouched.
std::optional<Layout> Layout::parse(const std::vector<std::string>& rows, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Layout> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (rows.empty() || rows.front().empty()) return fail("no rows");
  Layout l;
  l.height = static_cast<int>(rows.size());
  l.width = static_cast<int>(rows.front().size());
  l.blocked.assign(static_cast<std::size_t>(l.width * l.height), 0);
  int starts = 0;
  for (int r = 0; r < l.height; ++r) {
    const std::string& row = rows[static_cast<std::size_t>(r)];
    if (static_cast<int>(row.size()) != l.width) return fail("rows differ in length");
    // Text runs top down but z grows upwards: with 2 rows of width 3, an 'S' at r = 0, x = 1 gets
    // z = 1, index 4.
    const int z = l.height - 1 - r;
    for (int x = 0; x < l.width; ++x) {
      const char c = row[static_cast<std::size_t>(x)];
      if (c == '#')
        l.blocked[static_cast<std::size_t>(l.index(x, z))] = 1;
      else if (c == 'S')
        l.startX = x, l.startZ = z, ++starts;
      else if (c != '.')
        return fail(std::string("unknown cell '") + c + "'");
    }
  }
  // A repeated 'S' overwrites the start, so the count is what rejects it.
  if (starts != 1) return fail("need exactly one start cell 'S'");
  return l;
}

std::vector<std::string> Layout::rows() const {
  std::vector<std::string> out;
  for (int z = height - 1; z >= 0; --z) {
    std::string row;
    // The start is tested first because the mask holds it as an ordinary free cell.
    for (int x = 0; x < width; ++x)
      row +=
          (x == startX && z == startZ) ? 'S' : (blocked[static_cast<std::size_t>(index(x, z))] ? '#' : '.');
    out.push_back(row);
  }
  return out;
}

}  // namespace puzzle
