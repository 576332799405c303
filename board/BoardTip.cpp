/*
 * Joins the live board to the puzzle code's tips. Both tip functions rebuild the layout and the
 * painted set on each call, so they follow the board as it stands.
 */
#include "board/BoardTip.h"

#include "board/BoardLayout.h"

// Used tiles stay out even when marked painted. On a board 5 wide, the tile at x 2, z 1 sets bit 1
// * 5 + 2 = 7.
puzzle::Tiles boardPainted(const KyBoderManager& board) {
  puzzle::Tiles painted;
  for (int z = 0; z < board.height(); ++z)
    for (int x = 0; x < board.width(); ++x)
      if (const Ky_Tile_Manager* t = board.GetTile(x, z); t && t->isPainted && !t->isUsed)
        painted.set(static_cast<std::size_t>(z * board.width() + x));
  return painted;
}

puzzle::MoveTip boardMoveTip(const KyBoderManager& board, puzzle::TipGuide* guide, std::size_t maxStates) {
  const std::optional<puzzle::Layout> layout = boardLayout(board);
  if (!layout) return {};
  return puzzle::moveTip(*layout, layout->startX, layout->startZ, boardPainted(board), maxStates, guide);
}

bool guideFromHere(const KyBoderManager& board, puzzle::TipGuide& guide,
                   const std::vector<puzzle::Move>& path) {
  const std::optional<puzzle::Layout> layout = boardLayout(board);
  if (!layout) return false;
  guide.follow(*layout, layout->startX, layout->startZ, boardPainted(board), path);
  return !guide.empty();
}
