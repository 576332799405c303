#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <glm/common.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/gles/Font.h"
#include "platform/gles/FontLookup.h"

namespace {
using engine::TextAlignment;
using render::Font;

std::filesystem::path contentDir() {
  const char* env = std::getenv("HC_CONTENT_DIR");
  return env && *env ? env : HC_CONTENT_DIR;
}

// The font is loaded once for the whole suite and freed after its last test.
class FontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    font_ = new Font();
    ASSERT_TRUE(font_->loadFile(contentDir() / "Fonts" / "DejaVuSans-Bold.ttf"))
        << "the game's font ships in content/Fonts";
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }
  static Font* font_;
};
Font* FontTest::font_ = nullptr;

struct Bounds {
  // Starts inside out, so the first quad sets both corners; an empty list stays inside out.
  glm::vec2 lo{1e9f}, hi{-1e9f};
};
Bounds bounds(const std::vector<render::TextQuad>& quads) {
  Bounds b;
  for (const auto& q : quads) {
    b.lo = glm::min(b.lo, q.min);
    b.hi = glm::max(b.hi, q.max);
  }
  return b;
}

TEST_F(FontTest, GlyphsAreDistanceFieldsInTheAtlas) {
  // Versions are compared, not fixed numbers. The growth expected below needs an A that has not
  // been made yet, so this test has to be the first to ask for one.
  const auto version = font_->atlasVersion();
  const render::Glyph& a = font_->glyph(U'A');
  ASSERT_TRUE(a.drawn);
  EXPECT_GT(font_->atlasVersion(), version);
  EXPECT_GT(a.advance, 20.f);
  // Inside the letter the field is above the edge value, far outside it is zero.
  const int x0 = static_cast<int>(a.uvMin.x * Font::kAtlasSize),
            y0 = static_cast<int>(a.uvMin.y * Font::kAtlasSize);
  const int x1 = static_cast<int>(a.uvMax.x * Font::kAtlasSize),
            y1 = static_cast<int>(a.uvMax.y * Font::kAtlasSize);
  int inside = 0, outside = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // The atlas holds one value per texel, row after row, and uv runs from 0 to 1 across it,
      // hence the scaling by kAtlasSize above.
      const auto v = font_->atlas()[static_cast<std::size_t>(y * Font::kAtlasSize + x)];
      inside += v > 128;
      // Values from 1 to 128, the slope outside the edge, count for neither side.
      outside += v == 0;
    }
  EXPECT_GT(inside, 100);
  EXPECT_GT(outside, 10);

  // A space takes up width but has nothing to draw.
  EXPECT_FALSE(font_->glyph(U' ').drawn);
  EXPECT_GT(font_->glyph(U' ').advance, 5.f);
  const auto again = font_->atlasVersion();
  font_->glyph(U'A');
  EXPECT_EQ(font_->atlasVersion(), again) << "a glyph is made once";
}

TEST_F(FontTest, TheSymbolsTheScreensUseAreInTheFont) {
  // Gear, star, pointing hand and play triangle.
  for (char32_t c : {U'\u2699', U'\u2605', U'\u261D', U'\u25B6'}) {
    EXPECT_TRUE(font_->has(c)) << std::hex << static_cast<unsigned>(c);
    EXPECT_TRUE(font_->glyph(c).drawn);
  }
  EXPECT_FALSE(font_->has(U'\u4E00'));
  EXPECT_FALSE(font_->glyph(U'\u4E00').drawn) << "a missing glyph leaves a gap";
  // The width is kept, so the text after a missing character does not slide over the gap.
  EXPECT_GT(font_->glyph(U'\u4E00').advance, 0.f);
}

