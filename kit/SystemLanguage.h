#pragma once
// The device's system language, as the platform names it. Only the languages the kit tells
// apart are listed; everything else is Unknown (and served like English).
#include <string>

enum class SystemLanguage : int {
  Unknown = 0,
  English,
  Arabic,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Dutch,
  French,
  German,
  Italian,
  Japanese,
  Korean,
  Portuguese,
  Russian,
  Spanish,
};

const char* systemLanguageName(SystemLanguage language);
// By name ("ChineseTraditional", any case) or by locale code ("zh_TW.UTF-8", "de", "pt-BR").
SystemLanguage parseSystemLanguage(const std::string& text);
