#pragma once
// The root of a wall layout: prepares its board, turns swipes and arrow keys into painter
// moves while it is the playable wall, and notes when its board is fully painted.
#include <glm/vec3.hpp>

#include "board/KyBoderManager.h"
#include "engine/scene/Ref.h"

class Ky_Wall_Manager : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::Ref<KyBoderManager> board;
  engine::ObjRef envirenment;
  bool canPaint = true;
  bool isFullyPainted = false;
  bool wallSuccessfullyCompleted = false;
  bool is_touched = false;
  glm::vec3 touch_begin_pos{0.f};

  // A swipe counts when it is more than this many inches from its anchor along one axis.
  static constexpr float kSwipeInches = 0.15f;

  void prepare();
  void showPainter(bool animated);
  void hidePainter();
  void hideBoard();

  void touch_begin(const glm::vec3& point);
  void touch_moved(const glm::vec3& point);
  void touch_end(const glm::vec3& point);
  void swipeCheck(const glm::vec3& point);

  void update() override;
};
