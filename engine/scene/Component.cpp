/*
 * Passes a component's enabled changes and idle passes on to the world that owns its object,
 * through shared counters, flags and direct calls.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyPending_ && owner_->activeInHierarchy();
}

void Component::markIdle(Pass pass) {
  idlePasses_ |= pass;
  owner_->world_.idleMarked_ = true;
}

void Component::update() { markIdle(kUpdatePass); }
void Component::lateUpdate() { markIdle(kLateUpdatePass); }
void Component::onGUI() { markIdle(kGuiPass); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  ++owner_->world_.enabledEpoch_;
  // While the object is being built or is inactive, just the flag and the epoch change; no enable
  // or disable call is made from here.
  if (owner_->building_ || !owner_->activeInHierarchy()) return;
  if (enabled)
    owner_->world_.enableComponent(*this);
  else
    owner_->world_.disableComponent(*this);
}

}  // namespace engine
