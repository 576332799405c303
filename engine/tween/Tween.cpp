/*
 * Advances timed animations: a tween turns elapsed seconds into a loop number and an eased
 * fraction, then writes the mixed value to its object's transform or through a setter, while a
 * sequence drives tweens and callbacks along one timeline. A standalone tween adds up its time in
 * advance and one in a sequence gets its time from evaluate; both paths meet in render. Start
 * values are read on the first render past the delay unless from supplied them. The killed and
 * completed flags record an ending, and the playing code rechecks them after user callbacks.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {
constexpr double kForever = std::numeric_limits<double>::infinity();

// a + (b - a) * (loop + e), landing exactly on b at the end of the first loop.
float mixLoop(float a, float b, std::int64_t loop, float e) {
  // Returned as is, because a + (b - a) can round to something slightly different from b. Later
  // loops extrapolate: a = 0, b = 10, loop 2, e = 0.5 gives 25.
  if (loop == 0 && e == 1.f) return b;
  return a + (b - a) * (static_cast<float>(loop) + e);
}
glm::vec3 mixLoop(const glm::vec3& a, const glm::vec3& b, std::int64_t loop, float e) {
  if (loop == 0 && e == 1.f) return b;
  return a + (b - a) * (static_cast<float>(loop) + e);
}
}  // namespace

// ---- Animation

bool Animation::isActive() const {
  if (ended() || targetLost()) return false;
  return !parent_ || parent_->isActive();
}

GameObject* Animation::target() const { return hasTarget_ && !targetLost() ? targetRaw_ : nullptr; }

void Animation::setTarget(GameObject* object) {
  hasTarget_ = object != nullptr;
  targetRaw_ = object;
  // Needs an object already owned by a shared_ptr; shared_from_this fails otherwise.
  if (object) target_ = object->shared_from_this();
}

void Animation::setGuard(std::weak_ptr<const void> guard) {
  guard_ = std::move(guard);
  hasGuard_ = true;
}

void Animation::runOnComplete() {
  // A copy: the callback may replace this very function.
  if (onComplete_) {
    auto fn = onComplete_;
    fn();
  }
}

// ---- Tween

Tween::Tween(Kind kind, GameObject* target, float duration, Ease ease)
    : kind_(kind), duration_(duration > 0.f ? duration : 0.f), ease_(ease) {
  setTarget(target);
}

// Also resets amplitude and period, so values from an earlier call don't carry over.
Tween& Tween::ease(Ease e) { return ease(e, kElasticAmplitude, 0.f); }

Tween& Tween::ease(Ease e, float amplitude, float period) {
  ease_ = e;
  amplitude_ = amplitude;
  period_ = period;
  return *this;
}

Tween& Tween::id(int id) {
  id_ = id;
  return *this;
}

Tween& Tween::delay(float seconds) {
  delay_ = seconds > 0.f ? seconds : 0.f;
  return *this;
}

Tween& Tween::loops(int count, LoopType type) {
  // Any negative count becomes -1 for endless, and 0 becomes one play.
  loops_ = count < 0 ? -1 : std::max(count, 1);
  loopType_ = type;
  return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
  onComplete_ = std::move(fn);
  return *this;
}

Tween::ValueType Tween::valueType() const {
  switch (kind_) {
    case Kind::LocalPositionAxis:
    case Kind::LocalScaleAxis:
    case Kind::Float:
      return ValueType::Scalar;
    case Kind::LocalRotation:
    case Kind::AddLocalRotation:
      return ValueType::Rotation;
    default:
      return ValueType::Vector;
  }
}

Tween& Tween::from(float value) {
  // A mismatch leaves hasFrom_ as it was, so the tween still reads its start value from the object
  // or getter unless an earlier from succeeded.
  if (valueType() != ValueType::Scalar) {
    Log::warning("Tween: a float start value given to a tween of a vector or rotation; ignored");
    return *this;
  }
  f0_ = value;
  hasFrom_ = true;
  return *this;
}

Tween& Tween::from(const glm::vec3& value) {
  if (valueType() != ValueType::Vector) {
    Log::warning("Tween: a vector start value given to a tween of a float or rotation; ignored");
    return *this;
  }
  v0_ = value;
  hasFrom_ = true;
  return *this;
}

Tween& Tween::from(const glm::quat& value) {
  if (valueType() != ValueType::Rotation) {
    Log::warning("Tween: a rotation start value given to a tween of a float or vector; ignored");
    return *this;
  }
  // Normalized because begin and slerp treat it as a pure rotation; a scaled quaternion would
  // distort the turn.
  q0_ = glm::normalize(value);
  hasFrom_ = true;
  return *this;
}

double Tween::totalTime() const {
  // Endless loops of zero duration fall through and count as one play. Otherwise a delay of 0.5
  // and three loops of 2 seconds give 6.5.
  if (loops_ < 0 && duration_ > 0.f) return kForever;
  return static_cast<double>(delay_) + static_cast<double>(duration_) * std::max(loops_, 1);
}

void Tween::advance(double dt) {
  position_ += dt;
  render(position_);
}

void Tween::finishNow() {
  if (ended() || (loops_ < 0 && duration_ > 0.f)) return;
  // Infinity is past any delay and any finite number of loops, so render takes its finishing
  // branch.
  render(kForever);
}

// Runs once, from the first render past the delay, so a tween that follows another starts from the
// value the earlier one left.
void Tween::begin(GameObject* object) {
  if (!hasFrom_) {
    switch (kind_) {
      case Kind::LocalPosition:
        v0_ = object->transform().localPosition();
        break;
      case Kind::LocalPositionAxis:
        f0_ = object->transform().localPosition()[axis_];
        break;
      case Kind::Position:
        v0_ = object->transform().position();
        break;
      case Kind::LocalScale:
        v0_ = object->transform().localScale();
        break;
      case Kind::LocalScaleAxis:
        f0_ = object->transform().localScale()[axis_];
        break;
      case Kind::LocalRotation:
      case Kind::AddLocalRotation:
        q0_ = object->transform().localRotation();
        break;
      case Kind::Float:
        f0_ = get_ ? get_() : 0.f;
        break;
    }
  }
  // The turn that takes q0_ to q1_ when multiplied on the right, which lets rotationBase repeat it
  // for each incremental loop.
  if (kind_ == Kind::LocalRotation) step_ = glm::normalize(glm::inverse(q0_) * q1_);
  if (kind_ == Kind::AddLocalRotation) step_ = quatFromEuler(v1_);
  loopBase_ = q0_;
  baseLoop_ = 0;
}

// The rotation at the start of a loop: q0_ followed by that many steps. The last result is cached,
// so going from loop 1 to loop 3 costs two multiplications; an earlier loop restarts from q0_.
glm::quat Tween::rotationBase(std::int64_t loop) {
  if (loop < baseLoop_) {
    loopBase_ = q0_;
    baseLoop_ = 0;
  }
  // Loops only move forward in play, so this walks a step or two per frame.
  while (baseLoop_ < loop) {
    // Normalizing at each step keeps rounding errors from building up over a long run.
    loopBase_ = glm::normalize(loopBase_ * step_);
    ++baseLoop_;
  }
  return loopBase_;
}

void Tween::apply(GameObject* object, std::int64_t loop, float e) {
  // Restart and Yoyo use loop 0 so their values stay between the same two ends; only Incremental
  // shifts them by the loop number.
  const std::int64_t k = loopType_ == LoopType::Incremental ? loop : 0;
  switch (kind_) {
    case Kind::LocalPosition:
      object->transform().setLocalPosition(mixLoop(v0_, v1_, k, e));
      break;
    case Kind::LocalPositionAxis: {
      // Reads the current vector first so the other two axes keep whatever else has been written
      // to them.
      glm::vec3 p = object->transform().localPosition();
      p[axis_] = mixLoop(f0_, f1_, k, e);
      object->transform().setLocalPosition(p);
      break;
    }
    case Kind::Position:
      object->transform().setPosition(mixLoop(v0_, v1_, k, e));
      break;
    case Kind::LocalScale:
      object->transform().setLocalScale(mixLoop(v0_, v1_, k, e));
      break;
    case Kind::LocalScaleAxis: {
      glm::vec3 s = object->transform().localScale();
      s[axis_] = mixLoop(f0_, f1_, k, e);
      object->transform().setLocalScale(s);
      break;
    }
    case Kind::LocalRotation: {
      const glm::quat base = rotationBase(k);
      // The first loop uses q1_ itself, avoiding the rounding of base * step_.
      const glm::quat to = k == 0 ? q1_ : base * step_;
      // Clamped: an elastic or overshooting ease never turns past the target.
      const float c = std::clamp(e, 0.f, 1.f);
      object->transform().setLocalRotation(c >= 1.f ? to : c <= 0.f ? base : glm::slerp(base, to, c));
      break;
    }
    case Kind::AddLocalRotation:
      // The angles are scaled before conversion, so a full turn of 360 degrees is at 180 when e =
      // 0.5. Interpolating between the two end quaternions would lose it, as they show the same
      // orientation.
      object->transform().setLocalRotation(rotationBase(k) * quatFromEuler(v1_ * e));
      break;
    case Kind::Float:
      if (set_) set_(mixLoop(f0_, f1_, k, e));
      break;
  }
}

void Tween::render(double t) {
  // Before the delay has passed nothing is written and the start value is not read yet.
  if (ended() || t < delay_) return;
  if (targetLost()) {
    killed_ = true;  // dropped silently
    return;
  }
  GameObject* object = target();
  if (!started_) {
    started_ = true;
    begin(object);
  }
  const double played = t - delay_;
  const double d = duration_;
  const std::int64_t plays = std::max(loops_, 1);
  std::int64_t loop = 0;
  float u = 1.f;
  bool done = false;
  if (d <= 0.0) {
    done = true;  // endless loops of nothing would never end
    loop = loops_ < 0 ? 0 : plays - 1;
  } else if (loops_ >= 0 && played >= d * static_cast<double>(plays)) {
    // The last loop is shown at u = 1. Without this case, floor would give the loop after it with
    // u = 0.
    done = true;
    loop = plays - 1;
  } else {
    // With d = 1 and played = 2.5 this gives loop 2 and u = 0.5.
    loop = static_cast<std::int64_t>(std::floor(played / d));
    u = static_cast<float>((played - static_cast<double>(loop) * d) / d);
  }
  // Odd loops run backwards, so a Yoyo of two loops ends in loop 1 with u = 1 turned into 0, back
  // at its start value.
  const bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
  const float e = engine::ease(ease_, backwards ? 1.f - u : u, duration_, amplitude_, period_);
  apply(object, loop, e);
  if (killed_ || !done) return;  // the setter may have killed it
  completed_ = true;
  runOnComplete();
}

// Leaves started_ and the start values alone, so a replay begins from what was read the first time
// rather than from where the last loop ended.
void Tween::rewind() {
  completed_ = false;
  loopBase_ = q0_;
  baseLoop_ = 0;
}

// ---- Sequence

bool Sequence::adopt(Tween& tween) {
  if (tween.parent_ || tween.started_ || tween.ended()) {
    Log::warning("Sequence: a tween that already plays or belongs to a sequence cannot be added; ignored");
    return false;
  }
  if (tween.loops_ < 0) {
    Log::warning("Sequence: an endless tween plays once inside a sequence");
    // One play keeps totalTime finite, which the timeline needs to place later items and find its
    // own end.
    tween.loops_ = 1;
  }
  tween.parent_ = this;
  return true;
}

void Sequence::add(double at, Tween* tween, std::function<void()> fn, double length) {
  // Sorted by start; items at the same time keep the order they were added in.
  auto pos =
      std::upper_bound(items_.begin(), items_.end(), at, [](double t, const Item& i) { return t < i.start; });
  items_.insert(pos, Item{at, length, tween, std::move(fn), false});
  // An item that ends before the current end leaves the length unchanged; a longer one extends it.
  duration_ = std::max(duration_, at + length);
}

Sequence& Sequence::append(Tween& tween) {
  if (!adopt(tween)) return *this;
  // Remembered for join. Appending 2 seconds, joining 1 second and appending another 1 second
  // gives starts of 0, 0 and 2 and a length of 3.
  lastStart_ = duration_;
  add(lastStart_, &tween, nullptr, tween.totalTime());
  return *this;
}

Sequence& Sequence::join(Tween& tween) {
  if (!adopt(tween)) return *this;
  add(lastStart_, &tween, nullptr, tween.totalTime());
  return *this;
}

Sequence& Sequence::insert(float at, Tween& tween) {
  if (!adopt(tween)) return *this;
  add(std::max(at, 0.f), &tween, nullptr, tween.totalTime());
  return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
  // A join after an interval starts together with the interval, not after it.
  lastStart_ = duration_;
  duration_ += std::max(seconds, 0.f);
  return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
  lastStart_ = duration_;
  add(duration_, nullptr, std::move(fn), 0.0);
  return *this;
}

Sequence& Sequence::insertCallback(float at, std::function<void()> fn) {
  add(std::max(at, 0.f), nullptr, std::move(fn), 0.0);
  return *this;
}

Sequence& Sequence::id(int id) {
  id_ = id;
  return *this;
}

Sequence& Sequence::delay(float seconds) {
  delay_ = seconds > 0.f ? seconds : 0.f;
  return *this;
}

Sequence& Sequence::loops(int count) {
  loops_ = count < 0 ? -1 : std::max(count, 1);
  return *this;
}

Sequence& Sequence::onComplete(std::function<void()> fn) {
  onComplete_ = std::move(fn);
  return *this;
}

Sequence& Sequence::target(GameObject& object) {
  setTarget(&object);
  return *this;
}

// Marks the tweens as well, since the sequence is what drives them and they would otherwise never
// reach an end.
void Sequence::kill() {
  killed_ = true;
  for (auto& item : items_)
    if (item.tween) item.tween->killed_ = true;
}

void Sequence::end() {
  completed_ = true;
  // Tweens that have not completed are marked killed before the callback runs, so none still
  // counts as active by its own flags.
  for (auto& item : items_)
    if (item.tween && !item.tween->completed_) item.tween->killed_ = true;
  runOnComplete();
}

void Sequence::advance(double dt) {
  if (ended()) return;
  if (targetLost()) {
    kill();
    return;
  }
  position_ += dt;
  // The delay is taken off the total time, so it is waited for once and not before every loop.
  if (position_ < delay_) return;
  started_ = true;
  playTo(position_ - delay_);
}

void Sequence::finishNow() {
  // Endless sequences with a length must stop here: playTo would never run out of loops on an
  // infinite time.
  if (ended() || (loops_ < 0 && duration_ > 0.0)) return;
  started_ = true;
  playTo(kForever);
}

void Sequence::rewind() {
  for (auto& item : items_) {
    item.done = false;
    if (item.tween && !item.tween->killed_) item.tween->rewind();
  }
}

// Plays up to a total time counted over all loops. With a length of 2 and the cursor at 1.5, going
// from 1.5 to 2.5 plays to the end of the loop at 2, rewinds, then plays the next loop up to 0.5.
void Sequence::playTo(double played) {
  const int plays = std::max(loops_, 1);
  while (!ended()) {
    if (duration_ <= 0.0) {
      // Nothing but callbacks at zero: one pass, however many loops were asked for.
      evaluate(0.0);
      if (!ended()) end();
      return;
    }
    // Whatever of this step lies past the loop's end goes on into the next loop.
    const double loopEnd = played_ - cursor_ + duration_;
    const double to = std::min(played, loopEnd);
    // Takes duration_ itself at the loop's end, so a rounding error in the sum cannot leave the
    // cursor just short of it and miss the loop change.
    const double local = to >= loopEnd ? duration_ : cursor_ + (to - played_);
    playWithin(cursor_, local);
    if (ended()) return;
    played_ = to;
    cursor_ = local;
    if (cursor_ < duration_) return;
    ++loop_;
    if (loops_ >= 0 && loop_ >= plays) {
      end();
      return;
    }
    // Reached only when another loop follows, so a finished sequence keeps its tweens completed.
    rewind();
    cursor_ = 0.0;
  }
}

void Sequence::playWithin(double from, double to) {
  // Stop at every item start and end inside the step, so that what ends first completes first
  // and a tween that starts reads the value left by the one before it.
  std::vector<double> stops;
  for (const auto& item : items_) {
    if (item.start > from && item.start < to) stops.push_back(item.start);
    const double e = item.start + item.length;
    if (e > from && e < to) stops.push_back(e);
  }
  // With one tween over 0 to 1 and the next over 1 to 2, a step from 0.9 to 1.1 stops once at 1:
  // the first completes there, then the second reads its start value.
  std::sort(stops.begin(), stops.end());
  stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
  for (double at : stops) {
    evaluate(at);
    if (ended()) return;
  }
  evaluate(to);
}

void Sequence::evaluate(double at) {
  // By index: a callback may add to this sequence or kill it.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // Items are sorted by start, so none after this one is due either.
    if (items_[i].start > at) break;
    if (items_[i].done) continue;
    if (Tween* tween = items_[i].tween) {
      tween->render(at - items_[i].start);
      // Also true for a tween killed on its own or whose object is gone; the rest of the timeline
      // plays on.
      if (tween->ended()) items_[i].done = true;
    } else {
      // Marked before the call, since the callback may insert items and shift this index. The
      // function is copied for the same reason: growing the vector would move the one being run.
      items_[i].done = true;
      auto fn = items_[i].callback;
      if (fn) fn();
    }
    if (ended()) return;
  }
}

}  // namespace engine
