#pragma once
// The on-wall move indicator: a bar along the slide a move would make from where the painter
// stands, with a head on the landing cell. The move tip shows its move with it, and a tutorial can
// show the next move of a solution the same way. Its pieces live under the board's tiles parent,
// so they sit on the wall and turn with it.
#include <optional>
#include <vector>

#include "board/KyBoderManager.h"
#include "engine/scene/Ref.h"
#include "puzzle/Layout.h"

class KyTipIndicator : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::Ref<KyBoderManager> board;  // the board on the same object when not set

  // Shows the slide of the move from the painter's cell; false, showing nothing, when the painter
  // cannot leave that way.
  bool show(puzzle::Move move);
  void hide();
  std::optional<puzzle::Move> shown() const { return shown_; }
  // The cells the shown slide enters, landing cell last (the wall model's cell index).
  const std::vector<int>& cells() const { return cells_; }

  void onDestroy() override { hide(); }

 private:
  KyBoderManager* boardOf();
  std::optional<puzzle::Move> shown_;
  std::vector<int> cells_;
  engine::ObjRef root_;
};
