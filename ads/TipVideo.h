#pragma once
// The move tip's rewarded video on phones: a placement of its own ("tipVideo") and a callback of
// its own, apart from adsrewrded and its skip-wall reward. Only a video watched to its end pays
// for the tip; a skipped or failed one gives nothing. One per engine:
// engine.service<ads::TipVideo>().
#include <functional>

namespace engine {
class Engine;
}

namespace ads {

class TipVideo {
 public:
  explicit TipVideo(engine::Engine&) {}
  // Shows the video when it is ready and calls onFinished once it was watched to its end. False,
  // showing nothing, when the placement is not ready or a tip video is already on screen.
  bool request(std::function<void()> onFinished);
  bool showing() const { return showing_; }

 private:
  bool showing_ = false;
  int generation_ = 0;  // a result for an older request than the last one is ignored
};

}  // namespace ads
