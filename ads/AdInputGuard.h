#pragma once
// While the stand-in network's video covers the screen it takes all input, as a real ad does:
// no touch, drag, click or key reaches the game under it. A release on its close control closes
// it. A press the game saw before the video is ended where the game last saw it, so nothing
// swipes, and a gesture held through the video's end stays the overlay's until it is let go.
#include <set>

#include "ads/AdOverlayView.h"
#include "engine/input/Input.h"

namespace ads {

class AdInputGuard {
 public:
  // What the game sees of this frame's queued input (changed in place). `seen` is what the game
  // saw in the frame before; showing: whether the video shows now. True when the close control
  // was released on.
  bool filter(engine::InputFrame& queued, const engine::Input& seen, bool showing,
              const AdOverlayLayout& layout);
  bool capturing() const { return capturing_; }

 private:
  bool capturing_ = false;
  bool mouseDown_ = false;
  std::set<int> fingers_;  // fingers down since the overlay took the input
};

}  // namespace ads
