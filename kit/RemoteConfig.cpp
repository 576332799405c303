/*
 * Turns the configuration's message rows into an index by code and answers lookups from it. init
 * has to run once after game_messages is filled; until then each code counts as unknown. It keeps
 * one text per row through chooseText, so the language is fixed at that point and not at lookup.
 * getLocalizedMessage then picks a variant and fills in its placeholders.
 */
#include "kit/RemoteConfig.h"

#include "engine/runtime/Engine.h"
#include "kit/Services.h"

namespace UlmaroInternal {

RemoteConfig::RemoteConfig() = default;

// The result refers into row, so row must outlive it.
const std::string& RemoteConfig::chooseText(const RemoteLocalizedMessages& row, SystemLanguage language) {
  const std::string* column = nullptr;
  switch (language) {
    case SystemLanguage::Russian:
      column = &row.text_ru;
      break;
    case SystemLanguage::German:
      column = &row.text_de;
      break;
    case SystemLanguage::French:
      column = &row.text_fr;
      break;
    case SystemLanguage::Spanish:
      column = &row.text_es;
      break;
    case SystemLanguage::Italian:
      column = &row.text_it;
      break;
    case SystemLanguage::Portuguese:
      column = &row.text_pt;
      break;
    case SystemLanguage::Japanese:
      column = &row.text_ja;
      break;
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional:
      column = &row.text_zh;
      break;
    case SystemLanguage::Korean:
      column = &row.text_ko;
      break;
    case SystemLanguage::Arabic:
      column = &row.text_ar;
      break;
    default:
      break;
  }
  // Languages without a column, English among them, arrive here with null and get text_en; so does
  // German when text_de is empty.
  return column && !column->empty() ? *column : row.text_en;
}

void RemoteConfig::init() {
  auto* engine = engine::Engine::currentOrNull();
  init(engine ? KitServices::of(*engine).device().systemLanguage() : SystemLanguage::English);
}

void RemoteConfig::init(SystemLanguage language) {
  // Two rows with the same code become two variants under one key.
  for (const auto& row : game_messages) localizedMessages[row.code].push_back(chooseText(row, language));
}

std::optional<RemoteConfigAdsPlace> RemoteConfig::findAdsPlace(const std::string& place) const {
  for (const auto& p : ads_places)
    if (p.place == place) return p;
  return std::nullopt;
}

bool RemoteConfig::hasLocalizedMessage(const std::string& code) const {
  return localizedMessages.contains(code);
}

void RemoteConfig::replaceAll(std::string& text, const std::string& what, const std::string& with) {
  // An empty search text matches at every position, so the loop below would never end.
  if (what.empty()) return;
  // Resuming after the inserted text lets a value contain its own placeholder without looping. In
  // "{1}-{1}" with "ab", the second search starts at 2 and finds the match at 3.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

std::string RemoteConfig::getLocalizedMessage(const std::string& code, const std::optional<std::string>& val1,
                                              const std::optional<std::string>& val2,
                                              const std::optional<std::string>& val3,
                                              const std::optional<std::string>& val4,
                                              const std::optional<std::string>& val5) const {
  const auto it = localizedMessages.find(code);
  if (it == localizedMessages.end() || it->second.empty()) return code;
  const auto& variants = it->second;
  std::size_t pick = 0;
  // A single variant draws no random number; without an engine the first variant is used.
  if (variants.size() > 1)
    if (auto* engine = engine::Engine::currentOrNull())
      pick = static_cast<std::size_t>(engine->random().range(0, static_cast<int>(variants.size())));
  std::string text = variants[pick];
  const std::optional<std::string>* values[] = {&val1, &val2, &val3, &val4, &val5};
  // Passes run from "{1}" to "{5}" on the same text, so a first value of "{2}" is itself replaced
  // when a second value is given.
  for (int i = 0; i < 5; ++i)
    if (*values[i]) replaceAll(text, "{" + std::to_string(i + 1) + "}", **values[i]);
  return text;
}

}  // namespace UlmaroInternal
