#pragma once
// The on-wall move indicator: a pointer that travels over the wall along one slide of the
// painter, from its cell to where that move would land, again and again. Driven by a
// direction; whoever knows the move to show (the tutorial, a move tip) sets it.
#include <glm/vec2.hpp>
#include <optional>

#include "board/KyBoderManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class KyMoveIndicator : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::ObjRef pointer;  // the UI object moved over the wall; empty: this object

  static constexpr float kPressSeconds = 0.3f;   // rests on the painter
  static constexpr float kTravelSeconds = 0.7f;  // travels along the slide
  static constexpr float kLiftSeconds = 0.4f;    // rests where the move lands
  static constexpr float kCycleSeconds = kPressSeconds + kTravelSeconds + kLiftSeconds;

  // Shows the move on the board, starting the loop over. Nothing is shown for a move that
  // goes nowhere.
  void showMove(KyBoderManager& board, KyBoderManager::MOVE_SIDE side);
  void clear();

  std::optional<KyBoderManager::MOVE_SIDE> move() const {
    return shown_ ? std::optional(side_) : std::nullopt;
  }
  // The cells the shown move starts from and lands on.
  glm::ivec2 fromCell() const { return from_; }
  glm::ivec2 toCell() const { return to_; }
  // Where the pointer stands now, in screen pixels (origin bottom-left).
  glm::vec2 screenPosition() const { return screen_; }

  void update() override;

 private:
  engine::GameObject* pointerObject();
  void place();

  engine::Ref<KyBoderManager> board_;
  KyBoderManager::MOVE_SIDE side_ = KyBoderManager::UNKNOWN;
  bool shown_ = false;
  glm::ivec2 from_{0}, to_{0};
  float time_ = 0.f;
  glm::vec2 screen_{0.f};
};

// Where a point of the world is seen on the screen through the main camera, in pixels with
// the origin at the bottom-left; empty when it lies behind the camera or there is none.
std::optional<glm::vec2> worldToScreenPoint(const glm::vec3& world);
