// The configuration loader's cached-versus-embedded rules, putting a configuration in force,
// and the localized messages and ad places of the record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/json/JsonMapper.h"
#include "game/kit/KitFixture.h"
#include "kit/KyKit.h"
#include "kit/KyMoCA.h"
#include "kit/RemoteConfigManager.h"

namespace {
using UlmaroInternal::RemoteConfig;
using UlmaroInternal::RemoteConfigManager;
using UlmaroInternal::RemoteLocalizedMessages;

// Both names are built from the key "testkit" and the version "7" that the tests pass in. The
// cached copy lies directly in the data folder, the embedded one under Config in the content
// folder with a .txt ending.
constexpr const char* kCached = "ulmaro_testkit_7";
constexpr const char* kEmbedded = "Config/ulmaro_testkit_7.txt";

class KitConfigTest : public kittest::KitTest {};

// Runs every mix of cached and embedded text past the loader and checks both the text it returns
// and the log lines it leaves on the way.
TEST_F(KitConfigTest, CachedTextWinsOnlyWhenItStartsAnObject) {
  struct Case {
    const char* name;
    const char* cached;    // null: no cached file
    const char* embedded;  // null: no embedded resource
    const char* text;
    bool cachedLine, embeddedLine;
  };
  // A cached text wins only if its very first character is an opening brace. Otherwise the
  // embedded text is taken, and if there is none the cached text is returned as it is, even when
  // empty. The cached line is logged whenever the cached file exists, so a text that is then
  // passed over leaves both lines.
  const Case cases[] = {
      {"cached object", R"({"c":1})", R"({"e":1})", R"({"c":1})", true, false},
      {"cached with a leading blank", R"(  {"c":1})", R"({"e":1})", R"({"e":1})", true, true},
      {"leading blank, no embedded copy", R"(  {"c":1})", nullptr, R"(  {"c":1})", true, false},
      {"empty cached file", "", R"({"e":1})", R"({"e":1})", true, true},
      {"empty cached file, no embedded copy", "", nullptr, "", true, false},
      {"no cached file", nullptr, R"({"e":1})", R"({"e":1})", false, true},
      {"neither", nullptr, nullptr, "", false, false},
  };
  for (const auto& c : cases) {
    // Both files go before each case, as a null in the table means the file must not exist.
    std::filesystem::remove(dataDir_ / kCached);
    std::filesystem::remove(contentDir_ / kEmbedded);
    // Null and "" differ here: "" writes an empty file, null writes none.
    if (c.cached) writeData(kCached, c.cached);
    if (c.embedded) writeContent(kEmbedded, c.embedded);
    engine::Log::clear();
    EXPECT_EQ(RemoteConfigManager::findText("testkit", "7"), c.text) << c.name;
    EXPECT_EQ(logCount("Success from cached."), c.cachedLine ? 1 : 0) << c.name;
    EXPECT_EQ(logCount("Success from embedded."), c.embeddedLine ? 1 : 0) << c.name;
  }
}

TEST_F(KitConfigTest, KeysThatCouldLeaveTheFolderReadNothing) {
  // This file exists and holds a usable object, so when the key ".." reads nothing it is the name
  // check that stopped it, not a missing file.
  writeData("ulmaro_.._7", R"({"c":1})");
  for (const auto& [key, version] : std::vector<std::pair<std::string, std::string>>{{"..", "7"},
                                                                                     {"../testkit", "7"},
                                                                                     {"testkit", "7/../../x"},
                                                                                     {"", "7"},
                                                                                     {"a b", "7"},
                                                                                     {"testkit", ".."}}) {
    EXPECT_EQ(RemoteConfigManager::findText(key, version), "") << key << " " << version;
    EXPECT_EQ(logCount("Success from cached."), 0);
  }
  // Dots, dashes, underscores and digits are fine inside a name; what fails above is "..", a
  // slash, a blank or an empty part.
  EXPECT_TRUE(RemoteConfigManager::isSafeNamePart("housecoat"));
  EXPECT_TRUE(RemoteConfigManager::isSafeNamePart("1.0.2-beta_3"));
}

TEST_F(KitConfigTest, ACachedConfigurationChangesTheTuningWithoutARebuild) {
  // The embedded copy sets a height of 8 that the cached one leaves out. The test expects 12, the
  // built-in default, because one document is chosen whole and the two are never merged.
  writeContent(kEmbedded, R"({"game_settings": {"roller_type": 2, "max_level_height": 8}})");
  writeData(kCached, R"({"game_settings": {"roller_type": 3},
                         "game_messages": [{"code": "hello", "text_en": "Hi {1}"}]})");
  EXPECT_TRUE(RemoteConfigManager::shouldInitLocal);
  RemoteConfigManager::initLocal("testkit", "7");
  // Loading clears this flag, which was still set before the call.
  EXPECT_FALSE(RemoteConfigManager::shouldInitLocal);
  EXPECT_TRUE(RemoteConfigManager::initialized);
  EXPECT_EQ(KyMoCA::GetRollerType(), 3);
  EXPECT_EQ(KyMoCA::GetMaxLevelHeight(), 12) << "settings the document leaves out keep their defaults";
  EXPECT_EQ(KyMoCA::GetBeginnerLevelThreshold(), 15);
  EXPECT_EQ(KyKit::getLocalizedString("hello", "you"), "Hi you") << "the messages are indexed";
}

