/*
 * Turns a wall state into calls on the tip search, and plays tips in a row to build a whole
 * finish. The guide is the state the calls share: a search's solution is stored in it, and later
 * positions along that solution are answered from it.
 */
#include "puzzle/NextMove.h"

namespace puzzle {

MoveTip nextMove(const WallState& state, TipGuide* guide, std::size_t maxStates, std::size_t deepStates) {
  if (!state.hasPainter()) return {};
  return moveTip(state.layout(), state.x(), state.z(), state.paintedTiles(), TipBudget{maxStates, deepStates},
                 guide);
}

TipSearch nextMoveSearch(const WallState& state, const TipGuide* guide, std::size_t maxStates) {
  // No painter: a search that is done at once with no tip.
  return TipSearch(state.layout(), state.hasPainter() ? state.x() : -1, state.hasPainter() ? state.z() : -1,
                   state.paintedTiles(), guide, TipBudget{maxStates, kTipDeepStates});
}

void teach(TipGuide& guide, const WallState& state, const TipSearch& search) {
  // The state must still be the one the search began from, as the path is recorded from its
  // painter and paint.
  if (search.done() && !search.solution().empty() && state.hasPainter())
    guide.follow(state.layout(), state.x(), state.z(), state.paintedTiles(), search.solution());
}

std::optional<Solution> finishFrom(const WallState& state, std::size_t maxStates) {
  if (!state.hasPainter() || state.width() * state.height() > kMaxCells) return std::nullopt;
  // Move by move: the first search's solution becomes the guide, which answers the rest.
  Solution out;
  TipGuide guide;
  WallState at = state;
  for (;;) {
    const MoveTip tip = nextMove(at, &guide, maxStates, kTipDeepStates);
    out.states += tip.states;
    if (tip.kind == MoveTip::Kind::Finished) break;
    // The kind is tested first, so the move is read and played on the copy only for a Fewest tip.
    if (tip.kind != MoveTip::Kind::Fewest || !at.apply(*tip.move)) {
      out.status = Solution::Status::Unknown;
      out.path.clear();
      return out;
    }
    out.path.push_back(*tip.move);
  }
  // With three swipes left, the loop runs four times: three moves, then Finished, giving 3.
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
