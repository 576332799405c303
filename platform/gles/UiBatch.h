#pragma once
// The UI of one frame as triangles: the canvas draw list, then the immediate-mode (onGUI) list
// over it. Shapes are drawn by the fragment shader from each vertex's shape record, so a whole
// screen of panels, buttons and text is one or two draw calls.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/Gui.h"

namespace render {

class Font;

enum class UiShape { Plain = 0, Rounded = 1, Ribbon = 2, Text = 3, Textured = 4 };

struct UiVertex {
  float position[2];  // screen pixels, origin bottom-left
  float local[2];     // pixels from the centre of the whole (unfilled) rectangle
  float uv[2];
  std::uint8_t color[4];
  float shape[4];  // half width, half height, corner radius, UiShape
  float fill[4];   // radial fills: method, amount, origin; all 0 otherwise
};
static_assert(sizeof(UiVertex) == 60, "the vertex layout the shaders read");

// Texture names of text runs: this prefix and the font's name.
inline constexpr const char* kFontTexturePrefix = "font:";

// A run of vertices that samples one texture: an image's name, a font's atlas, or nothing ("").
struct UiSegment {
  std::uint32_t first = 0, count = 0;
  std::string texture;
};

struct UiBatch {
  std::vector<UiVertex> vertices;
  std::vector<UiSegment> segments;
  std::size_t textsSkipped = 0;  // texts with no font to draw them
};

struct UiSources {
  // The font for a name, or null: the text is skipped.
  std::function<Font*(const std::string& name)> font;
  // Whether a sprite or texture name is an image the renderer can bind.
  std::function<bool(const std::string& name)> texture;
};

// Corner radius of the "rounded" sprite, in canvas units (scaled with the canvas).
inline constexpr float kRoundedCorner = 40.f;

// uiScale is the canvas scale factor: canvas units to screen pixels.
void buildUi(UiBatch& out, const std::vector<engine::UiDrawItem>& canvas,
             const std::vector<engine::GuiDrawItem>& gui, float uiScale, const UiSources& sources);
// The same, with items drawn over both (a platform's own overlay, such as an ad covering the
// game); they are laid out like canvas items.
void buildUi(UiBatch& out, const std::vector<engine::UiDrawItem>& canvas,
             const std::vector<engine::GuiDrawItem>& gui, const std::vector<engine::UiDrawItem>& overlay,
             float uiScale, const UiSources& sources);

}  // namespace render
