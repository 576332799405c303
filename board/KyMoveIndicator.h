#pragma once
// The on-wall move indicator: a bar along the slide a move would make from where the painter
// stands, with a head on the landing cell, and, when it has one, a pointer that travels over
// the wall along that slide again and again. The move tip and the tutorial's hand both show
// their moves with it. The bar's pieces live under the board's tiles parent, so they sit on the
// wall and turn with it; the slide is the wall model's.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "board/KyBoderManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "puzzle/Layout.h"

class KyMoveIndicator : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::Ref<KyBoderManager> board;  // the board shown on; the one on the same object when not set
  engine::ObjRef pointer;             // a UI object moved over the wall along the slide; none when empty

  // The tutorial's hint: a dark bar with a diamond head. The move tip: a trail of lilac dots to
  // a ringed landing, so the two never look alike.
  enum class Look { Hint, Tip };
  Look look = Look::Hint;

  static constexpr float kPressSeconds = 0.3f;   // the pointer rests on the painter
  static constexpr float kTravelSeconds = 0.7f;  // travels along the slide
  static constexpr float kLiftSeconds = 0.4f;    // rests where the move lands
  static constexpr float kCycleSeconds = kPressSeconds + kTravelSeconds + kLiftSeconds;

  // Shows the slide of the move from the painter's cell, starting the pointer's loop over;
  // false, showing nothing, when the painter cannot leave that way.
  bool show(puzzle::Move move);
  // The same on that board, which becomes the one shown on.
  bool showMove(KyBoderManager& onBoard, KyBoderManager::MOVE_SIDE side);
  void hide();
  void clear() { hide(); }

  std::optional<puzzle::Move> shown() const { return shown_; }
  std::optional<KyBoderManager::MOVE_SIDE> move() const {
    return shown_ ? std::optional(static_cast<KyBoderManager::MOVE_SIDE>(*shown_)) : std::nullopt;
  }
  // The cells the shown slide enters, landing cell last (the wall model's cell index).
  const std::vector<int>& cells() const { return cells_; }
  // The cells the shown move starts from and lands on.
  glm::ivec2 fromCell() const { return from_; }
  glm::ivec2 toCell() const { return to_; }
  // Where the pointer stands now, in screen pixels (origin bottom-left).
  glm::vec2 screenPosition() const { return screen_; }
  // Whether the pointer is shown: it is left out when it cannot keep clear of the painter.
  bool pointerShown() const;

  void update() override;
  // The bar goes with the indicator; the pointer is left to its own scene.
  void onDestroy() override { dropBar(); }

 private:
  KyBoderManager* boardOf();
  void buildBar(KyBoderManager& b);
  void dropBar();
  void place();
  void buildHintBar(KyBoderManager& b);
  void buildTipTrail(KyBoderManager& b);
  // The part of the slide, from 0 to 1, where the pointer starts: past the painter by as much as
  // the pointer reaches from its point, so it never covers the painter. Empty when it cannot.
  std::optional<float> pointerStart() const;

  std::optional<puzzle::Move> shown_;
  std::vector<int> cells_;
  engine::Ref<KyBoderManager> shownOn_;
  engine::ObjRef bar_;
  glm::ivec2 from_{0}, to_{0};
  float time_ = 0.f;
  glm::vec2 screen_{0.f};
};

// Where a point of the world is seen on the screen through the main camera, in pixels with
// the origin at the bottom-left; empty when it lies behind the camera or there is none.
std::optional<glm::vec2> worldToScreenPoint(const glm::vec3& world);
