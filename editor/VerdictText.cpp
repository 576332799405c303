/*
 * Puts a wall's verdict into one line of text for the player and into a JSON object for tools,
 * which includes that same line. Neither function works anything out about the wall; they only
 * choose and format what the verdict holds.
 */
#include "editor/VerdictText.h"

#include "puzzle/Layout.h"

namespace editor {

std::string verdictText(const puzzle::WallVerdict& v) {
  // An error replaces the whole text, whatever the other fields say.
  if (!v.error.empty()) return v.error;
  if (!v.paintable) {
    std::string s = "CANNOT BE PAINTED";
    if (!v.unreachable.empty()) s += ": " + std::to_string(v.unreachable.size()) + " tiles out of reach";
    return s;
  }
  std::string s = "PAINTABLE";
  // The exact count is preferred, then the upper bound; with neither, no number is given.
  if (v.fewestSwipes)
    s += " in " + std::to_string(*v.fewestSwipes) + " swipes";
  else if (v.atMostSwipes)
    s += " in at most " + std::to_string(*v.atMostSwipes) + " swipes";
  s += v.deadEnd ? ", with a dead end" : ", no dead end";
  return s;
}

nlohmann::ordered_json verdictJson(const puzzle::WallVerdict& v, const puzzle::WallDraft& d) {
  // Turns a cell number back into x and z: with a width of 6, cell 8 becomes [2, 1]. A negative
  // number means no cell and becomes null.
  const auto xz = [&d](int cell) -> nlohmann::ordered_json {
    if (cell < 0) return nullptr;
    return {cell % d.width, cell / d.width};
  };
  nlohmann::ordered_json j;
  j["text"] = verdictText(v);
  j["paintable"] = v.paintable;
  j["shareable"] = v.shareable();
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (int c : v.unreachable) out.push_back(xz(c));
  j["outOfReach"] = out;
  j["deadEnd"] = v.deadEnd;
  j["trap"] = xz(v.trapCell);
  j["trapLoses"] = xz(v.trapMissedCell);
  // Unknown counts are written as null, so these keys are present in every report.
  j["fewestSwipes"] = v.fewestSwipes ? nlohmann::ordered_json(*v.fewestSwipes) : nlohmann::ordered_json();
  j["atMostSwipes"] = v.atMostSwipes ? nlohmann::ordered_json(*v.atMostSwipes) : nlohmann::ordered_json();
  j["atLeastSwipes"] = v.atLeastSwipes;
  nlohmann::ordered_json moves = nlohmann::ordered_json::array();
  for (puzzle::Move m : v.solution) moves.push_back(puzzle::moveName(m));
  j["solution"] = moves;
  if (!v.error.empty()) j["error"] = v.error;
  return j;
}

}  // namespace editor
