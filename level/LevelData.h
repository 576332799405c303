#pragma once
// The level list and the banned list carried by the game settings, and their holder.
#include <string>
#include <vector>

#include "engine/scene/Component.h"

struct KyManageLevel {
  int level = 0;
  std::vector<std::string> walls;
  template <class V>
  void fields(V& v) {
    v("level", level);
    v("walls", walls);
  }
};

struct KyDataHome {
  std::vector<KyManageLevel> houses;
  template <class V>
  void fields(V& v) {
    v("houses", houses);
  }
};

struct KyBackWall {
  std::vector<std::string> banned_walls;
  template <class V>
  void fields(V& v) {
    v("banned_walls", banned_walls);
  }
};

// The lists parsed last; replaced each time a house is chosen.
class KyStartLevelManager : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  static inline KyDataHome housesData;
  static inline KyBackWall bannedWalls;
};
