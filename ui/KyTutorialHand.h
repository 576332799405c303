#pragma once
// The tutorial's teaching hand: while the overlay is up it shows, on the wall being played,
// the next move of a shortest way to paint the rest of it, and after every swipe the move that
// follows from where the painter landed. A move clears the shown one at once; a hand let go
// (the hint of later levels, after their first move) shows nothing more.
#include <glm/vec2.hpp>
#include <optional>

#include "board/KyMoveIndicator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "puzzle/MoveTip.h"

class KyTutorialHand : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::Ref<KyMoveIndicator> indicator;

  void update() override;
  // The hand's bar leaves the wall with the overlay.
  void onDisable() override;

  // A move was made: what was shown goes now; the next move is shown once the painter lands.
  void moveMade();
  // Nothing more from this hand until it is taken up again.
  void letGo();
  void takeUp() { letGo_ = false; }
  bool lettingGo() const { return letGo_; }
  // While the move tip shows, the hand keeps off the wall so the two never lie on each other.
  void setMakingWay(bool way);

 private:
  const KyBoderManager* board_ = nullptr;
  glm::ivec2 cell_{-1};
  bool solved_ = false;
  bool letGo_ = false;
  bool makingWay_ = false;
  // The next move being worked out, a slice a frame, on a wall where it takes longer than one.
  std::optional<puzzle::TipSearch> search_;
};
