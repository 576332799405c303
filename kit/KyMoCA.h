#pragma once
#include <string>
#include <vector>

class KyMoGameKit;

// The game's only way to read a tuning value. Each accessor serves the setting in force, held
// to a range the game can live with: a bad configuration bends the game, it never breaks it.
class KyMoCA {
 public:
  KyMoCA() = delete;

  static int GetRateUsAfterLevel();              // 0..100
  static float GetSkipWallButtonAppearDelay();   // 0..100 seconds
  static int GetRollerType();                    // 1..4
  static int GetChanceForThirdWall();            // 0..100 percent
  static int GetChanceForFourthWall();           // 0..100 percent
  static int GetSoundEnabled();                  // 0..1
  static int GetInterstitial_show_min_level();   // 1..100
  static float GetAndroidRatePopupCloseDelay();  // 0..10 seconds
  static int GetMaxLevelHeightForBeginners();    // 4..12
  static int GetMaxLevelHeight();                // 4..12
  static int GetBeginnerLevelThreshold();        // 5..50

  // The names of the settings of `settings` that lie outside their ranges (and so would be served
  // clamped), in the order above; empty when every value is in range. NaN counts as outside.
  static std::vector<std::string> SettingsOutOfRange(const KyMoGameKit& settings);
};
