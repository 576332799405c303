/*
 * Turns the board into a wall layout, collects its painted cells and searches the graph of stops
 * for the fewest moves that paint the rest. nextMoveOnBoard runs that whole search and keeps only
 * the first move, so it costs as much as the full answer.
 */
#include "board/WallSolution.h"

#include "board/BoardLayout.h"
#include "puzzle/StopGraph.h"

std::optional<puzzle::Solution> solveRestOfBoard(const KyBoderManager& board, std::size_t maxStates) {
  std::optional<puzzle::Layout> layout = boardLayout(board);
  if (!layout) return std::nullopt;
  puzzle::Tiles painted;
  for (int z = 0; z < layout->height; ++z)
    for (int x = 0; x < layout->width; ++x)
      if (const Ky_Tile_Manager* t = board.GetTile(x, z); t && t->isPainted)
        painted.set(static_cast<std::size_t>(layout->index(x, z)));
  // The painter's own cell is painted from the moment it stands there.
  painted.set(static_cast<std::size_t>(layout->index(layout->startX, layout->startZ)));
  const puzzle::StopGraph graph = puzzle::buildStopGraph(*layout);
  if (graph.size() == 0) return std::nullopt;
  puzzle::Options options;
  options.maxStates = maxStates;
  options.rateFirstMoves = false;
  // The search begins at stop 0 with the painted set as its starting state.
  return puzzle::fewestSwipesFrom(graph, 0, painted, options);
}

std::optional<KyBoderManager::MOVE_SIDE> nextMoveOnBoard(const KyBoderManager& board, std::size_t maxStates) {
  const auto s = solveRestOfBoard(board, maxStates);
  // The path is tested as well, because front() needs at least one move and a finished board has
  // none to give.
  if (!s || !s->solved() || s->path.empty()) return std::nullopt;
  // The wall model's moves carry the board's direction values.
  return static_cast<KyBoderManager::MOVE_SIDE>(s->path.front());
}
