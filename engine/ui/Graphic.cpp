#include "engine/ui/Graphic.h"

#include <cctype>
#include <utility>

namespace engine {
namespace {
std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

constexpr std::pair<FillMethod, const char*> kFillNames[] = {
    {FillMethod::None, "None"},           {FillMethod::Horizontal, "Horizontal"},
    {FillMethod::Vertical, "Vertical"},   {FillMethod::Radial90, "Radial90"},
    {FillMethod::Radial180, "Radial180"}, {FillMethod::Radial360, "Radial360"}};

constexpr std::pair<TextAlignment, const char*> kAlignNames[] = {
    {TextAlignment::UpperLeft, "UpperLeft"},       {TextAlignment::UpperCenter, "UpperCenter"},
    {TextAlignment::UpperRight, "UpperRight"},     {TextAlignment::MiddleLeft, "MiddleLeft"},
    {TextAlignment::MiddleCenter, "MiddleCenter"}, {TextAlignment::MiddleRight, "MiddleRight"},
    {TextAlignment::LowerLeft, "LowerLeft"},       {TextAlignment::LowerCenter, "LowerCenter"},
    {TextAlignment::LowerRight, "LowerRight"}};
}  // namespace

const char* fillMethodName(FillMethod m) {
  for (auto& [value, name] : kFillNames)
    if (value == m) return name;
  return "None";
}

std::optional<FillMethod> parseFillMethod(const std::string& text) {
  const std::string t = lower(text);
  if (t == "simple") return FillMethod::None;
  for (auto& [value, name] : kFillNames)
    if (lower(name) == t) return value;
  return std::nullopt;
}

const char* textAlignmentName(TextAlignment a) {
  for (auto& [value, name] : kAlignNames)
    if (value == a) return name;
  return "MiddleCenter";
}

std::optional<TextAlignment> parseTextAlignment(const std::string& text) {
  const std::string t = lower(text);
  if (t == "left") return TextAlignment::MiddleLeft;
  if (t == "center" || t == "centre") return TextAlignment::MiddleCenter;
  if (t == "right") return TextAlignment::MiddleRight;
  for (auto& [value, name] : kAlignNames)
    if (lower(name) == t) return value;
  return std::nullopt;
}

}  // namespace engine
