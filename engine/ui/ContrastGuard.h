#pragma once
// Text that stands out from what is behind it, when asked (a player's high-contrast choice):
// each canvas text drawn on an opaque fill gets that fill darkened or lightened, its hue kept,
// until the two are at least kMinContrast apart in luminance; a text over the 3D world or a
// see-through shade gets a plate of its own behind it; a small text (under 16 pixels, where
// strokes blur into the fill) is drawn in ink or white, whichever it leans to. Works on the canvas draw list
// only: the objects keep their colours. Made with engine.service<ContrastGuard>().
#include <functional>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

class Engine;
struct UiDrawItem;

class ContrastGuard {
 public:
  static constexpr float kMinContrast = 4.5f;
  static constexpr glm::vec4 kInk{0.05f, 0.06f, 0.12f, 1.f};
  static constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};

  explicit ContrastGuard(Engine& engine);
  ~ContrastGuard();
  ContrastGuard(const ContrastGuard&) = delete;
  ContrastGuard& operator=(const ContrastGuard&) = delete;

  void setEnabled(std::function<bool()> enabled) { enabled_ = std::move(enabled); }

  // What the guard does to one frame's list (the overlay calls it when enabled).
  static void apply(std::vector<UiDrawItem>& items);
  // WCAG contrast of two 0..1 sRGB colours (alpha ignored).
  static float contrast(const glm::vec4& a, const glm::vec4& b);
  // The colour `fill` turned (darker or lighter, hue kept) until it is kMinContrast from `text`.
  static glm::vec4 separated(const glm::vec4& fill, const glm::vec4& text);

 private:
  Engine& engine_;
  int overlay_ = 0;
  std::function<bool()> enabled_;
};

}  // namespace engine