TEST_F(FontTest, AlignmentPlacesTheBlockInTheRectangle) {
  // Spans 100 to 700 across and 200 to 500 up, with its centre at 400, 350.
  const engine::UiRect r{100, 200, 600, 300};
  const float size = 60;
  struct Case {
    TextAlignment a;
    int h;  // -1 left, 0 centre, 1 right
    int v;  // -1 bottom, 0 middle, 1 top
  };
  const Case cases[] = {{TextAlignment::UpperLeft, -1, 1},   {TextAlignment::UpperCenter, 0, 1},
                        {TextAlignment::UpperRight, 1, 1},   {TextAlignment::MiddleLeft, -1, 0},
                        {TextAlignment::MiddleCenter, 0, 0}, {TextAlignment::MiddleRight, 1, 0},
                        {TextAlignment::LowerLeft, -1, -1},  {TextAlignment::LowerCenter, 0, -1},
                        {TextAlignment::LowerRight, 1, -1}};
  // Only a plausible range is asked for, since the exact width depends on the font's metrics.
  const float width = render::measureLine(*font_, U"LEVEL 1", size);
  EXPECT_GT(width, 150.f);
  EXPECT_LT(width, 400.f);
  for (const Case& c : cases) {
    const auto quads = render::layoutText(*font_, "LEVEL 1", r, size, c.a);
    ASSERT_EQ(quads.size(), 6u) << "one quad a letter, none for the space";
    const Bounds b = bounds(quads);
    const float slack = 12.f;  // the distance field's padding around the ink
    if (c.h < 0) {
      // With this rectangle the left ink edge must lie between 88 and 112.
      EXPECT_NEAR(b.lo.x, r.x, slack);
    }
    if (c.h > 0) {
      EXPECT_NEAR(b.hi.x, r.x + r.w, slack);
    }
    if (c.h == 0) {
      EXPECT_NEAR((b.lo.x + b.hi.x) / 2, r.x + r.w / 2, slack);
    }
    if (c.v > 0) {
      // y grows upwards, so the top of the block is its largest y. The vertical checks allow 22
      // instead of 12: here 478 to 522.
      EXPECT_NEAR(b.hi.y, r.y + r.h, slack + 10);
    }
    if (c.v < 0) {
      EXPECT_NEAR(b.lo.y, r.y, slack + 10);
    }
    if (c.v == 0) {
      EXPECT_NEAR((b.lo.y + b.hi.y) / 2, r.y + r.h / 2, slack + 10);
    }
    // Holds for all nine alignments: nothing sticks out sideways by more than the padding.
    EXPECT_GE(b.lo.x, r.x - slack);
    EXPECT_LE(b.hi.x, r.x + r.w + slack);
  }
}

TEST_F(FontTest, WrappedLinesComeOutEvenNotOneWordLeftOver) {
  // Just too narrow for the whole line: filling word by word would leave "wall" alone below.
  const std::string text = "paint every tile of every wall";
  const float whole = render::measureLine(*font_, U"paint every tile of every wall", 44);
  const auto quads =
      render::layoutText(*font_, text, {0, 0, whole - 10.f, 100}, 44, TextAlignment::MiddleCenter);
  // Lines by height: a quad more than a third of the font size from the last line's top starts one.
  std::map<int, std::pair<float, float>> lines;  // its top rounded: its left and right ink
  std::vector<float> tops;
  for (const auto& q : quads) tops.push_back(q.max.y);
  std::sort(tops.begin(), tops.end());
  std::vector<float> starts;
  // Letters on one line have different tops, so they are grouped. The tops are sorted, and each is
  // compared with the first top of the current group: 20, 28, 33 stay together, and 70 starts a
  // new line.
  for (float t : tops)
    if (starts.empty() || t - starts.back() > 15.f) starts.push_back(t);
  for (const auto& q : quads) {
    int key = 0;
    // Picks the last group that starts at or below this quad's top. With starts of 20 and 70, a
    // top of 33 gives 0 and a top of 75 gives 1.
    for (std::size_t i = 0; i < starts.size(); ++i)
      if (q.max.y >= starts[i]) key = static_cast<int>(i);
    // The first quad of a line sets its left and right edge; later ones only widen it.
    auto [it, fresh] = lines.try_emplace(key, q.min.x, q.max.x);
    if (!fresh) it->second = {std::min(it->second.first, q.min.x), std::max(it->second.second, q.max.x)};
  }
  ASSERT_EQ(lines.size(), 2u);
  const float a = lines.begin()->second.second - lines.begin()->second.first;
  const float b = lines.rbegin()->second.second - lines.rbegin()->second.first;
  // The shorter line must exceed 60% of the longer: 260 against 400 passes, since the limit is
  // 240.
  EXPECT_GT(std::min(a, b), 0.6f * std::max(a, b)) << a << " and " << b;
}

TEST_F(FontTest, LongTextWrapsAtWordsAndKeepsTheSize) {
  const engine::UiRect narrow{0, 0, 500, 100};
  // A rectangle far wider than the text gives the height of a single line to compare with.
  const auto one =
      render::layoutText(*font_, "paint every tile", {0, 0, 5000, 100}, 44, TextAlignment::MiddleCenter);
  const auto wrapped =
      render::layoutText(*font_, "paint every tile of every wall", narrow, 44, TextAlignment::MiddleCenter);
  const Bounds a = bounds(one), b = bounds(wrapped);
  // The 24 is the padding of 12 on both sides.
  EXPECT_LE(b.hi.x - b.lo.x, narrow.w + 24);
  EXPECT_GT(b.hi.y - b.lo.y, 1.6f * (a.hi.y - a.lo.y)) << "two lines";
  // 5 + 5 + 4 + 2 + 5 + 4 letters; no quads are made for spaces or for the break.
  EXPECT_EQ(wrapped.size(), 25u);
  // A word wider than the rectangle stays whole on its line.
  const auto word =
      render::layoutText(*font_, "housecoat", {0, 0, 50, 100}, 150, TextAlignment::MiddleCenter);
  const Bounds w = bounds(word);
  // At size 150 a second line would push the height past this limit.
  EXPECT_LT(w.hi.y - w.lo.y, 250.f);
  EXPECT_EQ(word.size(), 9u);
  // Explicit line breaks are kept.
  const Bounds two =
      bounds(render::layoutText(*font_, "A\nB", {0, 0, 1000, 100}, 50, TextAlignment::MiddleCenter));
  EXPECT_GT(two.hi.y - two.lo.y, 90.f);
}

