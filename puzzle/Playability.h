#pragma once
// Whether a wall can be finished under the game's own rules, and in how few swipes. Unlike the
// solver's layouts, a wall the game plays may put its start on a blocked cell: the painter then
// rests on a fixture, leaves it with its first slide and never comes back; the cell needs no
// paint. One bounded search per wall, so the game can afford it for walls it did not ship.
#include <optional>
#include <string>
#include <vector>

#include "puzzle/Layout.h"
#include "puzzle/Search.h"

namespace puzzle {

struct Playability {
  enum class Verdict { Finishable, Unfinishable, Unknown };
  Verdict verdict = Verdict::Unknown;
  // The fewest swipes that finish the wall from its start; empty when unfinishable or when the
  // search hit its budget (the wall may still be known to be finishable).
  std::optional<int> fewestSwipes;
  std::vector<Move> solution;  // with fewestSwipes: moves that finish the wall in that many
  std::string why;             // for Unfinishable and Unknown: the reason, for a log line

  bool finishable() const { return verdict == Verdict::Finishable; }
  bool unfinishable() const { return verdict == Verdict::Unfinishable; }
};

// maxStates bounds each search (Options::maxStates); the game passes a few hundred thousand.
Playability judgePlayability(const Layout& layout, std::size_t maxStates);

}  // namespace puzzle
