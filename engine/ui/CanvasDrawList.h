#pragma once
// What the canvas draws this frame, in order, for a renderer to draw and tests to read.
// Rebuilt on FramePhase::Canvas; made with engine.service<CanvasDrawList>().
#include <functional>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Engine;

enum class UiDrawKind { Image, Text };

struct UiDrawItem {
  UiDrawKind kind = UiDrawKind::Image;
  ObjRef object;
  UiRect rect;      // screen pixels
  glm::vec4 color;  // alpha multiplied by every group above
  int sortingOrder = 0;
  // Images
  std::string sprite;
  float fillAmount = 1.f;  // clamped to 0..1; 1 when the image is not filled
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;
  // Text
  std::string text;
  std::string font;
  float fontSize = 0.f;  // pixels, with the canvas and every scale above applied
  TextAlignment alignment = TextAlignment::MiddleCenter;
};

class CanvasDrawList {
 public:
  explicit CanvasDrawList(Engine& engine);
  ~CanvasDrawList();
  CanvasDrawList(const CanvasDrawList&) = delete;
  CanvasDrawList& operator=(const CanvasDrawList&) = delete;

  const std::vector<UiDrawItem>& items() const { return items_; }
  // What the frame hook does; callable at any time for a fresh list.
  void rebuild();
  // Something drawn over every canvas that is no object of its own (the keyboard focus ring):
  // called at the end of each rebuild to append its items. Returns an id for removeOverlay.
  int addOverlay(std::function<void(std::vector<UiDrawItem>&)> overlay);
  void removeOverlay(int id);

 private:
  Engine& engine_;
  int hook_ = 0;
  std::vector<UiDrawItem> items_;
  std::vector<std::pair<int, std::function<void(std::vector<UiDrawItem>&)>>> overlays_;
  int nextOverlay_ = 1;
};

}  // namespace engine