TEST_F(KitConfigTest, AConfigurationThatDoesNotParseIsLoggedAndIgnored) {
  // An object that is never closed, an array and a bare number. The last two do not start with a
  // brace, but with no embedded copy the loader still hands them on, so they reach the parser.
  const char* broken[] = {R"({"game_settings": {"roller_type": 3)", R"([{"game_settings": {}}])", "42"};
  for (const char* text : broken) {
    KyKit::resetKit();
    engine::Log::clear();
    writeData(kCached, text);
    RemoteConfigManager::initLocal("testkit", "7");
    // A failed parse still ends the loading, so code that waits for this flag is not held up by a
    // bad document.
    EXPECT_TRUE(RemoteConfigManager::initialized) << text;
    // Nothing is taken over in part: the first text names a roller type of 3 before it breaks off,
    // and that is dropped too.
    EXPECT_EQ(KyKit::gameConfig(), KyMoGameKit{}) << text;
    EXPECT_TRUE(logHasPrefix("RemoteConfigManager: the configuration text is not usable")) << text;
  }
}

// A value of the wrong kind costs only its own field, named in one warning line; a number
// beyond its field's type is clamped like any number out of range, and everything else stands.
TEST_F(KitConfigTest, ABadValueTakesOnlyItsOwnFieldsDefault) {
  struct Case {
    const char* text;
    const char* defaulted;  // the names the warning lists; empty: no such warning
    int roller, maxHeight;
    float skipDelay;
    const char* hello;  // what the message "hello" reads
  };
  // Size and kind are treated apart. 1e39 is too large for a float and 3000000000 for a 32-bit
  // int, yet both are numbers, so they are clamped to 100 and 12 without this warning. 2.0 counts
  // as the whole number 2, while 2.5, a quoted "3", true and null are the wrong kind and give the
  // default. In a list only the bad entry is lost: the 7 is named as game_messages[1] and the
  // message before it still reads "Hi". The last row shows that the names do not follow the
  // document's order.
  const Case cases[] = {
      {R"({"game_settings": {"roller_type": 3, "skip_wall_button_appear_delay": 1e39}})", "", 3, 12, 100.f,
       "hello"},
      {R"({"game_settings": {"roller_type": 3, "skip_wall_button_appear_delay": -1e39}})", "", 3, 12, 0.f,
       "hello"},
      {R"({"game_settings": {"roller_type": 3, "max_level_height": 3000000000}})", "", 3, 12, 20.f, "hello"},
      {R"({"game_settings": {"roller_type": 3, "max_level_height": -3000000000}})", "", 3, 4, 20.f, "hello"},
      {R"({"game_settings": {"roller_type": 3, "max_level_height": 1e300}})", "", 3, 12, 20.f, "hello"},
      {R"({"game_settings": {"roller_type": 2.0, "max_level_height": 8}})", "", 2, 8, 20.f, "hello"},
      {R"({"game_settings": {"roller_type": 2.5, "max_level_height": 8}})", "game_settings.roller_type", 1, 8,
       20.f, "hello"},
      {R"({"game_settings": {"roller_type": "3", "max_level_height": true, "skip_wall_button_appear_delay": 5}})",
       "game_settings.roller_type, game_settings.max_level_height", 1, 12, 5.f, "hello"},
      {R"({"game_settings": {"roller_type": 3, "skip_wall_button_appear_delay": "soon"}})",
       "game_settings.skip_wall_button_appear_delay", 3, 12, 20.f, "hello"},
      {R"({"game_settings": {"levels_from_launchcer": null, "roller_type": 3},
           "game_messages": [{"code": "hello", "text_en": "Hi"}]})",
       "game_settings.levels_from_launchcer", 3, 12, 20.f, "Hi"},
      {R"({"game_settings": {"roller_type": 3},
           "game_messages": [{"code": "hello", "text_en": "Hi", "text_de": null}, 7]})",
       "game_messages[0].text_de, game_messages[1]", 3, 12, 20.f, "Hi"},
      {R"({"game_settings": [], "game_messages": [{"code": "hello", "text_en": "Hi"}]})", "game_settings", 1,
       12, 20.f, "Hi"},
      {R"({"game_settings": {"roller_type": 3}, "game_messages": {"code": "hello"}, "runtime": 5})",
       "runtime, game_messages", 3, 12, 20.f, "hello"},
  };
  // The full start of the warning, cut off below so that what remains is exactly the list of
  // names.
  const std::string prefix = "RemoteConfigManager: values of the wrong kind take their defaults: ";
  for (const auto& c : cases) {
    // Back to the defaults before each text, so a value from the case before cannot pass for one
    // from this document.
    KyKit::resetKit();
    engine::Log::clear();
    writeData(kCached, c.text);
    RemoteConfigManager::initLocal("testkit", "7");
    EXPECT_EQ(KyMoCA::GetRollerType(), c.roller) << c.text;
    EXPECT_EQ(KyMoCA::GetMaxLevelHeight(), c.maxHeight) << c.text;
    EXPECT_FLOAT_EQ(KyMoCA::GetSkipWallButtonAppearDelay(), c.skipDelay) << c.text;
    EXPECT_EQ(KyKit::getLocalizedString("hello"), c.hello) << c.text;
    // A wrong value must not be reported as a document that failed to parse, since the rest of it
    // is still used.
    EXPECT_FALSE(logHasPrefix("RemoteConfigManager: the configuration text is not usable")) << c.text;
    std::vector<std::string> named;
    for (const auto& t : logTexts())
      if (t.rfind(prefix, 0) == 0) named.push_back(t.substr(prefix.size()));
    if (*c.defaulted == 0) {
      EXPECT_TRUE(named.empty()) << c.text;
    } else {
      // Comparing whole lists also demands a single line: two warnings with one name each would
      // fail.
      EXPECT_EQ(named, std::vector<std::string>{c.defaulted}) << c.text;
    }
  }
  // A settings record of the wrong kind leaves the built-in levels in place.
  EXPECT_EQ(KyKit::gameConfig().levels_from_launchcer, KyMoGameKit{}.levels_from_launchcer);
}

