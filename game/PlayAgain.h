#pragma once
// Playing a finished level again: the level map's entries, and the plan the replay scene plays.
// A replay plays the house the level was played with (kept with its stars) in a controller of
// its own, in a scene of its own: the saved progress is never touched.
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

// The level the replay scene plays, set before it loads. One per engine.
struct ReplayPlan {
  explicit ReplayPlan(engine::Engine&) {}
  bool pending = false;  // the next gameplay scene's controller plays it, and takes it
  int level = 0;
  std::vector<std::string> walls;
  bool openMap = false;  // the next gameplay scene opens the level map
};

// One level of the map: a finished one, or the level in progress (current).
struct LevelEntry {
  int level = 0;
  int stars = 0;  // the best; 0 when never judged
  std::optional<int> bestSwipes;
  std::optional<int> par;  // of the house it was played with, or of its fixed house
  bool current = false;
};

// Every finished level, 1 up to the saved level, and the saved level itself, last.
std::vector<LevelEntry> levelMap(engine::Engine& engine);
// Plans the replay of a finished level and loads a gameplay scene for it at the end of the frame;
// false, with why, for a level that is not finished.
bool startReplay(engine::Engine& engine, int level, std::string& why);

}  // namespace game
