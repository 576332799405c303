#pragma once
// How alike two walls of one size look to a player: the same wall mirrored left to right, the same
// shape moved over by a few cells, or only a few cells apart. The fixtures a wall carries are not
// part of its grid; callers that know them pass their kind names in.
#include <string>
#include <vector>

#include "puzzle/Layout.h"

namespace puzzle {

// Walls that differ in fewer than this share of their cells, after the best mirror, read as one.
inline constexpr double kAlikeShare = 0.15;

struct Likeness {
  bool comparable = false;      // same width and height; nothing below is set otherwise
  bool mirrored = false;        // the best match mirrors the second wall left to right
  int differingCells = 0;       // cells blocked in one wall and free in the other, after the best mirror
  double differingShare = 1.0;  // differingCells over all cells; 1 when not comparable
  bool sameStart = false;       // the start cells meet under that mirror
  // The blocked cells of one, moved by whole cells (mirrored or not), are those of the other.
  bool shifted = false;
  int shiftX = 0, shiftZ = 0;  // the move that carries the second wall's blocked cells onto the first's
  bool sameFixtures = false;   // the same fixture kinds, as many of each; false when none were given

  // The same blocked cells and start, mirrored or not.
  bool identical() const { return comparable && differingCells == 0 && sameStart; }
  // One wall is the other again: the same blocked cells (mirrored or not, any start), or a shift.
  bool repeats() const { return comparable && (differingCells == 0 || shifted); }
  bool alike(double minShare = kAlikeShare) const {
    return repeats() || (comparable && differingShare < minShare);
  }
};

Likeness compareLayouts(const Layout& a, const Layout& b);
// As above, with the kinds of the fixtures on each wall (one name per fixture, any order).
Likeness compareLayouts(const Layout& a, const Layout& b, std::vector<std::string> fixturesA,
                        std::vector<std::string> fixturesB);

}  // namespace puzzle
