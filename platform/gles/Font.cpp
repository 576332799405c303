/*
 * Turns a font file into distance-field glyphs packed in one atlas, and lays text out as quads
 * that point into it. A glyph is rasterised the first time it is asked for, and since wrapping and
 * measuring ask for glyphs too, they can also fill the atlas. The glyph map, the atlas pixels and
 * the shelf position describe one state and are reset together. Metrics are held at the bake size,
 * and text functions scale them by fontSize / kBakePixels.
 */
#include "platform/gles/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "platform/gles/FontCheck.h"
#include "platform/gles/Stb.h"

namespace render {

// info keeps pointers into bytes, so the buffer must stay alive and unchanged for as long as info
// is used.
struct Font::Impl {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
};

Font::Font()
    : impl_(std::make_unique<Impl>()), atlas_(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
Font::~Font() = default;

bool Font::load(std::vector<unsigned char> bytes) {
  // Cleared before the checks, so a failed load leaves no usable font, not the previous one.
  // Clearing the map also drops the blank glyphs cached while nothing was loaded.
  loaded_ = false;
  glyphs_.clear();
  const FontCheck check = checkFont(bytes);
  if (!check.ok) {
    error_ = check.why;
    return false;
  }
  impl_->bytes = std::move(bytes);
  if (!stbtt_InitFont(&impl_->info, impl_->bytes.data(), static_cast<int>(check.fontStart))) {
    error_ = "the rasteriser cannot read it";
    return false;
  }
  error_.clear();
  scale_ = stbtt_ScaleForMappingEmToPixels(&impl_->info, kBakePixels);
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
  ascent_ = static_cast<float>(a) * scale_;
  descent_ = static_cast<float>(d) * scale_;
  lineGap_ = static_cast<float>(g) * scale_;
  std::fill(atlas_.begin(), atlas_.end(), std::uint8_t{0});
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++atlasVersion_;
  loaded_ = true;
  return true;
}

// A failure found here returns before load() is reached, so a font loaded earlier stays in use;
// only load() replaces or drops it.
bool Font::loadFile(const std::filesystem::path& file) {
  // Only a regular file of a font's size: a pipe or a device would never end.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error_ = std::filesystem::exists(file, ec) ? "it is not a regular file" : "there is no such file";
    return false;
  }
  // Plain C reads: the browser build would otherwise carry all of the stream library for this.
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) {
    error_ = "it cannot be read";
    return false;
  }
  std::vector<unsigned char> bytes;
  unsigned char buf[65536];
  for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, in)) > 0;) {
    bytes.insert(bytes.end(), buf, buf + got);
    // Tested after each chunk, so a file that grows while it is read still stops at most one
    // buffer past the limit.
    if (bytes.size() > kMaxFileBytes) {
      std::fclose(in);
      error_ = "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
      return false;
    }
  }
  std::fclose(in);
  return load(std::move(bytes));
}

int Font::glyphIndex(char32_t codepoint) const {
  // Index 0 is the font's missing glyph, so it stands for "not found" here. The range test comes
  // first because the lookup takes a signed int.
  if (!loaded_ || codepoint > 0x10FFFF) return 0;
  const int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
  return index > 0 && index < impl_->info.numGlyphs ? index : 0;
}

bool Font::has(char32_t codepoint) const { return glyphIndex(codepoint) != 0; }

float Font::kerning(char32_t a, char32_t b) const {
  if (!loaded_) return 0.f;
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, glyphIndex(a), glyphIndex(b))) * scale_;
}

