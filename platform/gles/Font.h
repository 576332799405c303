#pragma once
// Text for the UI: a TrueType font turned into signed-distance glyphs on demand, packed into
// one single-channel atlas, and laid out into quads in screen pixels. No graphics calls: the
// renderer uploads the atlas when it has grown.
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace render {

struct Glyph {
  bool drawn = false;   // false for blanks (space) and code points the font lacks
  float advance = 0.f;  // in bake pixels
  glm::vec2 min{0.f};   // quad corners from the pen on the baseline, bake pixels, y up
  glm::vec2 max{0.f};
  glm::vec2 uvMin{0.f};  // atlas coordinates, v down the image
  glm::vec2 uvMax{0.f};
};

class Font {
 public:
  static constexpr int kAtlasSize = 1024;
  static constexpr float kBakePixels = 64.f;  // em size the distance field is made at
  static constexpr int kPadding = 8;          // distance field reach, in bake pixels

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // False when the bytes are no font, or one that fails the check before the rasteriser
  // (platform/gles/FontCheck.h); error() says why.
  bool load(std::vector<unsigned char> bytes);
  bool loadFile(const std::filesystem::path& file);
  bool loaded() const { return loaded_; }
  const std::string& error() const { return error_; }
  static constexpr std::uintmax_t kMaxFileBytes = 32u << 20;  // larger than any text font we ship

  const Glyph& glyph(char32_t codepoint);
  bool has(char32_t codepoint) const;
  float kerning(char32_t a, char32_t b) const;  // bake pixels
  float ascent() const { return ascent_; }      // bake pixels above the baseline
  float descent() const { return descent_; }    // below, negative
  float lineGap() const { return lineGap_; }

  // One byte a pixel, kAtlasSize square, rows top first.
  const std::vector<std::uint8_t>& atlas() const { return atlas_; }
  // Bumped whenever glyphs were added (or the atlas started over when full).
  std::uint64_t atlasVersion() const { return atlasVersion_; }

 private:
  struct Impl;
  // The font's glyph for a code point, 0 when it has none (or its map names one past the end).
  int glyphIndex(char32_t codepoint) const;
  std::unique_ptr<Impl> impl_;
  bool loaded_ = false;
  std::string error_;
  float scale_ = 1.f;
  float ascent_ = 0.f, descent_ = 0.f, lineGap_ = 0.f;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::vector<std::uint8_t> atlas_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  std::uint64_t atlasVersion_ = 0;
};

std::u32string decodeUtf8(const std::string& text);

struct TextQuad {
  glm::vec2 min, max;      // screen pixels, y up
  glm::vec2 uvMin, uvMax;  // atlas coordinates for min and max corners
};

// Lays text out in a rectangle: words wrap at its width, lines are aligned as asked (the block
// may overflow the rectangle's height, as labels do). fontSize is the em size in pixels.
std::vector<TextQuad> layoutText(Font& font, const std::string& text, const engine::UiRect& rect,
                                 float fontSize, engine::TextAlignment alignment);

// How many lines layoutText breaks the text into at that width.
std::size_t lineCount(Font& font, const std::string& text, float width, float fontSize);

// The width a line of text takes, in pixels.
float measureLine(Font& font, const std::u32string& line, float fontSize);

}  // namespace render
