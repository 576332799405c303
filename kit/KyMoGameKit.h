#pragma once
// The game's tuning table as the remote configuration carries it under "game_settings". Field
// names are the JSON keys; each member starts at its built-in default, so a configuration that
// omits a setting, or no configuration at all, plays with the values below. Game code reads the
// numbers through KyMoCA, which clamps them, never from here directly.
#include <string>

class KyMoGameKit {
 public:
  // The built-in level data, compact JSON; its shape belongs to the level picker.
  static const char* const default_levels_from_launchcer;
  static const char* const default_banned_walls;

  int none = -1;
  int rate_us_after_level = 2;
  float skip_wall_button_appear_delay = 20.0f;
  int roller_type = 1;
  int chance_for_third_wall = 40;
  int chance_for_fourth_wall = 10;
  int sound_enabled = 1;
  std::string levels_from_launchcer = default_levels_from_launchcer;
  std::string banned_walls = default_banned_walls;
  int interstitial_show_min_level = 3;
  float android_rate_popup_close_delay = 2.0f;
  int max_level_height_for_beginners = 9;
  int max_level_height = 12;
  int beginner_level_threshold = 15;

  template <class V>
  void fields(V& v) {
    v("none", none);
    v("rate_us_after_level", rate_us_after_level);
    v("skip_wall_button_appear_delay", skip_wall_button_appear_delay);
    v("roller_type", roller_type);
    v("chance_for_third_wall", chance_for_third_wall);
    v("chance_for_fourth_wall", chance_for_fourth_wall);
    v("sound_enabled", sound_enabled);
    v("levels_from_launchcer", levels_from_launchcer);
    v("banned_walls", banned_walls);
    v("interstitial_show_min_level", interstitial_show_min_level);
    v("android_rate_popup_close_delay", android_rate_popup_close_delay);
    v("max_level_height_for_beginners", max_level_height_for_beginners);
    v("max_level_height", max_level_height);
    v("beginner_level_threshold", beginner_level_threshold);
  }

  bool operator==(const KyMoGameKit&) const = default;
};
