// Any bytes as the cached configuration text. The loader puts a record in force whatever the
// text, every tuning value comes out inside its range, and messages are looked up safely.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "fuzz/FuzzSupport.h"
#include "game/KyGameManager.h"
#include "kit/KyKit.h"
#include "kit/KyMoCA.h"
#include "kit/RemoteConfigManager.h"

namespace {
// One engine serves every input of the process, which spares building the game each time. In
// return each run has to clear what the last one left: files, preferences, configuration and the
// picker object.
engine::Engine& engineOnScratch() {
  static const auto dir = fuzzsupport::scratchDir("config");
  static auto engine = fuzzsupport::gameEngine(dir, fuzzsupport::contentDir());
  return *engine;
}

template <class T>
void inRange(T v, T lo, T hi, const char* what) {
  // Both ends are allowed. The test is written as a negation so that NaN fails too, since each
  // comparison with NaN is false.
  if (!(v >= lo && v <= hi)) fuzzsupport::broken(what);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using UlmaroInternal::RemoteConfigManager;
  const std::string bytes = fuzzsupport::bytesOf(data, size);
  auto& engine = engineOnScratch();
  fuzzsupport::quietLog();
  fuzzsupport::wipe(engine.dataDir());
  // The bytes must be in the file before initLocal looks for them, and the two resets come in
  // between so that no record from an earlier input is still in force.
  fuzzsupport::writeFile(engine.dataDir() / "ulmaro_housecoat_1.0", bytes);
  KyKit::resetRemoteConfig();
  RemoteConfigManager::reset();
  RemoteConfigManager::initLocal("housecoat", "1.0");
  if (!RemoteConfigManager::initialized) fuzzsupport::broken("the loader always finishes");

  inRange(KyMoCA::GetRateUsAfterLevel(), 0, 100, "rate_us_after_level");
  inRange(KyMoCA::GetSkipWallButtonAppearDelay(), 0.f, 100.f, "skip_wall_button_appear_delay");
  inRange(KyMoCA::GetRollerType(), 1, 4, "roller_type");
  inRange(KyMoCA::GetChanceForThirdWall(), 0, 100, "chance_for_third_wall");
  inRange(KyMoCA::GetChanceForFourthWall(), 0, 100, "chance_for_fourth_wall");
  inRange(KyMoCA::GetSoundEnabled(), 0, 1, "sound_enabled");
  inRange(KyMoCA::GetInterstitial_show_min_level(), 1, 100, "interstitial_show_min_level");
  inRange(KyMoCA::GetAndroidRatePopupCloseDelay(), 0.f, 10.f, "android_rate_popup_close_delay");
  inRange(KyMoCA::GetMaxLevelHeightForBeginners(), 4, 12, "max_level_height_for_beginners");
  inRange(KyMoCA::GetMaxLevelHeight(), 4, 12, "max_level_height");
  inRange(KyMoCA::GetBeginnerLevelThreshold(), 5, 50, "beginner_level_threshold");

  const auto& config = KyKit::remoteConfig();
  // Each code in the record must be found again by lookup. The formatted result is dropped: the
  // call is there to run the formatter with a placeholder as an argument, an absent argument and
  // raw input bytes.
  for (const auto& row : config.game_messages) {
    if (!KyKit::hasLocalizedMessage(row.code)) fuzzsupport::broken("a message of the text is not indexed");
    (void)KyKit::getLocalizedString(row.code, row.text_en, std::string("{2}"), std::nullopt,
                                    bytes.substr(0, 8));
  }
  for (const auto& place : config.ads_places) (void)config.findAdsPlace(place.place);

  // The level list and banned list the text carries, through the level picker.
  engine.random().setSeed(3);
  engine.prefs().deleteAll();  // no house saved by an earlier input
  auto& holder = engine.world().createObject("Picker");
  auto& picker = holder.addComponent<KyGameManager>();
  // The input's length picks a level from 1 to 40: 0 bytes give 1, 39 give 40, and 40 give 1
  // again.
  picker.level = 1 + static_cast<int>(size % 40);
  const auto walls = picker.getHouseWalls();
  if (walls.size() != 4) fuzzsupport::broken("a house has four walls");
  // Being a well-formed path is not enough; the wall must also load from the content.
  for (const auto& path : walls)
    if (!engine::Resources::isSafePath(path) || !engine.resources().tryLoad(path))
      fuzzsupport::broken("the picker gave a wall that cannot be built");
  // The engine lives on, so the picker is destroyed and the frame's end run by hand, without a
  // full frame that would start the component.
  engine.world().destroy(holder);
  engine.world().endFrame();
  KyKit::resetRemoteConfig();
  return 0;
}
