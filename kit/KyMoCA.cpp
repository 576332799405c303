/*
 * Serves the game's tuning values held to fixed ranges, and names the values of a record that
 * break them. One table of Range constants feeds both jobs, so the accessors and the check cannot
 * disagree on a bound. Accessors read the record in force at each call and cache nothing, so a
 * newly set configuration shows at the next read. SettingsOutOfRange looks only at the record it
 * is given, which need not be in force.
 */
#include "kit/KyMoCA.h"

#include <algorithm>

#include "kit/KyKit.h"

namespace {
const KyMoGameKit& settings() { return KyKit::gameConfig(); }

// Ties a setting's reported name to its field through a member pointer, so one type covers int and
// float settings. Both bounds are inclusive, and lo must not exceed hi, which std::clamp requires.
template <class X>
struct Range {
  const char* name;
  X KyMoGameKit::*field;
  X lo, hi;
  X served(const KyMoGameKit& s) const { return std::clamp(s.*field, lo, hi); }
  // Asks whether the value is inside rather than whether it is outside: NaN fails both comparisons
  // and so is reported, while a test for below lo or above hi would let it through.
  bool holds(const KyMoGameKit& s) const { return s.*field >= lo && s.*field <= hi; }
};

// Every tuning value's range, in one place for the accessors and for the check of a new
// configuration.
constexpr Range<int> kRateUsAfterLevel{"rate_us_after_level", &KyMoGameKit::rate_us_after_level, 0, 100};
constexpr Range<float> kSkipWallButtonAppearDelay{"skip_wall_button_appear_delay",
                                                  &KyMoGameKit::skip_wall_button_appear_delay, 0.0f, 100.0f};
constexpr Range<int> kRollerType{"roller_type", &KyMoGameKit::roller_type, 1, 4};
// A configured 130 is served as 100 and -5 as 0.
constexpr Range<int> kChanceForThirdWall{"chance_for_third_wall", &KyMoGameKit::chance_for_third_wall, 0,
                                         100};
constexpr Range<int> kChanceForFourthWall{"chance_for_fourth_wall", &KyMoGameKit::chance_for_fourth_wall, 0,
                                          100};
// Acts as a switch: 2 is served as 1 and -1 as 0.
constexpr Range<int> kSoundEnabled{"sound_enabled", &KyMoGameKit::sound_enabled, 0, 1};
constexpr Range<int> kInterstitialShowMinLevel{"interstitial_show_min_level",
                                               &KyMoGameKit::interstitial_show_min_level, 1, 100};
constexpr Range<float> kAndroidRatePopupCloseDelay{"android_rate_popup_close_delay",
                                                   &KyMoGameKit::android_rate_popup_close_delay, 0.0f, 10.0f};
constexpr Range<int> kMaxLevelHeightForBeginners{"max_level_height_for_beginners",
                                                 &KyMoGameKit::max_level_height_for_beginners, 4, 12};
// The built-in default of 12 is already the top of the range, so a configuration can only lower
// it; 15 is still served as 12.
constexpr Range<int> kMaxLevelHeight{"max_level_height", &KyMoGameKit::max_level_height, 4, 12};
constexpr Range<int> kBeginnerLevelThreshold{"beginner_level_threshold",
                                             &KyMoGameKit::beginner_level_threshold, 5, 50};
}  // namespace

int KyMoCA::GetRateUsAfterLevel() { return kRateUsAfterLevel.served(settings()); }

float KyMoCA::GetSkipWallButtonAppearDelay() { return kSkipWallButtonAppearDelay.served(settings()); }

int KyMoCA::GetRollerType() { return kRollerType.served(settings()); }

int KyMoCA::GetChanceForThirdWall() { return kChanceForThirdWall.served(settings()); }

int KyMoCA::GetChanceForFourthWall() { return kChanceForFourthWall.served(settings()); }

int KyMoCA::GetSoundEnabled() { return kSoundEnabled.served(settings()); }

int KyMoCA::GetInterstitial_show_min_level() { return kInterstitialShowMinLevel.served(settings()); }

float KyMoCA::GetAndroidRatePopupCloseDelay() { return kAndroidRatePopupCloseDelay.served(settings()); }

int KyMoCA::GetMaxLevelHeightForBeginners() { return kMaxLevelHeightForBeginners.served(settings()); }

int KyMoCA::GetMaxLevelHeight() { return kMaxLevelHeight.served(settings()); }

int KyMoCA::GetBeginnerLevelThreshold() { return kBeginnerLevelThreshold.served(settings()); }

std::vector<std::string> KyMoCA::SettingsOutOfRange(const KyMoGameKit& s) {
  std::vector<std::string> out;
  // Generic because the table mixes Range<int> and Range<float>, which are different types and
  // cannot share one plain array.
  auto check = [&](const auto& range) {
    if (!range.holds(s)) out.emplace_back(range.name);
  };
  // The order of these calls is the order of the returned names. A new range needs its own line
  // here, or its accessor would clamp without the check reporting it. For example,
  // rate_us_after_level 150 with roller_type 0 yields those two names, in that order.
  check(kRateUsAfterLevel);
  check(kSkipWallButtonAppearDelay);
  check(kRollerType);
  check(kChanceForThirdWall);
  check(kChanceForFourthWall);
  check(kSoundEnabled);
  check(kInterstitialShowMinLevel);
  check(kAndroidRatePopupCloseDelay);
  check(kMaxLevelHeightForBeginners);
  check(kMaxLevelHeight);
  check(kBeginnerLevelThreshold);
  return out;
}