// Out-of-range values are served clamped; one line names every one of them, and a document
// in range says nothing.
TEST_F(KitConfigTest, SettingsOutOfRangeAreNamedInOneLine) {
  struct Case {
    const char* text;
    const char* named;  // null: no warning
  };
  // The names come in a fixed order and not the document's: the delay is written last in the first
  // text but named first. The third text sits on the limits, with 4 as the lowest height and 50 as
  // the highest threshold, and must stay silent.
  const Case cases[] = {
      {R"({"game_settings": {"roller_type": 9, "max_level_height": 2, "skip_wall_button_appear_delay": -1.5}})",
       "skip_wall_button_appear_delay, roller_type, max_level_height"},
      {R"({"game_settings": {"beginner_level_threshold": 51}})", "beginner_level_threshold"},
      {R"({"game_settings": {"roller_type": 4, "max_level_height": 4, "beginner_level_threshold": 50}})",
       nullptr},
  };
  for (const auto& c : cases) {
    KyKit::resetKit();
    engine::Log::clear();
    writeData(kCached, c.text);
    RemoteConfigManager::initLocal("testkit", "7");
    std::vector<std::string> warnings;
    // Takes every line above Info, so an unexpected warning of another sort fails the count as
    // well.
    for (const auto& line : engine::Log::peek())
      if (line.level != engine::LogLevel::Info) warnings.push_back(line.text);
    if (!c.named) {
      EXPECT_TRUE(warnings.empty()) << c.text;
      continue;
    }
    ASSERT_EQ(warnings.size(), 1u) << c.text;
    EXPECT_NE(warnings[0].find(std::string(": ") + c.named), std::string::npos) << warnings[0];
    // The names must follow the colon and also end the line, which leaves no room for an extra
    // name on either side.
    EXPECT_EQ(warnings[0].substr(warnings[0].size() - std::string(c.named).size()), c.named) << warnings[0];
  }
  EXPECT_EQ(KyMoCA::GetBeginnerLevelThreshold(), 50) << "the last document is in force";
}

