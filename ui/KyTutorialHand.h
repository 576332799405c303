#pragma once
// The tutorial's teaching hand: while the overlay is up it shows, on the wall being played,
// the next move of a shortest way to paint the rest of it, and after every swipe the move that
// follows from where the painter landed.
#include <glm/vec2.hpp>

#include "board/KyMoveIndicator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class KyTutorialHand : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::Ref<KyMoveIndicator> indicator;

  void update() override;

 private:
  const KyBoderManager* board_ = nullptr;
  glm::ivec2 cell_{-1};
  bool solved_ = false;
};
