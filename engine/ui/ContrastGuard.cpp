#include "engine/ui/ContrastGuard.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/Pressable.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
constexpr float kTarget = ContrastGuard::kMinContrast + 0.2f;  // a little over, past rounding
constexpr float kOpaque = 0.9f;
constexpr float kPlatePad = 6.f;  // pixels round a text's rectangle
constexpr float kShows = 0.05f;   // an image fainter than this is not seen

float toLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float toSrgb(float l) {
  l = std::clamp(l, 0.f, 1.f);
  return l <= 0.0031308f ? l * 12.92f : 1.055f * std::pow(l, 1.f / 2.4f) - 0.055f;
}
float luminance(const glm::vec4& c) {
  return 0.2126f * toLinear(c.x) + 0.7152f * toLinear(c.y) + 0.0722f * toLinear(c.z);
}
// The colour with its luminance brought to `want`: scaled towards black, or mixed towards
// white in linear light.
glm::vec4 atLuminance(const glm::vec4& c, float want) {
  const float l = luminance(c);
  glm::vec4 lin{toLinear(c.x), toLinear(c.y), toLinear(c.z), c.w};
  if (want <= l) {
    const float k = l > 0.f ? want / l : 0.f;
    lin = {lin.x * k, lin.y * k, lin.z * k, c.w};
  } else {
    const float t = l < 1.f ? (want - l) / (1.f - l) : 0.f;
    lin = {lin.x + (1.f - lin.x) * t, lin.y + (1.f - lin.y) * t, lin.z + (1.f - lin.z) * t, c.w};
  }
  return {toSrgb(lin.x), toSrgb(lin.y), toSrgb(lin.z), c.w};
}
// Below this size (pixels) a glyph's strokes are thinner than a pixel or two and blend into the
// fill: such a text is drawn in ink or white, whichever it leans to, to stand out all the same.
constexpr float kSmallText = 16.f;
glm::vec4 extreme(const glm::vec4& text, bool dark) {
  glm::vec4 c = dark ? ContrastGuard::kInk : ContrastGuard::kWhite;
  c.w = text.w;
  return c;
}
bool inside(const UiRect& r, glm::vec2 p) {
  return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.w && p.y <= r.y + r.h;
}
bool overlapping(const UiRect& a, const UiRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
// A text's plate, its rectangle and a margin, kept off the images already drawn beside the text
// (a control next to its label): the plate goes no further than the text that way.
UiRect plateFor(const UiRect& text, const std::vector<UiDrawItem>& drawn) {
  float x0 = text.x - kPlatePad, y0 = text.y - kPlatePad;
  float x1 = text.x + text.w + kPlatePad, y1 = text.y + text.h + kPlatePad;
  for (const UiDrawItem& d : drawn) {
    const UiRect& r = d.rect;
    if (d.kind != UiDrawKind::Image || d.color.w < kShows || overlapping(r, text) ||
        !overlapping(r, UiRect{x0, y0, x1 - x0, y1 - y0}))
      continue;
    if (r.x + r.w <= text.x)
      x0 = std::max(x0, std::min(text.x, r.x + r.w));
    else if (r.x >= text.x + text.w)
      x1 = std::min(x1, std::max(text.x + text.w, r.x));
    else if (r.y + r.h <= text.y)
      y0 = std::max(y0, std::min(text.y, r.y + r.h));
    else
      y1 = std::min(y1, std::max(text.y + text.h, r.y));
  }
  return {x0, y0, x1 - x0, y1 - y0};
}
// The last opaque image in the list that covers the point: what is drawn right behind it, or
// null over the world or a see-through shade.
UiDrawItem* opaqueBehind(std::vector<UiDrawItem>& drawn, glm::vec2 at) {
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
    if (it->kind == UiDrawKind::Image && inside(it->rect, at)) return it->color.w >= kOpaque ? &*it : nullptr;
  return nullptr;
}
}  // namespace

