/*
 * Keeps tweens and sequences in one list, in creation order, and steps the top-level ones from a
 * frame hook. The factory methods append through make, fill in the end value and return a
 * reference for further setup. Stopping an animation leaves its entry in the list; sweep, run at
 * the start of advance, is what erases it. So callbacks may kill or create animations in the
 * middle of a step: the list can grow there but does not shrink. Tweens inside a sequence sit in
 * the same list with parent_ set and are left to their sequence to step.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

Tweens::Tweens(Engine& engine) : engine_(engine) {
  hookId_ = engine_.addFrameHook(FramePhase::AfterRoutines, [this](float dt) { advance(dt); });
}

// The hook's lambda captures this, so it must be gone before the module is.
Tweens::~Tweens() { engine_.removeFrameHook(hookId_); }

Tweens& Tweens::get() { return Engine::current().service<Tweens>(); }

Tween& Tweens::make(Tween::Kind kind, GameObject* target, float duration) {
  // The list holds pointers, so when it grows the tween itself stays put and references returned
  // earlier remain good. The default ease is read here, at creation.
  animations_.push_back(std::unique_ptr<Tween>(new Tween(kind, target, duration, defaultEase_)));
  return static_cast<Tween&>(*animations_.back());
}

Tween& Tweens::moveLocal(GameObject& object, const glm::vec3& to, float duration) {
  Tween& t = make(Tween::Kind::LocalPosition, &object, duration);
  t.v1_ = to;
  return t;
}

Tween& Tweens::moveLocal(GameObject& object, Axis axis, float to, float duration) {
  Tween& t = make(Tween::Kind::LocalPositionAxis, &object, duration);
  t.axis_ = static_cast<int>(axis);
  t.f1_ = to;
  return t;
}

Tween& Tweens::move(GameObject& object, const glm::vec3& worldTo, float duration) {
  Tween& t = make(Tween::Kind::Position, &object, duration);
  t.v1_ = worldTo;
  return t;
}

Tween& Tweens::scaleLocal(GameObject& object, const glm::vec3& to, float duration) {
  Tween& t = make(Tween::Kind::LocalScale, &object, duration);
  t.v1_ = to;
  return t;
}

Tween& Tweens::scaleLocal(GameObject& object, Axis axis, float to, float duration) {
  Tween& t = make(Tween::Kind::LocalScaleAxis, &object, duration);
  t.axis_ = static_cast<int>(axis);
  t.f1_ = to;
  return t;
}

Tween& Tweens::rotateLocalTo(GameObject& object, const glm::quat& to, float duration) {
  Tween& t = make(Tween::Kind::LocalRotation, &object, duration);
  // Interpolating rotations needs a unit quaternion.
  t.q1_ = glm::normalize(to);
  return t;
}

Tween& Tweens::rotateLocalBy(GameObject& object, const glm::vec3& degrees, float duration) {
  Tween& t = make(Tween::Kind::AddLocalRotation, &object, duration);
  // Kept as degrees, because a quaternion cannot tell a full turn from none: 450 would come out as
  // 90.
  t.v1_ = degrees;
  return t;
}

Tween& Tweens::floatTo(GameObject* owner, std::function<float()> get, std::function<void(float)> set,
                       float to, float duration) {
  Tween& t = make(Tween::Kind::Float, owner, duration);
  t.get_ = std::move(get);
  t.set_ = std::move(set);
  t.f1_ = to;
  return t;
}

Tween& Tweens::floatTo(Component& owner, std::function<float()> get, std::function<void(float)> set, float to,
                       float duration) {
  Tween& t = floatTo(&owner.gameObject(), std::move(get), std::move(set), to, duration);
  // The target is the object, which may outlive this component, so the guard ties the tween to the
  // component as well.
  t.setGuard(owner.shared_from_this());
  return t;
}

Sequence& Tweens::sequence() {
  animations_.push_back(std::unique_ptr<Sequence>(new Sequence()));
  return static_cast<Sequence&>(*animations_.back());
}

int Tweens::kill(int id) {
  // Unnamed animations share kNoId, so without this test the call would stop all of them.
  if (id == Animation::kNoId) return 0;
  int n = 0;
  for (auto& a : animations_)
    if (a->id_ == id && !a->ended()) {
      a->kill();
      ++n;
    }
  return n;
}

int Tweens::killTarget(GameObject& object) {
  int n = 0;
  for (auto& a : animations_)
    if (!a->ended() && a->target() == &object) {
      a->kill();
      ++n;
    }
  return n;
}

int Tweens::killStandalone(GameObject& object) {
  int n = 0;
  for (auto& a : animations_)
    if (!a->ended() && !a->parent_ && a->target() == &object) {
      a->kill();
      ++n;
    }
  return n;
}

void Tweens::killAll() {
  for (auto& a : animations_)
    if (!a->ended()) a->kill();
}

int Tweens::complete(int id) {
  if (id == Animation::kNoId) return 0;
  // Callbacks may make new animations; those are not part of this call.
  std::vector<Animation*> found;
  // Gathered first because a callback that makes an animation can reallocate animations_ and break
  // a loop running over it.
  for (auto& a : animations_)
    if (a->id_ == id && !a->parent_ && a->isActive()) found.push_back(a.get());
  int n = 0;
  for (Animation* a : found) {
    if (!a->isActive()) continue;  // an earlier one's callback killed it
    a->finishNow();
    // An endless animation is still running after finishNow, so only those that really completed
    // are counted.
    if (a->completed_) ++n;
  }
  return n;
}

// Tweens inside a sequence are matched too, unlike in count, which skips anything with a parent_.
bool Tweens::isTweening(int id) const {
  if (id == Animation::kNoId) return false;
  return std::any_of(animations_.begin(), animations_.end(),
                     [id](const auto& a) { return a->id_ == id && a->isActive(); });
}

int Tweens::count() const {
  return static_cast<int>(std::count_if(animations_.begin(), animations_.end(),
                                        [](const auto& a) { return !a->parent_ && a->isActive(); }));
}

int Tweens::countShowing() const {
  return static_cast<int>(std::count_if(animations_.begin(), animations_.end(), [](const auto& a) {
    if (a->parent_ || !a->isActive()) return false;
    GameObject* t = a->target();
    // An animation without a target counts as showing, since nothing tells that it is hidden.
    return !t || t->activeInHierarchy();
  }));
}

std::vector<int> Tweens::runningIds() const {
  std::vector<int> ids;
  for (const auto& a : animations_)
    if (a->id_ != Animation::kNoId && a->isActive()) ids.push_back(a->id_);
  // unique drops only neighbouring duplicates, so the sort has to come first: 7, 3, 7 becomes 3,
  // 7, 7 and then 3, 7.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

void Tweens::sweep() {
  // Mark first, then erase: a sequence's tweens go with it, and the test reads the sequence.
  bool any = false;
  const auto gone = [](const Animation& a) { return a.ended() || a.targetLost(); };
  for (auto& a : animations_) {
    // A sequence's tweens stay while it lives, even ended ones, and go when it goes.
    a->doomed_ = a->parent_ ? gone(*a->parent_) : gone(*a);
    any = any || a->doomed_;
  }
  if (!any) return;
  animations_.erase(
      std::remove_if(animations_.begin(), animations_.end(), [](const auto& a) { return a->doomed_; }),
      animations_.end());
}

void Tweens::advance(float dt) {
  // A callback that advances again would replay part of this step.
  if (advancing_) return;
  // Written as a negated test so that NaN, which fails every comparison, becomes 0 along with
  // negative steps.
  if (!(dt >= 0.f)) dt = 0.f;
  advancing_ = true;
  sweep();
  // The count is fixed before the loop, so animations added by callbacks wait for the next step.
  // Indexing is needed because such an addition can reallocate the list and invalidate iterators.
  const std::size_t n = animations_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Animation* a = animations_[i].get();
    // Stepping a sequence's tween here as well would advance it twice. The ended test catches an
    // animation stopped by an earlier one's callback in this same step.
    if (!a->parent_ && !a->ended()) a->advance(dt);
  }
  advancing_ = false;
}

}  // namespace engine
