#include "puzzle/NextMove.h"

namespace puzzle {

MoveTip nextMove(const WallState& state, TipGuide* guide, std::size_t maxStates) {
  if (!state.hasPainter()) return {};
  return moveTip(state.layout(), state.x(), state.z(), state.paintedTiles(), maxStates, guide);
}

std::optional<Solution> finishFrom(const WallState& state, std::size_t maxStates) {
  if (!state.hasPainter()) return std::nullopt;
  const StopGraph graph = buildStopGraph(state.fromPainter());
  if (graph.size() == 0) return std::nullopt;
  Tiles painted = state.paintedTiles();
  painted.set(static_cast<std::size_t>(graph.startCell));  // the painter stands on it
  Options options;
  options.maxStates = maxStates;
  options.rateFirstMoves = false;
  return fewestSwipesFrom(graph, 0, painted, options);
}

bool followFrom(TipGuide& guide, const WallState& state, const std::vector<Move>& path) {
  if (!state.hasPainter()) return false;
  guide.follow(state.layout(), state.x(), state.z(), state.paintedTiles(), path);
  return !guide.empty();
}

}  // namespace puzzle
