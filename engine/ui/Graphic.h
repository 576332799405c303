#pragma once
// What the canvas draws: images and text. Each can catch pointers (raycastTarget).
#include <glm/vec4.hpp>
#include <optional>
#include <string>

#include "engine/scene/Component.h"

namespace engine {

class Graphic : public Component {
 public:
  glm::vec4 color{1.f};
  bool raycastTarget = true;
};

// None draws the whole sprite whatever fillAmount says.
enum class FillMethod { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };
const char* fillMethodName(FillMethod m);
std::optional<FillMethod> parseFillMethod(const std::string& text);  // names, any case; "Simple" is None

class Image : public Graphic {
 public:
  static void registerType(ComponentRegistry& r);
  std::string sprite;
  float fillAmount = 1.f;  // 0..1
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;  // 0 starts at the left (or bottom); the renderer reads it per method
};

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
const char* textAlignmentName(TextAlignment a);
// Names ("MiddleCenter", any case), or "left", "center", "right" for the middle row.
std::optional<TextAlignment> parseTextAlignment(const std::string& text);

class Text : public Graphic {
 public:
  static void registerType(ComponentRegistry& r);
  std::string text;
  std::string font;
  float fontSize = 40.f;  // canvas units
  TextAlignment alignment = TextAlignment::MiddleCenter;
};

}  // namespace engine
