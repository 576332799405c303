#include "kit/KyMoCA.h"

#include <algorithm>

#include "kit/KyKit.h"

namespace {
const KyMoGameKit& settings() { return KyKit::gameConfig(); }
}  // namespace

int KyMoCA::GetRateUsAfterLevel() { return std::clamp(settings().rate_us_after_level, 0, 100); }

float KyMoCA::GetSkipWallButtonAppearDelay() {
  return std::clamp(settings().skip_wall_button_appear_delay, 0.0f, 100.0f);
}

int KyMoCA::GetRollerType() { return std::clamp(settings().roller_type, 1, 4); }

int KyMoCA::GetChanceForThirdWall() { return std::clamp(settings().chance_for_third_wall, 0, 100); }

int KyMoCA::GetChanceForFourthWall() { return std::clamp(settings().chance_for_fourth_wall, 0, 100); }

int KyMoCA::GetSoundEnabled() { return std::clamp(settings().sound_enabled, 0, 1); }

int KyMoCA::GetInterstitial_show_min_level() {
  return std::clamp(settings().interstitial_show_min_level, 1, 100);
}

float KyMoCA::GetAndroidRatePopupCloseDelay() {
  return std::clamp(settings().android_rate_popup_close_delay, 0.0f, 10.0f);
}

int KyMoCA::GetMaxLevelHeightForBeginners() {
  return std::clamp(settings().max_level_height_for_beginners, 4, 12);
}

int KyMoCA::GetMaxLevelHeight() { return std::clamp(settings().max_level_height, 4, 12); }

int KyMoCA::GetBeginnerLevelThreshold() { return std::clamp(settings().beginner_level_threshold, 5, 50); }