TEST_F(KitConfigTest, NoConfigurationAtAllKeepsTheDefaults) {
  // The test has written neither file, so the loader gets an empty text and must still finish.
  RemoteConfigManager::initLocal("testkit", "7");
  EXPECT_TRUE(RemoteConfigManager::initialized);
  EXPECT_EQ(KyKit::gameConfig(), KyMoGameKit{});
}

TEST_F(KitConfigTest, TheShippedConfigurationCarriesTheBuiltInDefaults) {
  const char* env = std::getenv("HC_CONTENT_DIR");
  // An environment variable that is set and not empty overrides the content folder built into the
  // test.
  const std::filesystem::path content = env && *env ? env : HC_CONTENT_DIR;
  const BuildSettings shipped = [&] {
    std::ifstream in(content / BuildSettings::kFile);
    return engine::json::fromText<BuildSettings>(std::string(std::istreambuf_iterator<char>(in), {}));
  }();
  ASSERT_TRUE(RemoteConfigManager::isSafeNamePart(shipped.appKey));
  ASSERT_TRUE(RemoteConfigManager::isSafeNamePart(shipped.version));
  EXPECT_FALSE(shipped.adsGameId.empty());
  EXPECT_FALSE(shipped.bridgeClass.empty());
  // Finding the text at position 0 means that the address starts with it.
  EXPECT_EQ(shipped.rateUrl.rfind("https://", 0), 0u);
  // Follows the same naming as the loader, so a new version in the build settings needs a
  // configuration file of that name.
  std::ifstream in(content / ("Config/ulmaro_" + shipped.appKey + "_" + shipped.version + ".txt"));
  ASSERT_TRUE(in) << "the embedded configuration is named after the build settings";
  const std::string text(std::istreambuf_iterator<char>(in), {});
  // A shipped text with anything before the brace would lose its place as soon as it was used as a
  // cached copy.
  ASSERT_EQ(text.front(), '{');
  const RemoteConfig config = engine::json::fromText<RemoteConfig>(text);
  EXPECT_EQ(config.game_settings, KyMoGameKit{}) << "the game plays as before";
  // Worked on as a copy because init changes the record, and the loaded one is const.
  RemoteConfig indexed = config;
  indexed.init(SystemLanguage::English);
  for (const char* key : {"gdpr_popup_title", "gdpr_popup_text_top", "gdpr_popup_text_bottom",
                          "gdpr_popup_button_accept", "gdpr_popup_button_ok"})
    EXPECT_TRUE(indexed.hasLocalizedMessage(key)) << key;
}

// Builds one message row; a language that is left out stays an empty column, which the lookup
// treats as not translated.
RemoteLocalizedMessages row(const std::string& code, const std::string& en, const std::string& de = "",
                            const std::string& zh = "") {
  RemoteLocalizedMessages m;
  m.code = code;
  m.text_en = en;
  m.text_de = de;
  m.text_zh = zh;
  return m;
}

