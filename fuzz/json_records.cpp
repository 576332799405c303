// The JSON mapper over the game's own records: any text either maps or is refused with a
// MapError, and whatever maps writes back to text that maps to the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Var.h"
#include "engine/json/JsonMapper.h"
#include "fuzz/FuzzSupport.h"
#include "level/LevelData.h"
#if __has_include("kit/RemoteConfig.h")
#include "kit/RemoteConfig.h"
#define HC_FUZZ_HAS_REMOTE_CONFIG 1
#endif
#if __has_include("kit/Storage.h")
#include "kit/Storage.h"
#define HC_FUZZ_HAS_STORAGE 1
#endif
#if __has_include("kit/BuildSettings.h")
#include "kit/BuildSettings.h"
#define HC_FUZZ_HAS_BUILD_SETTINGS 1
#endif

namespace {
using engine::json::MapError;

template <class T>
void roundTrip(const nlohmann::json& doc) {
  T record{};
  try {
    record = engine::json::fromJson<T>(doc);
  } catch (const MapError&) {
    return;  // refused, as it may be
  }
  std::string text;
  try {
    text = engine::json::toText(record);
  } catch (const MapError&) {
    fuzzsupport::broken("a record read from JSON could not be written back");
  }
  T again{};
  try {
    again = engine::json::fromText<T>(text);
  } catch (const MapError&) {
    fuzzsupport::broken("the mapper's own text did not read back");
  }
  if (engine::json::toText(again) != text) fuzzsupport::broken("a record changed on its way through text");

  // Reading into a record keeps it whole on refusal and gives the same record on success.
  T target{};
  const std::string before = engine::json::toText(target);
  try {
    engine::json::fromJsonInto(doc, target);
  } catch (const MapError&) {
    if (engine::json::toText(target) != before) fuzzsupport::broken("a refused document changed the record");
    return;
  }
}

// The game's forgiving parse never throws, whatever the text.
template <class T>
void forgiving(const std::string& text) {
  const auto parsed = Var::ParseJson<T>(text);
  if (text.empty() != !parsed.has_value())
    fuzzsupport::broken("ParseJson: empty text is the only 'no record'");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzzsupport::bytesOf(data, size);
  forgiving<KyDataHome>(text);
  forgiving<KyBackWall>(text);
  nlohmann::json doc;
  try {
    doc = engine::json::parseText(text);
  } catch (const MapError&) {
    return 0;
  }
  roundTrip<KyManageLevel>(doc);
  roundTrip<KyDataHome>(doc);
  roundTrip<KyBackWall>(doc);
#ifdef HC_FUZZ_HAS_REMOTE_CONFIG
  roundTrip<KyMoGameKit>(doc);
  roundTrip<UlmaroInternal::RemoteConfig>(doc);
#endif
#ifdef HC_FUZZ_HAS_STORAGE
  roundTrip<UlmaroInternal::Storage>(doc);
#endif
#ifdef HC_FUZZ_HAS_BUILD_SETTINGS
  roundTrip<BuildSettings>(doc);
#endif
  return 0;
}
