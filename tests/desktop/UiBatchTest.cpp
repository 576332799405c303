/*
 * Turns canvas items, onGUI items and an optional platform overlay into one vertex list and checks
 * positions, colours, shapes and runs. The three lists are written in that order, six vertices a
 * quad, so later quads cover earlier ones. Each vertex carries its rectangle's half width, half
 * height, corner radius and shape kind. Segments cut the list wherever a different texture has to
 * be bound. Fonts and textures are looked up by name through the UiSources callbacks that the
 * fixture fills in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/gles/Font.h"
#include "platform/gles/UiBatch.h"

namespace {
using engine::FillMethod;
using engine::UiDrawItem;
using engine::UiDrawKind;
using render::UiShape;

UiDrawItem image(engine::UiRect r, glm::vec4 color, const std::string& sprite = "") {
  UiDrawItem i;
  i.kind = UiDrawKind::Image;
  i.rect = r;
  i.color = color;
  i.sprite = sprite;
  return i;
}

// The default font is the one name the fixture's lookup knows; another name gets a null font, and
// the text is then skipped.
UiDrawItem text(const std::string& t, engine::UiRect r, const std::string& font = "DejaVuSans-Bold") {
  UiDrawItem i;
  i.kind = UiDrawKind::Text;
  i.rect = r;
  i.color = {0.18f, 0.2f, 0.27f, 1.f};
  i.text = t;
  i.font = font;
  i.fontSize = 60;
  return i;
}

// Starts inside out, so the first vertex taken in sets all four sides.
struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
Box quadBox(const render::UiBatch& b, std::size_t quad) {
  Box r;
  for (std::size_t k = quad * 6; k < quad * 6 + 6; ++k) {
    r.x0 = std::min(r.x0, b.vertices[k].position[0]);
    r.x1 = std::max(r.x1, b.vertices[k].position[0]);
    r.y0 = std::min(r.y0, b.vertices[k].position[1]);
    r.y1 = std::max(r.y1, b.vertices[k].position[1]);
  }
  return r;
}

class UiBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The environment variable wins over the path compiled in, but an empty value counts as not
    // set.
    const char* env = std::getenv("HC_CONTENT_DIR");
    const std::filesystem::path content = env && *env ? env : HC_CONTENT_DIR;
    // A fatal failure in SetUp keeps the test body from running, so no test works with a font that
    // did not load.
    ASSERT_TRUE(font_.loadFile(content / "Fonts" / "DejaVuSans-Bold.ttf"));
    // Hands out a pointer to the fixture's own font, which lives as long as the test that uses the
    // sources.
    sources_.font = [this](const std::string& name) { return name == "DejaVuSans-Bold" ? &font_ : nullptr; };
    // Only Badge counts as a texture.
    sources_.texture = [](const std::string& name) { return name == "Badge"; };
  }
  render::UiBatch build(const std::vector<UiDrawItem>& items,
                        const std::vector<engine::GuiDrawItem>& gui = {}, float scale = 1.f) {
    render::UiBatch b;
    render::buildUi(b, items, gui, scale, sources_);
    return b;
  }
  render::Font font_;
  render::UiSources sources_;
};

TEST_F(UiBatchTest, HorizontalAndVerticalFillsCutTheRectangleFromTheirOrigin) {
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    Box want;
  };
  const engine::UiRect r{100, 200, 400, 100};
  // A rect holds position and size, a Box its edges. A quarter of the width 400 is 100, so origin
  // 0 keeps x 100 to 200 and origin 1 keeps 400 to 500. Vertical origin 0 keeps the part with the
  // lower y.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 0.25f, {100, 200, 200, 300}},
      {FillMethod::Horizontal, 1, 0.25f, {400, 200, 500, 300}},
      {FillMethod::Vertical, 0, 0.5f, {100, 200, 500, 250}},
      {FillMethod::Vertical, 1, 0.5f, {100, 250, 500, 300}},
      {FillMethod::None, 0, 0.5f, {100, 200, 500, 300}},
  };
  for (const Case& c : cases) {
    UiDrawItem i = image(r, {1, 1, 1, 1}, "rounded");
    i.fillMethod = c.method;
    i.fillOrigin = c.origin;
    i.fillAmount = c.method == FillMethod::None ? 1.f : c.amount;
    const auto b = build({i});
    ASSERT_EQ(b.vertices.size(), 6u);
    const Box got = quadBox(b, 0);
    EXPECT_FLOAT_EQ(got.x0, c.want.x0);
    EXPECT_FLOAT_EQ(got.x1, c.want.x1);
    EXPECT_FLOAT_EQ(got.y0, c.want.y0);
    EXPECT_FLOAT_EQ(got.y1, c.want.y1);
    // The rounded shape is still the whole rectangle's, so a cut bar keeps square cut ends.
    EXPECT_FLOAT_EQ(b.vertices[0].shape[0], 200.f);
    // Half of the full 400 by 100 is 200 and 50, even where the fill leaves a quad only 100 wide.
    EXPECT_FLOAT_EQ(b.vertices[0].shape[1], 50.f);
  }
}

TEST_F(UiBatchTest, SpritesPickTheirShapeAndCornersFollowTheCanvasScale) {
  const auto b =
      build({image({0, 0, 600, 300}, {1, 1, 1, 1}, "rounded"),
             image({0, 0, 600, 300}, {1, 1, 1, 1}, "ribbon"), image({0, 0, 600, 300}, {1, 1, 1, 1}, ""),
             image({0, 0, 60, 30}, {1, 1, 1, 1}, "rounded"), image({0, 0, 100, 100}, {1, 1, 1, 1}, "Badge")},
            {}, 0.5f);
  ASSERT_EQ(b.vertices.size(), 30u);
  EXPECT_EQ(b.vertices[0].shape[3], static_cast<float>(UiShape::Rounded));
  // The scale of 0.5 shrinks the corner radius only; the rectangles are taken as they come.
  EXPECT_FLOAT_EQ(b.vertices[0].shape[2], render::kRoundedCorner * 0.5f);
  EXPECT_EQ(b.vertices[6].shape[3], static_cast<float>(UiShape::Ribbon));
  EXPECT_EQ(b.vertices[12].shape[3], static_cast<float>(UiShape::Plain));
  // Vertex 18 starts the fourth image, 60 by 30, and half of its short side is 15.
  EXPECT_FLOAT_EQ(b.vertices[18].shape[2], 15.f) << "a corner never exceeds half the short side";
  EXPECT_EQ(b.vertices[24].shape[3], static_cast<float>(UiShape::Textured));
  // Shapes that sample nothing ride along with the image: one run, bound to its texture.
  ASSERT_EQ(b.segments.size(), 1u);
  EXPECT_EQ(b.segments[0].texture, "Badge");
  const auto two = build({image({0, 0, 10, 10}, {1, 1, 1, 1}, "Badge"), text("A", {0, 0, 100, 100})});
  ASSERT_EQ(two.segments.size(), 2u) << "an image and text need two textures";
  // The image takes vertices 0 to 5, so the run that binds the font atlas starts at 6.
  EXPECT_EQ(two.segments[1].first, 6u);
}

// A platform's own overlay (the video ad) lies over the canvas and the onGUI list alike.
TEST_F(UiBatchTest, APlatformOverlayIsDrawnOverEverythingElse) {
  const std::vector<UiDrawItem> canvas = {image({0, 0, 100, 100}, {1, 0, 0, 1})};
  const std::vector<engine::GuiDrawItem> gui = {{{0, 0, 50, 50}, {0, 1, 0, 1}, ""}};
  const std::vector<UiDrawItem> overlay = {image({0, 0, 200, 200}, {0, 0, 0, 0.87f}),
                                           image({10, 10, 40, 40}, {1, 1, 1, 1}, "rounded")};
  render::UiBatch b;
  render::buildUi(b, canvas, gui, overlay, 1.f, sources_);
  // Quad 0 is the canvas image, quad 1 the onGUI one, and quads 2 and 3 are the overlay.
  ASSERT_EQ(b.vertices.size(), 4u * 6u);
  const std::uint8_t last[4] = {255, 255, 255, 255};
  EXPECT_TRUE(std::equal(last, last + 4, b.vertices.back().color));
  EXPECT_EQ(b.vertices[2 * 6].color[1], 0) << "the dim comes after the onGUI quad";
  EXPECT_EQ(quadBox(b, 2).x1, 200.f);
  EXPECT_EQ(b.vertices[3 * 6].shape[3], static_cast<float>(UiShape::Rounded));
}

TEST_F(UiBatchTest, ColoursCarryGroupAlphaAndTheOverlayComesLast) {
  engine::GuiDrawItem fader{{0, 0, 1080, 1920}, {0.f, 0.f, 0.f, 0.5f}, ""};
  const auto b =
      build({image({0, 0, 10, 10}, {1.f, 0.4f, 0.376f, 0.25f}), text("GO", {0, 0, 300, 100})}, {fader});
  // Two rectangles and the two letters of GO make at least four quads.
  ASSERT_GE(b.vertices.size(), 6u * 4);
  EXPECT_EQ(b.vertices[0].color[0], 255);
  EXPECT_EQ(b.vertices[0].color[1], 102);
  EXPECT_EQ(b.vertices[0].color[2], 96);
  // 0.25 * 255 is 63.75, rounded to 64; the fader's 0.5 gives 127.5 and becomes 128.
  EXPECT_EQ(b.vertices[0].color[3], 64);
  const auto& last = b.vertices.back();
  EXPECT_EQ(last.color[3], 128);
  EXPECT_EQ(last.position[0], 1080.f);
  EXPECT_EQ(last.position[1], 1920.f);
  // Shapes and text share one run: a whole screen in one draw call.
  EXPECT_EQ(b.segments.size(), 1u);
  // The text is the only item that needs a texture, so the plain quads before and after it join
  // its run.
  EXPECT_EQ(b.segments[0].texture, std::string(render::kFontTexturePrefix) + "DejaVuSans-Bold");
  EXPECT_EQ(b.segments[0].count, b.vertices.size());
}

TEST_F(UiBatchTest, TextQuadsSampleTheAtlasAndUnknownFontsAreSkipped) {
  const auto b = build({text("OK", {0, 0, 300, 100}), text("lost", {0, 0, 300, 100}, "NoSuchFont")});
  // Twelve vertices are the two letters of OK; the text in the unknown font adds none and is
  // counted instead.
  EXPECT_EQ(b.vertices.size(), 12u);
  EXPECT_EQ(b.textsSkipped, 1u);
  for (const auto& v : b.vertices) {
    EXPECT_EQ(v.shape[3], static_cast<float>(UiShape::Text));
    EXPECT_GE(v.uv[0], 0.f);
    EXPECT_LE(v.uv[0], 1.f);
  }
  // The quad's top edge samples the top of the glyph's cell, which lies higher in the atlas.
  const Box q = quadBox(b, 0);
  float vTop = 0, vBottom = 0;
  for (std::size_t k = 0; k < 6; ++k) {
    // Comparing floats exactly works here because quadBox copied its edges from these same
    // vertices.
    if (b.vertices[k].position[1] == q.y1) vTop = b.vertices[k].uv[1];
    if (b.vertices[k].position[1] == q.y0) vBottom = b.vertices[k].uv[1];
  }
  // Screen y grows upward while v grows downward in the atlas, so the top edge must have the
  // smaller v. Otherwise the letters would stand on their heads.
  EXPECT_LT(vTop, vBottom);
}

TEST_F(UiBatchTest, EmptyOrInvisibleItemsDrawNothing) {
  UiDrawItem empty = image({0, 0, 100, 100}, {1, 1, 1, 1});
  empty.fillMethod = FillMethod::Horizontal;
  empty.fillAmount = 0.f;
  engine::GuiDrawItem clear{{0, 0, 100, 100}, {0, 0, 0, 0}, ""};
  // One item comes through each list: the first has no width left after its fill, the second has
  // an alpha of 0.
  const auto b = build({empty}, {clear});
  EXPECT_TRUE(b.vertices.empty());
}

}  // namespace