// The reference lasts at most until the map is cleared, by load() or by a later call that finds
// the atlas full, so use it before asking for another glyph.
const Glyph& Font::glyph(char32_t codepoint) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
  Glyph g;
  if (!loaded_) return glyphs_[codepoint] = g;
  const int index = glyphIndex(codepoint);
  int advance = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, index, &advance, &lsb);
  g.advance = static_cast<float>(advance) * scale_;
  if (index == 0) {
    // Missing from the font: leave a gap the width of a space.
    int spaceAdvance = 0;
    // The advance read above belongs to the missing glyph's box, so the space's replaces it.
    stbtt_GetGlyphHMetrics(&impl_->info, glyphIndex(U' '), &spaceAdvance, &lsb);
    g.advance = static_cast<float>(spaceAdvance) * scale_;
    return glyphs_[codepoint] = g;
  }
  // A glyph whose box would not fit the atlas is not drawn (its box comes from the file).
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Measured before rasterising, so an oversized box never gets a bitmap. The padding counts twice
  // because the distance field adds it on both sides. The glyph keeps its advance, so the text
  // after it stays in place.
  stbtt_GetGlyphBitmapBox(&impl_->info, index, scale_, scale_, &x0, &y0, &x1, &y1);
  if (x1 - x0 + 2 * kPadding > kAtlasSize || y1 - y0 + 2 * kPadding > kAtlasSize)
    return glyphs_[codepoint] = g;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  // The outline has the value 128, and each pixel outwards takes off 128 / kPadding, so the field
  // reaches 0 just at the padding's edge.
  unsigned char* sdf =
      stbtt_GetGlyphSDF(&impl_->info, scale_, index, kPadding, 128, 128.f / kPadding, &w, &h, &xoff, &yoff);
  // A glyph without an outline, such as a space, ends here: not drawn, but with its advance.
  if (!sdf || w <= 0 || h <= 0) {
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    return glyphs_[codepoint] = g;
  }
  // Shelf packing; when the atlas is full it starts over and glyphs are made again as asked.
  if (shelfX_ + w > kAtlasSize) {
    shelfX_ = 0;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > kAtlasSize || w > kAtlasSize) {
    // The map goes with the pixels, or cached glyphs would point at cells that others then take.
    glyphs_.clear();
    std::fill(atlas_.begin(), atlas_.end(), std::uint8_t{0});
    shelfX_ = shelfY_ = shelfHeight_ = 0;
  }
  for (int y = 0; y < h && shelfY_ + y < kAtlasSize; ++y)
    std::copy(sdf + y * w, sdf + y * w + std::min(w, kAtlasSize),
              atlas_.begin() + static_cast<std::ptrdiff_t>((shelfY_ + y) * kAtlasSize + shelfX_));
  stbtt_FreeSDF(sdf, nullptr);
  const float size = static_cast<float>(kAtlasSize);
  g.drawn = true;
  // The rasteriser counts y downwards from the baseline, the glyph box upwards. With yoff -30 and
  // h 40 the box runs from -10 to 30.
  g.min = {static_cast<float>(xoff), static_cast<float>(-(yoff + h))};
  g.max = {static_cast<float>(xoff + w), static_cast<float>(-yoff)};
  g.uvMin = {static_cast<float>(shelfX_) / size, static_cast<float>(shelfY_) / size};
  g.uvMax = {static_cast<float>(shelfX_ + w) / size, static_cast<float>(shelfY_ + h) / size};
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  ++atlasVersion_;
  return glyphs_[codepoint] = g;
}

// The lead byte gives the length and the first bits, and each following byte adds six: E2 82 AC
// goes 0x2, 0x82, 0x20AC.
std::u32string decodeUtf8(const std::string& text) {
  std::u32string out;
  std::size_t i = 0;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  while (i < text.size()) {
    const unsigned char c = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80)
      cp = c;
    else if ((c & 0xE0) == 0xC0)
      cp = c & 0x1F, extra = 1;
    else if ((c & 0xF0) == 0xE0)
      cp = c & 0x0F, extra = 2;
    else if ((c & 0xF8) == 0xF0)
      cp = c & 0x07, extra = 3;
    else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + static_cast<std::size_t>(k) >= text.size() ||
          (byte(i + static_cast<std::size_t>(k)) & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
    }
    // Only one byte is skipped, so decoding picks up again at the next valid lead byte. A lone E2
    // 82 at the end gives two replacement characters.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// Must add up advances and kerning just as layoutText does, or centred and right-aligned lines
// would sit off their place.
float measureLine(Font& font, const std::u32string& line, float fontSize) {
  const float s = fontSize / Font::kBakePixels;
  float x = 0.f;
  for (std::size_t i = 0; i < line.size(); ++i) {
    x += font.glyph(line[i]).advance;
    if (i + 1 < line.size()) x += font.kerning(line[i], line[i + 1]);
  }
  return x * s;
}

namespace {
// Fills lines word by word up to the width.
std::vector<std::u32string> fillLines(Font& font, const std::u32string& paragraph, float width,
                                      float fontSize) {
  std::vector<std::u32string> lines;
  std::u32string line;
  std::size_t pos = 0;
  // The <= lets an empty paragraph through once, so a blank line still yields one empty line and
  // keeps its height.
  while (pos <= paragraph.size()) {
    std::size_t space = paragraph.find(U' ', pos);
    if (space == std::u32string::npos) space = paragraph.size();
    const std::u32string word = paragraph.substr(pos, space - pos);
    const std::u32string tried = line.empty() ? word : line + U' ' + word;
    // A single word wider than the rectangle keeps its own line, overflowing it.
    if (!line.empty() && measureLine(font, tried, fontSize) > width + 0.5f) {
      lines.push_back(line);
      line = word;
    } else {
      line = tried;
    }
    pos = space + 1;
  }
  lines.push_back(line);
  return lines;
}

// Words wrap at the width, and a paragraph that needs several lines gets lines of even length:
// the narrowest width that still takes no more lines, so no word is left alone at the end.
std::vector<std::u32string> wrapLines(Font& font, const std::u32string& text, float width, float fontSize) {
  std::vector<std::u32string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(U'\n', start);
    if (end == std::u32string::npos) end = text.size();
    const std::u32string paragraph = text.substr(start, end - start);
    std::vector<std::u32string> filled = fillLines(font, paragraph, width, fontSize);
    if (filled.size() > 1) {
      // Halves the range while hi stays a width that needs no more lines than the first fill, so
      // the last fill at hi keeps the count. A width of 300 takes ten steps to get within half a
      // pixel.
      float lo = 0.f, hi = width;
      for (int i = 0; i < 14 && hi - lo > 0.5f; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (fillLines(font, paragraph, mid, fontSize).size() <= filled.size() ? hi : lo) = mid;
      }
      filled = fillLines(font, paragraph, hi, fontSize);
    }
    lines.insert(lines.end(), filled.begin(), filled.end());
    start = end + 1;
  }
  return lines;
}
}  // namespace