TEST_F(FontTest, TextScalesWithTheFontSize) {
  const float small = render::measureLine(*font_, U"NEXT", 45);
  const float large = render::measureLine(*font_, U"NEXT", 90);
  EXPECT_NEAR(large, 2 * small, 1.f);
}

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
  // The three bytes E2 96 B6 decode to one character.
  EXPECT_EQ(render::decodeUtf8("A\xE2\x96\xB6 video"), std::u32string(U"A\u25B6 video"));
  EXPECT_EQ(render::decodeUtf8("\xF0\x9F\x98\x80"), std::u32string(U"\U0001F600"));
  // A sequence cut short gives one replacement character for each of its bytes, not one for the
  // whole.
  EXPECT_EQ(render::decodeUtf8("a\xE2\x96"), std::u32string(U"a\uFFFD\uFFFD"));
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(render::decodeUtf8("\xFF"
                               "b"),
            std::u32string(U"\uFFFDb"));
  EXPECT_EQ(render::decodeUtf8(""), std::u32string());
}

TEST(FontFile, NoFontReadsAsNotLoaded) {
  Font f;
  EXPECT_FALSE(f.loadFile("/nonexistent/font.ttf"));
  // Thirteen bytes are enough to fill a font's 12-byte header, so it is the content that is
  // refused, not just the size.
  EXPECT_FALSE(f.load({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  EXPECT_FALSE(f.loaded());
  // Laying out text with an unloaded font gives no quads, so callers need no check of their own.
  EXPECT_TRUE(render::layoutText(f, "text", {0, 0, 100, 100}, 40, TextAlignment::MiddleCenter).empty());
}

// Empties the log as it reads, so a second call sees only newer lines. Clear the log before the
// step under test, or older lines are counted too.
std::vector<std::string> warnings() {
  std::vector<std::string> out;
  for (const auto& line : engine::Log::drain())
    if (line.level != engine::LogLevel::Info) out.push_back(line.text);
  return out;
}

TEST(FontLookup, TheContentFontLoadsWithoutALine) {
  engine::Log::clear();
  EXPECT_NE(render::loadFontByName(contentDir(), "DejaVuSans-Bold"), nullptr);
  EXPECT_TRUE(warnings().empty());
}

// A content folder that lost its font: the system's copy stands in, and one line says so.
TEST(FontLookup, AMissingContentFontIsNamedInOneLine) {
  const auto empty = std::filesystem::temp_directory_path() / "hc-font-lookup";
  std::filesystem::create_directories(empty / "Fonts");
  engine::Log::clear();
  const auto font = render::loadFontByName(empty, "DejaVuSans-Bold");
  const auto lines = warnings();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("'DejaVuSans-Bold'"), std::string::npos) << lines[0];
  const bool systemCopy = std::filesystem::exists(render::fontCandidates(empty, "DejaVuSans-Bold")[1]);
  // A font comes back exactly when this machine has the system's copy; the log line is due in both
  // cases.
  EXPECT_EQ(font != nullptr, systemCopy);
  if (systemCopy) {
    EXPECT_NE(lines[0].find("drawing with"), std::string::npos) << lines[0];
  }
  std::filesystem::remove_all(empty);
}

TEST(FontLookup, NamesThatAreNoPlainFileNameFindNothing) {
  // Joined to the Fonts folder, the second name would lead back to the real file, so a null result
  // shows that the name itself is refused. The last name is a plain one with no file behind it.
  for (const std::string name :
       {"", "../Fonts/DejaVuSans-Bold", "Fonts/DejaVuSans-Bold", "a\\b", "nowhere"}) {
    engine::Log::clear();
    EXPECT_EQ(render::loadFontByName(contentDir(), name), nullptr) << name;
    const auto lines = warnings();
    ASSERT_EQ(lines.size(), 1u) << name;
    EXPECT_NE(lines[0].find("no font"), std::string::npos) << lines[0];
  }
}

}  // namespace
