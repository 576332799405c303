/*
 * Checks how RemoteConfig passes through the JSON mapper in both directions: the text written from
 * defaults, the key order inside list rows, a full document read into a record, and sparse
 * documents. Key lists are compared on an ordered parse, so a moved field fails just as a missing
 * one does. Reading is judged against records built by hand from defaults plus the fields present
 * in the text, which also shows that absent keys leave their defaults alone. The tests share only
 * constants, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/json/JsonMapper.h"
#include "kit/KyMoGameKit.h"
#include "kit/RemoteConfig.h"

namespace {
using UlmaroInternal::RemoteConfig;
using UlmaroInternal::RemoteConfigAdsPlace;
using UlmaroInternal::RemoteLocalizedMessages;
using Keys = std::vector<std::string>;

// Keys exactly as they appear in the text, so order is checked too.
Keys keysOf(const nlohmann::ordered_json& object) {
  // This depends on ordered_json keeping insertion order. Plain nlohmann::json sorts its keys, so
  // a change in field order would go unnoticed.
  Keys keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// The spellings are part of the format. A key such as levels_from_launchcer must match letter for
// letter, because unknown keys are ignored and the setting would silently stay at its default.
const Keys kSettingsKeys = {"none",
                            "rate_us_after_level",
                            "skip_wall_button_appear_delay",
                            "roller_type",
                            "chance_for_third_wall",
                            "chance_for_fourth_wall",
                            "sound_enabled",
                            "levels_from_launchcer",
                            "banned_walls",
                            "interstitial_show_min_level",
                            "android_rate_popup_close_delay",
                            "max_level_height_for_beginners",
                            "max_level_height",
                            "beginner_level_threshold"};

// A row writes all twelve keys even when a language has no text: the row test below fills only
// code and text_en and still expects this whole list.
const Keys kMessageKeys = {"code",    "text_en", "text_ru", "text_de", "text_fr", "text_es",
                           "text_it", "text_pt", "text_ja", "text_zh", "text_ko", "text_ar"};

TEST(RemoteConfigTest, DefaultTextFormFollowsFieldOrder) {
  const std::string text = engine::json::toText(RemoteConfig{});
  // Searching the raw text instead of the parsed document catches the name at any depth.
  EXPECT_EQ(text.find("localizedMessages"), std::string::npos);
  // The search also covers string values, so a default text containing a space would fail here
  // even if the layout stayed compact.
  EXPECT_EQ(text.find(' '), std::string::npos) << "compact text expected: " << text;

  const auto doc = nlohmann::ordered_json::parse(text);
  EXPECT_EQ(keysOf(doc), (Keys{"ads_places", "runtime", "game_settings", "game_messages"}));
  EXPECT_TRUE(doc["ads_places"].is_array() && doc["ads_places"].empty());
  EXPECT_TRUE(doc["game_messages"].is_array() && doc["game_messages"].empty());
  EXPECT_EQ(doc["runtime"], nlohmann::ordered_json::parse(R"({"timestamp":0,"segment":0})"));

  const auto& settings = doc["game_settings"];
  EXPECT_EQ(keysOf(settings), kSettingsKeys);
  // Holds twelve of the fourteen settings. The other two, levels_from_launchcer and banned_walls,
  // are strings and are compared separately below.
  const nlohmann::ordered_json numbers = {
      {"none", -1},
      {"rate_us_after_level", 2},
      {"skip_wall_button_appear_delay", 20.0},
      {"roller_type", 1},
      {"chance_for_third_wall", 40},
      {"chance_for_fourth_wall", 10},
      {"sound_enabled", 1},
      {"interstitial_show_min_level", 3},
      {"android_rate_popup_close_delay", 2.0},
      {"max_level_height_for_beginners", 9},
      {"max_level_height", 12},
      {"beginner_level_threshold", 15},
  };
  for (auto it = numbers.begin(); it != numbers.end(); ++it) {
    SCOPED_TRACE(it.key());
    // Reading both sides as double lets one loop cover whole and fractional settings. It cannot
    // tell -1 from -1.0, which is why none gets its own integer check afterwards.
    EXPECT_DOUBLE_EQ(settings[it.key()].get<double>(), it.value().get<double>());
  }
  EXPECT_TRUE(settings["none"].is_number_integer());
  // These settings carry JSON inside a JSON string. Parsing the outer document removes one level
  // of escaping, so the expected value is the plain inner text, still unparsed.
  EXPECT_EQ(
      settings["levels_from_launchcer"].get<std::string>(),
      R"({"houses":[{"level":1,"walls":["Walls/4x4/1","Walls/4x5/12","Walls/4x4/filled/1","Walls/4x5/filled/2"]}]})");
  EXPECT_EQ(settings["banned_walls"].get<std::string>(), R"({"banned_walls":[]})");
}

TEST(RemoteConfigTest, RowsFollowFieldOrder) {
  RemoteConfig config;
  // The values are given by position, so this line depends on the declaration order place, group,
  // status, type. Checking the first and last by key would reveal a swap.
  config.ads_places.push_back(RemoteConfigAdsPlace{"rewardedVideo", "rewarded", "on", "video"});
  RemoteLocalizedMessages row;
  row.code = "rate_title";
  row.text_en = "Rate us";
  config.game_messages.push_back(row);
  const auto doc = nlohmann::ordered_json::parse(engine::json::toText(config));
  EXPECT_EQ(keysOf(doc["ads_places"][0]), (Keys{"place", "group", "status", "type"}));
  EXPECT_EQ(doc["ads_places"][0]["place"], "rewardedVideo");
  EXPECT_EQ(doc["ads_places"][0]["type"], "video");
  EXPECT_EQ(keysOf(doc["game_messages"][0]), kMessageKeys);
  EXPECT_EQ(doc["game_messages"][0]["text_en"], "Rate us");
}

TEST(RemoteConfigTest, DocumentMapsToRecordIgnoringUnknownKeys) {
  // Unknown keys are planted at several depths: version at the root, weight in a row, zone in
  // runtime and brand_new_setting among the settings. Each has to be skipped without disturbing
  // its neighbours.
  const std::string document = R"({
    "version": 7,
    "ads_places": [
      {"place": "rewardedVideo", "group": "rewarded", "status": "on", "type": "video", "weight": 3},
      {"place": "video", "status": "off"}
    ],
    "runtime": {"timestamp": 1554000000, "segment": 2, "zone": "eu"},
    "game_settings": {
      "rate_us_after_level": 5,
      "skip_wall_button_appear_delay": 12.5,
      "roller_type": 9,
      "levels_from_launchcer": "{\"houses\":[]}",
      "beginner_level_threshold": 20,
      "brand_new_setting": [1, 2, 3]
    },
    "game_messages": [
      {"code": "rate_title", "text_en": "Rate us", "text_ru": "Оцените", "text_ar": "قيمنا"},
      {"code": "rate_title", "text_en": "Like it?", "text_ja": "気に入った？"}
    ],
    "localizedMessages": {"rate_title": ["ignored"]}
  })";
  const RemoteConfig config = engine::json::fromText<RemoteConfig>(document);

  ASSERT_EQ(config.ads_places.size(), 2u);
  EXPECT_EQ(config.ads_places[0], (RemoteConfigAdsPlace{"rewardedVideo", "rewarded", "on", "video"}));
  // The second row has no group or type, and both come back as empty strings instead of taking
  // over the values of the row before.
  EXPECT_EQ(config.ads_places[1], (RemoteConfigAdsPlace{"video", "", "off", ""}));
  EXPECT_EQ(config.runtime.timestamp, 1554000000);
  EXPECT_EQ(config.runtime.segment, 2);

  // Only the five settings named in the document are changed here, so the equality below also
  // proves that all the others kept their defaults.
  KyMoGameKit settings;
  settings.rate_us_after_level = 5;
  settings.skip_wall_button_appear_delay = 12.5f;
  settings.roller_type = 9;  // held as loaded; the accessor clamps it
  settings.levels_from_launchcer = R"({"houses":[]})";
  settings.beginner_level_threshold = 20;
  EXPECT_EQ(config.game_settings, settings);

  // Both rows use the code rate_title. They must stay separate and in document order; merging them
  // by code would leave one row.
  ASSERT_EQ(config.game_messages.size(), 2u);
  RemoteLocalizedMessages first;
  first.code = "rate_title";
  first.text_en = "Rate us";
  first.text_ru = "Оцените";
  first.text_ar = "قيمنا";
  RemoteLocalizedMessages second;
  second.code = "rate_title";
  second.text_en = "Like it?";
  second.text_ja = "気に入った？";
  EXPECT_EQ(config.game_messages[0], first);
  EXPECT_EQ(config.game_messages[1], second);

  // Writing and reading back loses nothing.
  EXPECT_EQ(engine::json::fromText<RemoteConfig>(engine::json::toText(config)), config);
}

TEST(RemoteConfigTest, DocumentWithoutSettingsKeepsDefaults) {
  // Covers an empty settings object together with missing runtime and game_messages keys; the line
  // after next drops every key.
  const auto config = engine::json::fromText<RemoteConfig>(R"({"ads_places":[],"game_settings":{}})");
  EXPECT_EQ(config, RemoteConfig{});
  EXPECT_EQ(engine::json::fromText<RemoteConfig>("{}"), RemoteConfig{});
}

}  // namespace
