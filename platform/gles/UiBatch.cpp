/*
 * Flattens the draw lists into one vertex array plus runs that each need at most one texture. Each
 * list item becomes a Quad, or one per glyph for text, and emit appends it as two triangles and
 * extends or opens a run. Drawing order is the order of the emit calls, so runs are never sorted
 * or merged across a texture change: textures A, B, A give three runs.
 */
#include "platform/gles/UiBatch.h"

#include <algorithm>
#include <cmath>

#include "platform/gles/Font.h"

namespace render {
namespace {

std::uint8_t unitByte(float v) {
  if (!(v > 0.f)) return 0;
  if (v >= 1.f) return 255;
  return static_cast<std::uint8_t>(std::lround(v * 255.f));
}

struct Quad {
  engine::UiRect whole;  // the shape's full rectangle
  engine::UiRect drawn;  // the part covered (a filled image covers less)
  glm::vec2 uvMin{0.f}, uvMax{1.f};
  glm::vec4 color{1.f};
  UiShape shape = UiShape::Plain;
  float radius = 0.f;
  glm::vec4 fill{0.f};
  std::string texture;
};

void emit(UiBatch& out, const Quad& q) {
  // Shapes that sample nothing join whatever run is open; a run takes the texture of the first
  // member that samples one.
  const bool samples = !q.texture.empty();
  // Plain, A, plain, B gives two runs: the first opens without a texture, adopts A and takes the
  // second plain quad, then B opens another. The start index is read before this quad's vertices
  // are pushed.
  if (out.segments.empty() ||
      (samples && !out.segments.back().texture.empty() && out.segments.back().texture != q.texture))
    out.segments.push_back({static_cast<std::uint32_t>(out.vertices.size()), 0, q.texture});
  if (samples && out.segments.back().texture.empty()) out.segments.back().texture = q.texture;
  const glm::vec2 centre = q.whole.center();
  const glm::vec2 lo = q.drawn.min(), hi = q.drawn.max();
  const glm::vec2 wlo = q.whole.min(), wsize = q.whole.size();
  auto corner = [&](float x, float y) {
    UiVertex v{};
    v.position[0] = x;
    v.position[1] = y;
    v.local[0] = x - centre.x;
    v.local[1] = y - centre.y;
    // Texture coordinates follow the whole rectangle, so a filled image is cut, not squeezed.
    const float u = wsize.x > 0.f ? (x - wlo.x) / wsize.x : 0.f;
    // A rectangle without height would divide by zero here, so its coordinate is pinned to 0.
    const float t = wsize.y > 0.f ? (y - wlo.y) / wsize.y : 0.f;
    v.uv[0] = q.uvMin.x + (q.uvMax.x - q.uvMin.x) * u;
    v.uv[1] = q.uvMin.y + (q.uvMax.y - q.uvMin.y) * t;
    v.color[0] = unitByte(q.color.x);
    v.color[1] = unitByte(q.color.y);
    v.color[2] = unitByte(q.color.z);
    v.color[3] = unitByte(q.color.w);
    // Half sizes come from the whole rectangle, as local does, so a partly filled rounded panel
    // keeps its full outline and is merely cut off.
    v.shape[0] = q.whole.w * 0.5f;
    v.shape[1] = q.whole.h * 0.5f;
    v.shape[2] = q.radius;
    v.shape[3] = static_cast<float>(q.shape);
    v.fill[0] = q.fill.x;
    v.fill[1] = q.fill.y;
    v.fill[2] = q.fill.z;
    return v;
  };
  const UiVertex a = corner(lo.x, lo.y), b = corner(hi.x, lo.y), c = corner(lo.x, hi.y),
                 d = corner(hi.x, hi.y);
  // Both triangles share the edge b-c and wind counter-clockwise with y up.
  for (const UiVertex& v : {a, b, c, c, b, d}) out.vertices.push_back(v);
  out.segments.back().count += 6;
}

// The part of the rectangle a horizontal or vertical fill shows.
engine::UiRect filledPart(const engine::UiDrawItem& item) {
  engine::UiRect r = item.rect;
  const float f = std::clamp(item.fillAmount, 0.f, 1.f);
  if (item.fillMethod == engine::FillMethod::Horizontal) {
    const float w = r.w * f;
    // Origin 1 keeps the far edge fixed: x 100, width 200 and amount 0.25 give width 50 starting
    // at x 250.
    if (item.fillOrigin == 1) r.x += r.w - w;
    r.w = w;
  } else if (item.fillMethod == engine::FillMethod::Vertical) {
    const float h = r.h * f;
    if (item.fillOrigin == 1) r.y += r.h - h;
    r.h = h;
  }
  return r;
}

void addImage(UiBatch& out, const engine::UiDrawItem& item, float uiScale, const UiSources& sources) {
  Quad q;
  q.whole = item.rect;
  q.drawn = filledPart(item);
  // A linear fill of amount 0 ends here. Radial fills keep their full rectangle and are cut per
  // pixel by the shader.
  if (q.drawn.w <= 0.f || q.drawn.h <= 0.f) return;
  q.color = item.color;
  const bool radial = item.fillMethod == engine::FillMethod::Radial90 ||
                      item.fillMethod == engine::FillMethod::Radial180 ||
                      item.fillMethod == engine::FillMethod::Radial360;
  // The fragment shader tells the radial methods apart by thresholds at 2.5, 3.5 and 4.5, so the
  // enum's numbers must stay in step with it.
  if (radial)
    q.fill = {static_cast<float>(item.fillMethod), std::clamp(item.fillAmount, 0.f, 1.f),
              static_cast<float>(item.fillOrigin), 0.f};
  // The two built-in names are tested first, so an image with either name is never looked up. A
  // name that nothing answers stays Plain and draws as a flat coloured rectangle.
  if (item.sprite == "rounded") {
    q.shape = UiShape::Rounded;
    // Capped at half the shorter side: a 300 by 60 panel at scale 1 gets 30, not 40.
    q.radius = std::min({kRoundedCorner * uiScale, item.rect.w * 0.5f, item.rect.h * 0.5f});
  } else if (item.sprite == "ribbon") {
    q.shape = UiShape::Ribbon;
  } else if (!item.sprite.empty() && sources.texture && sources.texture(item.sprite)) {
    q.shape = UiShape::Textured;
    q.texture = item.sprite;
    // Image rows are stored top first: flip v so the picture stands upright.
    q.uvMin = {0.f, 1.f};
    q.uvMax = {1.f, 0.f};
  }
  emit(out, q);
}

void addText(UiBatch& out, const engine::UiDrawItem& item, const UiSources& sources) {
  Font* font = sources.font ? sources.font(item.font) : nullptr;
  if (!font || !font->loaded()) {
    ++out.textsSkipped;
    return;
  }
  for (const TextQuad& t : layoutText(*font, item.text, item.rect, item.fontSize, item.alignment)) {
    Quad q;
    q.whole = q.drawn = engine::UiRect::fromCorners(t.min, t.max);
    q.uvMin = t.uvMin;
    q.uvMax = t.uvMax;
    q.color = item.color;
    q.shape = UiShape::Text;
    // The prefix keeps a font's atlas apart from an image of the same name, which would otherwise
    // share its run.
    q.texture = kFontTexturePrefix + item.font;
    emit(out, q);
  }
}

}  // namespace

void buildUi(UiBatch& out, const std::vector<engine::UiDrawItem>& canvas,
             const std::vector<engine::GuiDrawItem>& gui, float uiScale, const UiSources& sources) {
  buildUi(out, canvas, gui, {}, uiScale, sources);
}

void buildUi(UiBatch& out, const std::vector<engine::UiDrawItem>& canvas,
             const std::vector<engine::GuiDrawItem>& gui, const std::vector<engine::UiDrawItem>& overlay,
             float uiScale, const UiSources& sources) {
  // Resetting all three lets the caller reuse one batch every frame, and clear keeps the vectors'
  // capacity.
  out.vertices.clear();
  out.segments.clear();
  out.textsSkipped = 0;
  for (const auto& item : canvas) {
    if (item.kind == engine::UiDrawKind::Image)
      addImage(out, item, uiScale, sources);
    else
      addText(out, item, sources);
  }
  for (const auto& item : gui) {
    // Written as a negation so that a NaN alpha is skipped too.
    if (!(item.color.w > 0.f) || item.rect.w <= 0.f || item.rect.h <= 0.f) continue;
    Quad q;
    q.whole = q.drawn = item.rect;
    q.color = item.color;
    if (!item.texture.empty() && sources.texture && sources.texture(item.texture)) {
      q.shape = UiShape::Textured;
      q.texture = item.texture;
      q.uvMin = {0.f, 1.f};
      q.uvMax = {1.f, 0.f};
    }
    emit(out, q);
  }
  for (const auto& item : overlay) {
    if (item.kind == engine::UiDrawKind::Image)
      addImage(out, item, uiScale, sources);
    else
      addText(out, item, sources);
  }
}

}  // namespace render
