#pragma once
// A played wall as it stands: its cells, where the painter is and what is painted. The board
// keeps one and its tiles and painter show it; the tip, the tutorial's hand and the automation's
// solve read it. A plain value: copy it to remember a position, hand it back to return there.
#include <cstdint>
#include <vector>

#include "puzzle/Layout.h"
#include "puzzle/StopGraph.h"

namespace puzzle {

class WallState {
 public:
  WallState() = default;
  // The painter on the layout's start with nothing painted yet; noPainter leaves it off the wall.
  explicit WallState(Layout layout, bool noPainter = false);

  // The cells. Its start is where the painter began, not where it stands now.
  const Layout& layout() const { return layout_; }
  int width() const { return layout_.width; }
  int height() const { return layout_.height; }
  bool hasPainter() const { return layout_.inside(x_, z_); }
  int x() const { return x_; }
  int z() const { return z_; }
  // The cells with the painter's cell as their start, as the searches take them.
  Layout fromPainter() const;

  bool isPainted(int x, int z) const;
  int freeCount() const { return free_; }
  int paintedCount() const { return painted_; }
  int unpaintedCount() const { return free_ - painted_; }
  // Free cells painted, by cell index; only walls of at most kMaxCells cells have them all.
  Tiles paintedTiles() const;

  // The cells a slide from the painter's cell enters, the landing cell last; empty when the
  // painter cannot leave that way (or there is none). The slide rule of puzzle/SlideRule.h.
  std::vector<int> slide(Move m) const;
  // Paints a free cell; blocked cells and cells off the wall stay as they are. True when it was
  // not painted before.
  bool paint(int x, int z);
  // The painter's cell: a landing, or a position set back.
  void standAt(int x, int z);
  // The whole slide at once: every cell painted, the painter on the landing cell. False, changing
  // nothing, when the painter cannot leave that way.
  bool apply(Move m);

  bool operator==(const WallState& o) const {
    return x_ == o.x_ && z_ == o.z_ && paint_ == o.paint_ && layout_.width == o.layout_.width &&
           layout_.blocked == o.layout_.blocked;
  }

 private:
  Layout layout_;
  std::vector<std::uint8_t> paint_;  // per cell index
  int x_ = -1, z_ = -1;
  int painted_ = 0, free_ = 0;
};

}  // namespace puzzle
