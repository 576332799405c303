/*
 * Works out where the parts of the video overlay lie and turns the overlay's state into draw
 * items. The layout depends on the screen size alone, so the network's input hook and the state
 * report get the same close rectangle as the drawing. Sizes are in reference units times the
 * canvas scale, and the parts are stacked from the video panel outwards.
 */
#include "ads/AdOverlayView.h"

#include <algorithm>
#include <cmath>

#include "ads/AdNetwork.h"
#include "engine/ui/Canvas.h"

namespace ads {
namespace {
constexpr const char* kFont = "DejaVuSans-Bold";
constexpr float kReferenceWidth = 1080.f, kReferenceHeight = 1920.f;

// Turns a centre into a corner: centre 540, 1020 with size 840 by 472.5 gives x 120, y 783.75.
engine::UiRect centred(float cx, float cy, float w, float h) { return {cx - w * 0.5f, cy - h * 0.5f, w, h}; }

engine::UiDrawItem image(const engine::UiRect& rect, const glm::vec4& color, const char* sprite) {
  engine::UiDrawItem item;
  item.kind = engine::UiDrawKind::Image;
  item.rect = rect;
  item.color = color;
  item.sprite = sprite;
  return item;
}

engine::UiDrawItem text(const engine::UiRect& rect, const glm::vec4& color, std::string words, float size) {
  engine::UiDrawItem item;
  item.kind = engine::UiDrawKind::Text;
  item.rect = rect;
  item.color = color;
  item.text = std::move(words);
  item.font = kFont;
  item.fontSize = size;
  item.alignment = engine::TextAlignment::MiddleCenter;
  return item;
}
}  // namespace

AdOverlayLayout layoutAdOverlay(float screenWidth, float screenHeight) {
  AdOverlayLayout l;
  // A screen of zero size counts as one pixel, so the scale is not computed from zero.
  const float w = std::max(screenWidth, 1.f), h = std::max(screenHeight, 1.f);
  // The game canvas's own scale (its reference resolution, half width and half height).
  l.scale = engine::Canvas::scaleFor({w, h}, {kReferenceWidth, kReferenceHeight}, 0.5f);
  const float u = l.scale;
  l.screen = {0.f, 0.f, w, h};
  const float cx = w * 0.5f, cy = h * 0.5f;
  // The page's panel: 80 % of the width up to a limit, 16 by 9.
  const float videoW = std::min(w * 0.8f, 840.f * u), videoH = videoW * 9.f / 16.f;
  // At scale 1 on 1080 by 1920 the panel is 840 wide, as 80 % would be 864, and 472.5 high, from y
  // 783.75. The label is centred above it at 1326.25, the countdown below it at 713.75, and the
  // close control spans y 513.75 to 623.75.
  l.video = centred(cx, cy + 60.f * u, videoW, videoH);
  l.label = centred(cx, l.video.y + videoH + 70.f * u, videoW, 60.f * u);
  l.countdown = centred(cx, l.video.y - 70.f * u, videoW, 70.f * u);
  l.close = centred(cx, l.countdown.y - 110.f * u, 300.f * u, 110.f * u);
  return l;
}

std::string adOverlayTitle(const AdOverlay& overlay) {
  return overlay.placement == AdNetwork::kRewardedPlacement ? "Rewarded video" : "Video";
}

std::string adOverlayCountdown(const AdOverlay& overlay) {
  if (!overlay.showing) return "";
  // Rounded up, so 4.2 seconds read "5 s" and "0 s" appears once no time is left.
  return std::to_string(static_cast<int>(std::ceil(std::max(overlay.timeLeft, 0.f)))) + " s";
}

std::vector<engine::UiDrawItem> adOverlayItems(const AdOverlay& overlay, float screenWidth,
                                               float screenHeight) {
  if (!overlay.showing) return {};
  const AdOverlayLayout l = layoutAdOverlay(screenWidth, screenHeight);
  const float u = l.scale;
  const glm::vec4 white(1.f), dark(0.2f, 0.2f, 0.2f, 1.f);
  // Each panel comes before the words that lie on it.
  return {
      image(l.screen, {0.f, 0.f, 0.f, 0.87f}, ""),
      text(l.label, {1.f, 1.f, 1.f, 0.7f}, "ADVERTISEMENT", 34.f * u),
      image(l.video, {1.f, 0.42f, 0.53f, 1.f}, "rounded"),
      text(l.video, white, adOverlayTitle(overlay), 52.f * u),
      text(l.countdown, white, adOverlayCountdown(overlay), 40.f * u),
      image(l.close, white, "rounded"),
      text(l.close, dark, "Close", 40.f * u),
  };
}

}  // namespace ads
