#pragma once
// Text and controls that stand out from what is behind them, when asked (a player's
// high-contrast choice). Each canvas text drawn on an opaque fill gets that fill darkened or
// lightened, its hue kept, until the two are at least kMinContrast apart in luminance; a text
// over the 3D world or a see-through shade gets a plate of its own behind it; a small text
// (under 16 pixels, where strokes blur into the fill) is drawn in ink or white, whichever it
// leans to. Each control a player could press has its face (faceOf) made solid and, unless it
// already stands kMinControlContrast from the fill behind it, an outline round it in ink or
// white, whichever stands further from that fill (over the world, whose colours the canvas does
// not know: the opposite of the face's own lightness). Works on the canvas draw list only: the
// objects keep their colours. Made with engine.service<ContrastGuard>().
#include <functional>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

class Engine;
class GameObject;
struct UiDrawItem;

class ContrastGuard {
 public:
  static constexpr float kMinContrast = 4.5f;
  static constexpr float kMinControlContrast = 3.f;
  static constexpr glm::vec4 kInk{0.05f, 0.06f, 0.12f, 1.f};
  static constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};

  explicit ContrastGuard(Engine& engine);
  ~ContrastGuard();
  ContrastGuard(const ContrastGuard&) = delete;
  ContrastGuard& operator=(const ContrastGuard&) = delete;

  void setEnabled(std::function<bool()> enabled) { enabled_ = std::move(enabled); }

  // What the guard does to one frame's list (the overlay calls it when enabled): the texts,
  // then the controls whose faces are given (outlines `thickness` pixels wide).
  static void apply(std::vector<UiDrawItem>& items);
  static void outlineControls(std::vector<UiDrawItem>& items, const std::vector<const GameObject*>& faces,
                              float thickness);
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
