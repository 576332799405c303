#pragma once
// Four small marks in the heads-up display, one per wall of the house in play order: done walls
// wear the level's paint, the wall being painted stands out larger, walls to come are faint.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class KyWallMarkers : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  std::vector<engine::ObjRef> markers;  // slot order, each with an Image

  enum class Mark { ToCome, Current, Done };
  static constexpr float kCurrentScale = 1.35f;

  // The mark of each marker now (as many as there are markers; walls missing read as to come).
  std::vector<Mark> marks() const;

  void update() override;
};
