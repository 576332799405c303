#pragma once
// The level-complete screen's tally beside the stars: the level's swipes against the level's par,
// and what the next star would take. A level that could not be judged shows neither.
#include <optional>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"

// A finished level as the tally tells it.
struct LevelTally {
  int swipes = 0;
  std::optional<int> par;           // the level's; empty when a wall has none
  int nextStar = 0;                 // the star a replay could earn; 0 when three were
  std::optional<int> atMostSwipes;  // for two stars: the level's swipes at most this
  bool everyWallInPar = false;      // for three stars: each wall in its own par
  bool withoutSkip = false;         // a wall was skipped, which holds a level to one star
};

class Ky_LevelTally : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::Ref<engine::Text> total;     // "32 swipes · level par 24"
  engine::Ref<engine::Text> nextStar;  // "★★ next time: 30 swipes or fewer"

  static std::string totalText(const LevelTally& t);
  static std::string nextStarText(const LevelTally& t);
  // Hidden for a level that could not be judged.
  void show(const std::optional<LevelTally>& tally);
};
