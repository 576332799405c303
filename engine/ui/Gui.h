#pragma once
// Immediate drawing from Component::onGUI: a tint and rectangles in screen pixels (origin at
// the bottom-left). Each frame's calls are recorded in the GuiDrawList, cleared as the next
// frame begins, for a renderer to draw and tests to read.
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/ui/UiRect.h"

namespace engine {

class Engine;

struct GuiDrawItem {
  UiRect rect;          // screen pixels
  glm::vec4 color;      // with the tint applied
  std::string texture;  // empty: a plain colour
};

class GuiDrawList {
 public:
  explicit GuiDrawList(Engine& engine);
  ~GuiDrawList();
  GuiDrawList(const GuiDrawList&) = delete;
  GuiDrawList& operator=(const GuiDrawList&) = delete;

  const std::vector<GuiDrawItem>& items() const { return items_; }
  void add(GuiDrawItem item) { items_.push_back(std::move(item)); }
  // Drops the recorded items and resets the tint to white.
  void clear();
  glm::vec4 tint{1.f};

 private:
  Engine& engine_;
  int hook_ = 0;
  std::vector<GuiDrawItem> items_;
};

// Draws into the current engine's GuiDrawList.
class Gui {
 public:
  static void setColor(const glm::vec4& tint);
  static glm::vec4 color();
  static UiRect screenRect();
  static void drawFullScreen();  // the whole screen in the tint
  static void drawRect(const UiRect& rect, const glm::vec4& color);
  static void drawTexture(const UiRect& rect, const std::string& texture);
};

}  // namespace engine
