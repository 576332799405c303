#pragma once
// What an ad wrapper tells the game once a video was watched to its end. The gameplay controller
// listens here, so the ads layer needs no header of the controller's.
#include "engine/core/Event.h"

namespace engine {
class Engine;
}

namespace ads {

// One per engine (engine.service<AdRewards>()).
struct AdRewards {
  explicit AdRewards(engine::Engine&) {}
  // A skip-wall video was watched to its end: the player's reward is the wall skipped.
  engine::Event<> skipWallVideoFinished;
};

}  // namespace ads