// Uses the same wrapping as layoutText, so the two agree on line breaks. Empty text counts as one
// line, though it gives no quads.
std::size_t lineCount(Font& font, const std::string& text, float width, float fontSize) {
  return wrapLines(font, decodeUtf8(text), width, fontSize).size();
}

std::vector<TextQuad> layoutText(Font& font, const std::string& text, const engine::UiRect& rect,
                                 float fontSize, engine::TextAlignment alignment) {
  std::vector<TextQuad> quads;
  // Written as a negated comparison so that a NaN size is refused too.
  if (!font.loaded() || !(fontSize > 0.f) || text.empty()) return quads;
  using A = engine::TextAlignment;
  const float s = fontSize / Font::kBakePixels;
  const std::vector<std::u32string> lines = wrapLines(font, decodeUtf8(text), rect.w, fontSize);
  const float ascent = font.ascent() * s, descent = font.descent() * s, gap = font.lineGap() * s;
  // Descent is normally negative, so subtracting it adds height. With ascent 30, descent -10 and
  // gap 4 a line takes 44, and two lines make a block of 84, as no gap follows the last.
  const float lineHeight = ascent - descent + gap;
  const float block = static_cast<float>(lines.size()) * lineHeight - gap;
  float top;
  switch (alignment) {
    case A::UpperLeft:
    case A::UpperCenter:
    case A::UpperRight:
      top = rect.y + rect.h;
      break;
    case A::LowerLeft:
    case A::LowerCenter:
    case A::LowerRight:
      // Puts the last line's descent on the rectangle's lower edge.
      top = rect.y + block;
      break;
    default:
      // In a rectangle from 0 to 100, a block of 84 starts at 92, leaving 8 above and 8 below.
      top = rect.y + rect.h * 0.5f + block * 0.5f;
      break;
  }
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const std::u32string& line = lines[li];
    const float width = measureLine(font, line, fontSize);
    float x;
    switch (alignment) {
      case A::UpperLeft:
      case A::MiddleLeft:
      case A::LowerLeft:
        x = rect.x;
        break;
      case A::UpperRight:
      case A::MiddleRight:
      case A::LowerRight:
        // A line wider than the rectangle sticks out on the left here, and on both sides alike
        // when centred.
        x = rect.x + rect.w - width;
        break;
      default:
        x = rect.x + (rect.w - width) * 0.5f;
        break;
    }
    // Whole-pixel baselines keep small text crisp.
    const float baseline = std::round(top - ascent - static_cast<float>(li) * lineHeight);
    // Only the line's start is rounded; the advances after it keep their fractions, so spacing
    // errors do not add up.
    x = std::round(x);
    for (std::size_t i = 0; i < line.size(); ++i) {
      const Glyph& g = font.glyph(line[i]);
      if (g.drawn) {
        TextQuad q;
        q.min = {x + g.min.x * s, baseline + g.min.y * s};
        q.max = {x + g.max.x * s, baseline + g.max.y * s};
        // Atlas rows run from the glyph's top down while the quad's y runs up, hence the swapped
        // v.
        q.uvMin = {g.uvMin.x, g.uvMax.y};  // the bottom row of the glyph's cell
        q.uvMax = {g.uvMax.x, g.uvMin.y};
        quads.push_back(q);
      }
      x += g.advance * s;
      if (i + 1 < line.size()) x += font.kerning(line[i], line[i + 1]) * s;
    }
  }
  return quads;
}

}  // namespace render
