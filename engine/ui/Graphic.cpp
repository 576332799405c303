/*
 * Names, parses and registers the settings of images and text. Two tables pair enum values with
 * names and serve both directions, printing and parsing. The setters at the end build on the
 * parsers and are handed to the component registry, which fills fields from JSON through them; bad
 * values are reported by throwing FieldError before the component is changed.
 */
#include "engine/ui/Graphic.h"

#include <cctype>
#include <utility>

#include "engine/scene/Registry.h"

namespace engine {
namespace {
std::string lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // plain char may give for non-ASCII bytes.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A fill method missing from this table prints as "None" and can't be parsed by name, so a new
// enumerator needs a row here.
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
  // Reached only for a value outside the table, such as one cast from a stray integer.
  return "None";
}

std::optional<FillMethod> parseFillMethod(const std::string& text) {
  const std::string t = lower(text);
  // An alias that has no row in the table, so it is read but never written: "Simple" comes back as
  // "None".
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
  // The short words name only a column, so the row is taken as the middle; "Left" gives
  // MiddleLeft.
  if (t == "left") return TextAlignment::MiddleLeft;
  if (t == "center" || t == "centre") return TextAlignment::MiddleCenter;
  if (t == "right") return TextAlignment::MiddleRight;
  for (auto& [value, name] : kAlignNames)
    if (lower(name) == t) return value;
  return std::nullopt;
}

namespace {
// A member of a base class, set through the derived type the registry knows.
template <class T, class M, class B>
FieldSetter member(M B::*m) {
  // T is named by the caller while M and B are deduced: member<Image>(&Graphic::color) has B =
  // Graphic and casts to Image. The cast is unchecked, so the setter must be run only on a T.
  return [m](Component& c, const nlohmann::json& v, FieldContext& ctx) {
    readField(v, static_cast<T&>(c).*m, ctx);
  };
}

FieldSetter fillMethodField() {
  return [](Component& c, const nlohmann::json& v, FieldContext&) {
    auto& image = static_cast<Image&>(c);
    // Takes a name or an enum index from 0 to 5: 3 means Radial90, while 6 or 3.0 throws. Stored
    // numbers depend on the enumerator order, so reordering FillMethod changes what they mean, and
    // one added after Radial360 is refused until the bound moves.
    if (v.is_string()) {
      auto m = parseFillMethod(v.get<std::string>());
      if (!m) throw FieldError("unknown fill method '" + v.get<std::string>() + "'");
      image.fillMethod = *m;
    } else if (v.is_number_integer() && v.get<int>() >= 0 &&
               v.get<int>() <= static_cast<int>(FillMethod::Radial360)) {
      image.fillMethod = static_cast<FillMethod>(v.get<int>());
    } else {
      throw FieldError("expected a fill method name");
    }
  };
}

FieldSetter alignmentField() {
  return [](Component& c, const nlohmann::json& v, FieldContext&) {
    auto& text = static_cast<Text&>(c);
    // The same scheme with indexes 0 to 8, counted row by row from UpperLeft, so 4 is MiddleCenter
    // and 8 is LowerRight.
    if (v.is_string()) {
      auto a = parseTextAlignment(v.get<std::string>());
      if (!a) throw FieldError("unknown alignment '" + v.get<std::string>() + "'");
      text.alignment = *a;
    } else if (v.is_number_integer() && v.get<int>() >= 0 &&
               v.get<int>() <= static_cast<int>(TextAlignment::LowerRight)) {
      text.alignment = static_cast<TextAlignment>(v.get<int>());
    } else {
      throw FieldError("expected an alignment name such as \"MiddleCenter\"");
    }
  };
}
}  // namespace

void Image::registerType(ComponentRegistry& r) {
  r.add<Image>("Image")
      .field("sprite", &Image::sprite)
      .field("fillAmount", &Image::fillAmount)
      .field("fillOrigin", &Image::fillOrigin)
      .custom("fillMethod", fillMethodField())
      .custom("color", member<Image>(&Graphic::color))
      .custom("raycastTarget", member<Image>(&Graphic::raycastTarget));
}

void Text::registerType(ComponentRegistry& r) {
  r.add<Text>("Text")
      .field("text", &Text::text)
      .field("font", &Text::font)
      .field("fontSize", &Text::fontSize)
      .custom("alignment", alignmentField())
      .custom("color", member<Text>(&Graphic::color))
      .custom("raycastTarget", member<Text>(&Graphic::raycastTarget));
}

}  // namespace engine
