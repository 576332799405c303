#include "engine/ui/ContrastGuard.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/ui/CanvasDrawList.h"

namespace engine {
namespace {
constexpr float kTarget = ContrastGuard::kMinContrast + 0.2f;  // a little over, past rounding
constexpr float kOpaque = 0.9f;
constexpr float kPlatePad = 6.f;  // pixels round a text's rectangle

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
}  // namespace

ContrastGuard::ContrastGuard(Engine& engine) : engine_(engine) {
  overlay_ = engine_.service<CanvasDrawList>().addOverlay([this](std::vector<UiDrawItem>& items) {
    if (enabled_ && enabled_()) apply(items);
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
    const glm::vec2 at = item.rect.center();
    long behind = -1;
    for (long j = static_cast<long>(out.size()) - 1; j >= 0; --j)
      if (out[static_cast<std::size_t>(j)].kind == UiDrawKind::Image &&
          inside(out[static_cast<std::size_t>(j)].rect, at)) {
        behind = j;
        break;
      }
    if (behind >= 0 && out[static_cast<std::size_t>(behind)].color.w >= kOpaque) {
      UiDrawItem& fill = out[static_cast<std::size_t>(behind)];
      if (item.fontSize < kSmallText)
        item.color = extreme(item.color, luminance(item.color) <= luminance(fill.color));
      fill.color = separated(fill.color, item.color);
    } else {
      // Over the world or a see-through shade: a plate of its own, light under dark words and
      // dark under light ones.
      UiDrawItem plate;
      plate.kind = UiDrawKind::Image;
      plate.sprite = "rounded";
      plate.sortingOrder = item.sortingOrder;
      plate.rect = {item.rect.x - kPlatePad, item.rect.y - kPlatePad, item.rect.w + 2.f * kPlatePad,
                    item.rect.h + 2.f * kPlatePad};
      const glm::vec4 light{0.99f, 0.97f, 0.92f, 1.f}, dark{0.1f, 0.11f, 0.16f, 1.f};
      if (item.fontSize < kSmallText) item.color = extreme(item.color, luminance(item.color) <= 0.18f);
      plate.color = contrast(light, item.color) >= contrast(dark, item.color) ? light : dark;
      out.push_back(plate);
    }
    out.push_back(item);
  }
  items = std::move(out);
}

}  // namespace engine