TEST_F(KitConfigTest, PlaceholdersAreReplacedInOrder) {
  RemoteConfig config;
  config.game_messages = {row("m", "{1}-{2}-{3}-{4}-{5}-{1}"), row("loop", "<{1}>")};
  config.init(SystemLanguage::English);
  struct Case {
    // A value left out is nullopt, and its placeholder then stays in the text; it is not replaced
    // by nothing.
    std::optional<std::string> v[5];
    const char* code;
    const char* expected;
  };
  // The steps run from {1} to {5}, each over the whole text. With "x{2}" and "y" the first step
  // gives "x{2}-{2}-" and so on, and the second turns that into "xy-y-". Replacing in another
  // order would change the result. A code that is not in the list comes back as it was given, its
  // placeholders untouched.
  const Case cases[] = {
      {{"a", "b", "c", "d", "e"}, "m", "a-b-c-d-e-a"},
      {{"x{2}", "y"}, "m", "xy-y-{3}-{4}-{5}-xy"},  // a value inserted for {1} is seen by the {2} step
      {{std::nullopt, "b"}, "m", "{1}-b-{3}-{4}-{5}-{1}"},
      {{"{1}"}, "loop", "<{1}>"},  // put-in text is not searched again
      {{"a", "b", "c", "d", "e"}, "unknown {1}", "unknown {1}"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(config.getLocalizedMessage(c.code, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4]), c.expected)
        << c.expected;
}

TEST_F(KitConfigTest, ACodeOfSeveralRowsGivesOneOfItsVariants) {
  RemoteConfig config;
  config.game_messages = {row("hi", "one"), row("other", "x"), row("hi", "two"), row("hi", "three")};
  config.init(SystemLanguage::English);
  std::set<std::string> seen;
  // With three variants, 200 draws make it practically certain that each turns up, provided they
  // are about equally likely.
  for (int i = 0; i < 200; ++i) seen.insert(config.getLocalizedMessage("hi"));
  EXPECT_EQ(seen, (std::set<std::string>{"one", "two", "three"}));
  EXPECT_TRUE(config.hasLocalizedMessage("other"));
  // "x" is the text of a message and not a code, so it must not be found.
  EXPECT_FALSE(config.hasLocalizedMessage("x"));
}

TEST_F(KitConfigTest, TheDeviceLanguagePicksTheColumn) {
  // An empty column falls back to English, as French shows, and Dutch gets English too. Both kinds
  // of Chinese share one column.
  const std::pair<SystemLanguage, const char*> cases[] = {
      {SystemLanguage::German, "Hallo"},   {SystemLanguage::ChineseTraditional, "ni hao"},
      {SystemLanguage::Chinese, "ni hao"}, {SystemLanguage::French, "Hello"},  // empty column
      {SystemLanguage::Dutch, "Hello"},    {SystemLanguage::English, "Hello"}};
  for (auto [language, expected] : cases) {
    RemoteConfig config;
    config.game_messages = {row("greet", "Hello", "Hallo", "ni hao")};
    config.init(language);
    EXPECT_EQ(config.getLocalizedMessage("greet"), expected) << systemLanguageName(language);
  }
  // Without a language given, the device's is used.
  device().language = SystemLanguage::German;
  RemoteConfig config;
  config.game_messages = {row("greet", "Hello", "Hallo")};
  config.init();
  EXPECT_EQ(config.getLocalizedMessage("greet"), "Hallo");
}

TEST_F(KitConfigTest, FindAdsPlaceMatchesExactlyAndTakesTheFirst) {
  RemoteConfig config;
  // A record without any places gives an empty result, which is why callers have to test it before
  // reading a group.
  EXPECT_FALSE(config.findAdsPlace("video"));
  config.ads_places = {
      {"video", "first", "on", "i"}, {"rewardedVideo", "r", "on", "r"}, {"video", "second", "off", "i"}};
  ASSERT_TRUE(config.findAdsPlace("video"));
  // Two places share this name and the first in the list is returned, although the second differs
  // in its other fields.
  EXPECT_EQ(config.findAdsPlace("video")->group, "first");
  EXPECT_EQ(config.findAdsPlace("rewardedVideo")->group, "r");
  // Upper and lower case count, and an empty name matches nothing.
  EXPECT_FALSE(config.findAdsPlace("Video"));
  EXPECT_FALSE(config.findAdsPlace("rewardedvideo"));
  EXPECT_FALSE(config.findAdsPlace(""));
}

}  // namespace
