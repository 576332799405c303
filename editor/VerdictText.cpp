/*
 * Turns a wall's verdict into the sentence the editor shows and into the JSON that reports it. An
 * error outranks everything else in the sentence, then comes what keeps the wall from being
 * painted, then the swipe count and the risk of a wrong turn. The JSON carries that same sentence
 * beside the separate facts, so the two can't disagree.
 */
#include "editor/VerdictText.h"

#include "editor/WallWords.h"
#include "puzzle/Layout.h"

namespace editor {

std::string verdictText(const puzzle::WallVerdict& v, bool hasFixtures) {
  if (!v.error.empty()) return v.error;
  // The first word says what to do next.
  if (!v.paintable) {
    // Checked first because the message after it claims that every tile can be reached.
    if (!v.unreachable.empty())
      return std::string(hasFixtures ? "MOVE or ADD fixtures: " : "ADD fixtures to stop the painter: ") +
             countOf(v.unreachable.size(), "tile", "tiles") + " can't be reached from the start";
    return "MOVE fixtures: every tile can be reached, but no one walk paints them all";
  }
  std::string s = "PLAY it: it can be painted";
  // A running search hides any bound already found; with no search and no count, the sentence
  // simply leaves the number out.
  if (v.searching)
    s += " (counting the fewest swipes)";
  else if (v.fewestSwipes)
    s += " in " + countOf(static_cast<std::size_t>(*v.fewestSwipes), "swipe", "swipes");
  else if (v.atMostSwipes)
    s += " in at most " + countOf(static_cast<std::size_t>(*v.atMostSwipes), "swipe", "swipes");
  s += v.deadEnd ? ", but a wrong turn can leave a tile unpainted" : ", and no wrong turn can spoil it";
  return s;
}

nlohmann::ordered_json verdictJson(const puzzle::WallVerdict& v, const puzzle::WallDraft& d) {
  // Cells are numbered row by row: on a wall 5 wide, cell 13 becomes [3, 2]. A negative cell means
  // there is none and becomes null.
  const auto xz = [&d](int cell) -> nlohmann::ordered_json {
    if (cell < 0) return nullptr;
    return {cell % d.width, cell / d.width};
  };
  nlohmann::ordered_json j;
  j["text"] = verdictText(v, !d.pieces.empty());
  j["paintable"] = v.paintable;
  j["shareable"] = v.shareable();
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (int c : v.unreachable) out.push_back(xz(c));
  j["outOfReach"] = out;
  j["deadEnd"] = v.deadEnd;
  j["trap"] = xz(v.trapCell);
  j["trapLoses"] = xz(v.trapMissedCell);
  // An unknown count is written as null, so the key is present either way.
  j["fewestSwipes"] = v.fewestSwipes ? nlohmann::ordered_json(*v.fewestSwipes) : nlohmann::ordered_json();
  j["atMostSwipes"] = v.atMostSwipes ? nlohmann::ordered_json(*v.atMostSwipes) : nlohmann::ordered_json();
  j["atLeastSwipes"] = v.atLeastSwipes;
  j["searching"] = v.searching;
  nlohmann::ordered_json moves = nlohmann::ordered_json::array();
  for (puzzle::Move m : v.solution) moves.push_back(puzzle::moveName(m));
  j["solution"] = moves;
  if (!v.error.empty()) j["error"] = v.error;
  return j;
}

}  // namespace editor
