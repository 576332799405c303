/*
 * Keeps timed callbacks in a flat list and runs the due ones from resume, which also sets the
 * clock that start measures waits from. Ending a routine only empties its step. resume removes the
 * emptied entries after its loop, so stopping a routine from inside a step leaves the indexes
 * valid.
 */
#include "engine/runtime/Routines.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

int Routines::start(Component& owner, float wait, Step step) {
  const int id = nextId_++;
  routines_.push_back({id, owner.weak_from_this(), now_ + std::max(0.f, wait), std::move(step)});
  return id;
}

void Routines::stop(int id) {
  for (auto& r : routines_)
    if (r.id == id) r.step = nullptr;
}

void Routines::stopAll(const Component& owner) {
  for (auto& r : routines_) {
    auto o = r.owner.lock();
    if (o.get() == &owner) r.step = nullptr;
  }
}

bool Routines::running(int id) const {
  return std::any_of(routines_.begin(), routines_.end(),
                     [id](const Entry& r) { return r.id == id && r.step; });
}

void Routines::resume(double now) {
  now_ = now;
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    auto owner = routines_[i].owner.lock();
    // A routine ends with its component, and when its object goes inactive.
    if (!owner || owner->destroyed() || !owner->gameObject().activeInHierarchy()) routines_[i].step = nullptr;
    if (!routines_[i].step || routines_[i].due > now) continue;
    // A start inside the step can reallocate routines_ and move the stored function while it runs,
    // hence the copy.
    Step step = routines_[i].step;  // the step may start or stop routines
    const float next = step();
    // The routine was stopped while its step ran, so the returned wait is ignored.
    if (!routines_[i].step) continue;
    if (next < 0.f)
      routines_[i].step = nullptr;
    else
      routines_[i].due = now + next;
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Entry& r) { return !r.step; }),
                  routines_.end());
}

}  // namespace engine
