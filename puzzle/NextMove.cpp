#include "puzzle/NextMove.h"

namespace puzzle {

MoveTip nextMove(const WallState& state, TipGuide* guide, std::size_t maxStates) {
  if (!state.hasPainter()) return {};
  return moveTip(state.layout(), state.x(), state.z(), state.paintedTiles(), maxStates, guide);
}

std::optional<Solution> finishFrom(const WallState& state, std::size_t maxStates) {
  if (!state.hasPainter() || state.width() * state.height() > kMaxCells) return std::nullopt;
  // Move by move: the first search's solution becomes the guide, which answers the rest.
  Solution out;
  TipGuide guide;
  WallState at = state;
  for (;;) {
    const MoveTip tip = nextMove(at, &guide, maxStates);
    out.states += tip.states;
    if (tip.kind == MoveTip::Kind::Finished) break;
    if (tip.kind != MoveTip::Kind::Fewest || !at.apply(*tip.move)) {
      out.status = Solution::Status::Unknown;
      out.path.clear();
      return out;
    }
    out.path.push_back(*tip.move);
  }
  out.status = Solution::Status::Solved;
  out.moves = static_cast<int>(out.path.size());
  out.lowerBound = out.moves;
  return out;
}

bool followFrom(TipGuide& guide, const WallState& state, const std::vector<Move>& path) {
  if (!state.hasPainter()) return false;
  guide.follow(state.layout(), state.x(), state.z(), state.paintedTiles(), path);
  return !guide.empty();
}

}  // namespace puzzle
