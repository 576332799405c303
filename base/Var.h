#pragma once
// Shared helpers every part of the game reaches for: progress, platform checks, forgiving JSON
// parsing and a few process-lifetime counters. All static; members for other concerns (colours,
// scene changes) are declared here and defined in their own .cpp files.
#include <array>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>

#include "engine/json/JsonMapper.h"

class Var {
 public:
  Var() = delete;

  // Every key the game keeps in the preference store, so no caller retypes one.
  struct Pref {
    static constexpr const char* level = "level";
    // The drawn house of the level in progress, so a relaunch rebuilds the same one.
    static constexpr const char* wall_1 = "wall_1";
    static constexpr const char* wall_2 = "wall_2";
    static constexpr const char* wall_3 = "wall_3";
    static constexpr const char* wall_4 = "wall_4";
    // The last drawn house, so the next one does not repeat a wall in the same slot.
    static constexpr const char* previous_wall_1 = "previous_wall_1";
    static constexpr const char* previous_wall_2 = "previous_wall_2";
    static constexpr const char* previous_wall_3 = "previous_wall_3";
    static constexpr const char* previous_wall_4 = "previous_wall_4";
    static constexpr const char* abTestSounds = "abTestSounds";
    static constexpr const char* androidRateShowed = "androidRateShowed";
    static constexpr const char* sound_enabled = "sound_enabled";
    // The player's own look and motion choices (base/Accessibility.h): 1 on, 0 off; reduced
    // motion follows the system's wish while its key is absent.
    static constexpr const char* reduced_motion = "reduced_motion";
    static constexpr const char* high_contrast = "high_contrast";

    // Indexed by slot - 1, for code that walks the four walls.
    static constexpr std::array<const char*, 4> walls{wall_1, wall_2, wall_3, wall_4};
    static constexpr std::array<const char*, 4> previous_walls{previous_wall_1, previous_wall_2,
                                                               previous_wall_3, previous_wall_4};
  };

  // Live for the process only: a relaunch starts them over.
  static inline bool did_see_main_menu = false;
  static inline int interstitial_show_count = 0;
  static inline int gameover_count_before_interstial = 0;

  static bool IsMobile();
  static bool IsAndroid();
  static bool IsIos();

  // 1-based; a fresh install is on level 1.
  static int getLevel();
  static void setLevel(int level);
  // The level the screen shows and paints: the saved level, or the finished one a replay plays
  // again (set before the replay's scene loads, cleared when it is left; 0 for none).
  static int getShownLevel();
  static void setReplayedLevel(int level);
  // The level after this one. The largest int stays where it is rather than wrapping to the
  // most negative; below 1 counts on as any other level.
  static int nextLevel(int level);

  // True when a UI raycast at the mouse position hits at least one widget.
  static bool IsPointerOverUIObject();

  // Fades to col, loads the scene and fades back in, at the rate damp (base/VarScene.cpp).
  static void ChangeScene(const std::string& scene, glm::vec4 col, float damp);

  // The level's look: one paint colour per level, one painter kind from the settings.
  // 32-bit, so any stored number is a value (unknown ones fall to the tables' defaults).
  enum WALL_PAINT : int { PINK = 0, BLUE = 1, RED = 2, PURPLE = 3, GREEN = 4, YELLOW = 5 };
  enum CHARACTER_TYPE : int { BUCKED = 0, SPONGE = 1, ROLLER = 2, BALL = 3 };

  // A fresh copy each call: PURPLE, RED, PINK, GREEN, BLUE, YELLOW.
  static std::array<WALL_PAINT, 6> levelColorSequence();
  static WALL_PAINT getEnviromentColor();
  static glm::vec4 getWallColor(WALL_PAINT type);
  static glm::vec4 getPainterColor(WALL_PAINT type);
  static CHARACTER_TYPE getCurrentCharacterType();
  // The skin atlas is a 4 x 4 grid; a paint colour picks one cell.
  static glm::vec2 getAtlasOffset(WALL_PAINT type);
  static constexpr float kAtlasCellScale = 0.25f;
  static const char* getCharacterPath(CHARACTER_TYPE type);

  // Content and remote data must never stop the game: empty text is "no record", anything the
  // mapper rejects becomes a record of defaults, and nothing is reported.
  template <class T>
  static std::optional<T> ParseJson(const std::string& toParse) {
    if (toParse.empty()) return std::nullopt;
    try {
      return engine::json::fromText<T>(toParse);
    } catch (...) {
      return engine::json::fromText<T>("{}");
    }
  }
  template <class T>
  static std::optional<T> ParseJson(const char* toParse) {
    if (toParse == nullptr) return std::nullopt;
    return ParseJson<T>(std::string(toParse));
  }
};
