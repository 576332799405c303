#pragma once
// The level-complete screen's tally beside the stars: the level's swipes against the level's par,
// and what the next star would take. A level that could not be judged shows neither.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "level/StarRating.h"

class Ky_LevelTally : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::Ref<engine::Text> total;     // "32 swipes · level par 24"
  engine::Ref<engine::Text> nextStar;  // "next star: 30 swipes or fewer"

  static std::string totalText(int swipes, std::optional<int> par);
  static std::string nextStarText(const std::optional<level::NextStar>& next);
  void show(const std::vector<level::WallScore>& walls);
};