ContrastGuard::ContrastGuard(Engine& engine) : engine_(engine) {
  overlay_ = engine_.service<CanvasDrawList>().addOverlay([this](std::vector<UiDrawItem>& items) {
    if (!enabled_ || !enabled_()) return;
    apply(items);
    std::vector<const GameObject*> faces;
    for (Button* b : pressableButtons(engine_))
      if (const GameObject* face = faceOf(*b)) faces.push_back(face);
    const glm::vec2 screen = uiScreenSize();
    outlineControls(items, faces, std::max(2.f, std::round(std::min(screen.x, screen.y) / 180.f)));
  });
}

ContrastGuard::~ContrastGuard() {
  if (auto* list = engine_.findService<CanvasDrawList>()) list->removeOverlay(overlay_);
}

float ContrastGuard::contrast(const glm::vec4& a, const glm::vec4& b) {
  const float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

glm::vec4 ContrastGuard::separated(const glm::vec4& fill, const glm::vec4& text) {
  if (contrast(fill, text) >= kMinContrast) return fill;
  const float lt = luminance(text);
  const float darker = (lt + 0.05f) / kTarget - 0.05f;   // the fill below the text
  const float lighter = kTarget * (lt + 0.05f) - 0.05f;  // or above it
  // The way the fill already leans, unless there is no room that way.
  const bool down = luminance(fill) <= lt ? darker >= 0.f : lighter > 1.f;
  return atLuminance(fill, down ? std::max(darker, 0.f) : std::min(lighter, 1.f));
}

void ContrastGuard::apply(std::vector<UiDrawItem>& items) {
  std::vector<UiDrawItem> out;
  out.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    UiDrawItem& item = items[i];
    if (item.kind != UiDrawKind::Text || item.color.w < kOpaque) {
      out.push_back(item);
      continue;
    }
    // What is drawn right behind the text's middle: the last image before it that covers it.
    if (UiDrawItem* fill = opaqueBehind(out, item.rect.center())) {
      if (item.fontSize < kSmallText)
        item.color = extreme(item.color, luminance(item.color) <= luminance(fill->color));
      fill->color = separated(fill->color, item.color);
    } else {
      // Over the world or a see-through shade: a plate of its own, light under dark words and
      // dark under light ones.
      UiDrawItem plate;
      plate.kind = UiDrawKind::Image;
      plate.sprite = "rounded";
      plate.sortingOrder = item.sortingOrder;
      plate.rect = plateFor(item.rect, out);
      const glm::vec4 light{0.99f, 0.97f, 0.92f, 1.f}, dark{0.1f, 0.11f, 0.16f, 1.f};
      if (item.fontSize < kSmallText) item.color = extreme(item.color, luminance(item.color) <= 0.18f);
      plate.color = contrast(light, item.color) >= contrast(dark, item.color) ? light : dark;
      out.push_back(plate);
    }
    out.push_back(item);
  }
  items = std::move(out);
}

void ContrastGuard::outlineControls(std::vector<UiDrawItem>& items,
                                    const std::vector<const GameObject*>& faces, float t) {
  if (faces.empty()) return;
  std::vector<UiDrawItem> out;
  out.reserve(items.size() + faces.size());
  for (UiDrawItem& item : items) {
    const bool face = item.kind == UiDrawKind::Image && item.color.w >= kShows &&
                      std::find(faces.begin(), faces.end(), item.object.get()) != faces.end();
    if (face) {
      item.color.w = 1.f;  // a see-through plate made solid: its own colour is what shows
      const UiDrawItem* behind = opaqueBehind(out, item.rect.center());
      if (!behind || contrast(item.color, behind->color) < kMinControlContrast + 0.2f) {
        const glm::vec4& against = behind ? behind->color : item.color;
        UiDrawItem outline = item;
        outline.object = {};
        outline.rect = {item.rect.x - t, item.rect.y - t, item.rect.w + 2.f * t, item.rect.h + 2.f * t};
        outline.color = contrast(kInk, against) >= contrast(kWhite, against) ? kInk : kWhite;
        outline.fillAmount = 1.f;
        outline.fillMethod = FillMethod::None;
        out.push_back(outline);
      }
    }
    out.push_back(std::move(item));
  }
  items = std::move(out);
}

}  // namespace engine
