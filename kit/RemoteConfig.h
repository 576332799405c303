#pragma once
// The services kit's configuration record. Its fields are the configuration document's keys,
// spelled and ordered as the document has them.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/KyMoGameKit.h"
#include "kit/SystemLanguage.h"

namespace UlmaroInternal {

struct RemoteConfigAdsPlace {
  std::string place;
  std::string group;
  std::string status;
  std::string type;

  template <class V>
  void fields(V& v) {
    v("place", place);
    v("group", group);
    v("status", status);
    v("type", type);
  }
  bool operator==(const RemoteConfigAdsPlace&) const = default;
};

// Carried by the document; nothing in the game reads it.
struct RemoteConfigRuntime {
  int timestamp = 0;
  int segment = 0;

  template <class V>
  void fields(V& v) {
    v("timestamp", timestamp);
    v("segment", segment);
  }
  bool operator==(const RemoteConfigRuntime&) const = default;
};

// One variant of one message; rows sharing a code are alternatives.
struct RemoteLocalizedMessages {
  std::string code;
  std::string text_en;
  std::string text_ru;
  std::string text_de;
  std::string text_fr;
  std::string text_es;
  std::string text_it;
  std::string text_pt;
  std::string text_ja;
  std::string text_zh;
  std::string text_ko;
  std::string text_ar;

  template <class V>
  void fields(V& v) {
    v("code", code);
    v("text_en", text_en);
    v("text_ru", text_ru);
    v("text_de", text_de);
    v("text_fr", text_fr);
    v("text_es", text_es);
    v("text_it", text_it);
    v("text_pt", text_pt);
    v("text_ja", text_ja);
    v("text_zh", text_zh);
    v("text_ko", text_ko);
    v("text_ar", text_ar);
  }
  bool operator==(const RemoteLocalizedMessages&) const = default;
};

class RemoteConfig {
 public:
  RemoteConfig();

  std::vector<RemoteConfigAdsPlace> ads_places;
  RemoteConfigRuntime runtime;
  // Always present, so a document without settings still yields the built-in defaults.
  KyMoGameKit game_settings;
  std::vector<RemoteLocalizedMessages> game_messages;

  template <class V>
  void fields(V& v) {
    v("ads_places", ads_places);
    v("runtime", runtime);
    v("game_settings", game_settings);
    v("game_messages", game_messages);
  }
  bool operator==(const RemoteConfig&) const = default;

  // Builds the message index from game_messages, one text per row in the device's language.
  // Appends: running it twice doubles every list of variants.
  void init();
  void init(SystemLanguage language);
  // The first place of that exact name (case counts), or none.
  std::optional<RemoteConfigAdsPlace> findAdsPlace(const std::string& place) const;
  bool hasLocalizedMessage(const std::string& code) const;
  // One variant of the message, at random, with "{1}" to "{5}" replaced by the values given
  // (in that order; an absent value leaves its placeholder). An unknown code comes back as is.
  std::string getLocalizedMessage(const std::string& code,
                                  const std::optional<std::string>& val1 = std::nullopt,
                                  const std::optional<std::string>& val2 = std::nullopt,
                                  const std::optional<std::string>& val3 = std::nullopt,
                                  const std::optional<std::string>& val4 = std::nullopt,
                                  const std::optional<std::string>& val5 = std::nullopt) const;
  // The text a row gives for a language: its column when not empty, else the English one.
  static const std::string& chooseText(const RemoteLocalizedMessages& row, SystemLanguage language);
  // Every occurrence of what, left to right; text put in is not searched again.
  static void replaceAll(std::string& text, const std::string& what, const std::string& with);

 private:
  // Message variants by code, built from game_messages after loading. Derived data, so it is
  // left out of fields() and never reaches the text form.
  std::map<std::string, std::vector<std::string>> localizedMessages;
};

}  // namespace UlmaroInternal
