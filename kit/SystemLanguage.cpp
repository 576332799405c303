/*
 * Converts between the language enum and text. One name table serves both directions, so a name
 * from systemLanguageName parses back to the same value. Parsing tries that table first, ignoring
 * case, and then reads the text as a locale code; text that matches neither gives Unknown.
 */
#include "kit/SystemLanguage.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {
constexpr std::pair<SystemLanguage, const char*> kNames[] = {
    {SystemLanguage::Unknown, "Unknown"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::Spanish, "Spanish"},
};

std::string lower(std::string s) {
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char can hold for non-ASCII bytes.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

const char* systemLanguageName(SystemLanguage language) {
  for (const auto& [value, name] : kNames)
    if (value == language) return name;
  return "Unknown";
}

SystemLanguage parseSystemLanguage(const std::string& text) {
  const std::string t = lower(text);
  for (const auto& [value, name] : kNames)
    if (t == lower(name)) return value;
  // A locale: language code, then an optional region, then an optional encoding.
  const std::string code = t.substr(0, t.find_first_of("_-.@"));
  // The size check keeps substr from starting past the end, which would throw. "zh_tw.utf-8"
  // splits into "zh" and "tw.utf-8"; a bare "de" leaves rest empty.
  const std::string rest = t.size() > code.size() ? t.substr(code.size() + 1) : "";
  static const std::pair<const char*, SystemLanguage> codes[] = {
      {"en", SystemLanguage::English},  {"ar", SystemLanguage::Arabic},  {"nl", SystemLanguage::Dutch},
      {"fr", SystemLanguage::French},   {"de", SystemLanguage::German},  {"it", SystemLanguage::Italian},
      {"ja", SystemLanguage::Japanese}, {"ko", SystemLanguage::Korean},  {"pt", SystemLanguage::Portuguese},
      {"ru", SystemLanguage::Russian},  {"es", SystemLanguage::Spanish},
  };
  // The first piece after the code decides, whether region or script: "zh_hant_hk" leaves
  // "hant_hk", and "hant" gives traditional. Any other region, or none, gives plain Chinese.
  if (code == "zh") {
    const std::string region = rest.substr(0, rest.find_first_of("_-.@"));
    if (region == "tw" || region == "hk" || region == "mo" || region == "hant")
      return SystemLanguage::ChineseTraditional;
    if (region == "cn" || region == "sg" || region == "hans") return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
  }
  for (const auto& [c, value] : codes)
    if (code == c) return value;
  return SystemLanguage::Unknown;
}
