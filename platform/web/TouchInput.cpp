#include "platform/web/TouchInput.h"

#include <algorithm>

namespace platform {

TouchInput::Finger* TouchInput::find(long identifier) {
  // The newest record wins: a finger already told to end may share its identifier with a new one.
  for (auto it = fingers_.rbegin(); it != fingers_.rend(); ++it)
    if (it->identifier == identifier && !it->ending) return &*it;
  return nullptr;
}

int TouchInput::freeId() const {
  for (int id = 0;; ++id)
    if (std::none_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
      return id;
}

void TouchInput::began(long identifier, glm::vec2 position) {
  if (Finger* f = find(identifier)) {  // a start we already have: only the position is news
    f->position = position;
    return;
  }
  const bool primary =
      std::none_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.primary; });
  fingers_.push_back({identifier, freeId(), position, position, position, primary});
}

void TouchInput::moved(long identifier, glm::vec2 position) {
  if (Finger* f = find(identifier)) f->position = position;
}

void TouchInput::ended(long identifier, glm::vec2 position, bool canceled) {
  if (Finger* f = find(identifier)) {
    f->position = position;
    f->ending = true;
    f->canceled = canceled;
  }
}

void TouchInput::fill(engine::InputFrame& frame, bool asMouse) {
  for (Finger& f : fingers_) {
    engine::TouchPhase phase;
    if (!f.beganTold) {
      // The start is told where the finger came down; what happened since waits a frame.
      phase = engine::TouchPhase::Began;
      f.told = f.down;
      f.beganTold = true;
    } else if (f.ending) {
      phase = f.canceled ? engine::TouchPhase::Canceled : engine::TouchPhase::Ended;
      f.told = f.position;
      f.endTold = true;
    } else {
      phase = f.position != f.told ? engine::TouchPhase::Moved : engine::TouchPhase::Stationary;
      f.told = f.position;
    }
    if (!asMouse) {
      frame.touches.push_back({f.id, f.told, phase});
      continue;
    }
    if (!f.primary) continue;
    frame.hasMouse = true;
    frame.mousePosition = f.told;
    if (phase == engine::TouchPhase::Began)
      frame.mouseDown = true;
    else if (phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled)
      frame.mouseUp = true;
    else
      frame.mouseHeld = true;
  }
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.endTold; }),
                 fingers_.end());
}

}  // namespace platform
