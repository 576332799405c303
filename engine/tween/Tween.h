#pragma once
// A tween moves one property of one object to a target value over a duration; a sequence puts
// tweens, waits and callbacks on a timeline. The Tweens module (Tweens.h) makes, owns and
// advances both.
//
// Handles: a Tween& or Sequence& handed out by the module stays valid through the call chain
// that made it and until the first advance after the animation has ended (finished, killed, or
// its target destroyed); that advance frees it. To reach an animation later, give it an id and
// use Tweens::kill / isTweening / complete, never a kept reference.
#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/tween/Ease.h"

namespace engine {

class GameObject;
class Sequence;
class Tweens;

// Restart: every loop plays start to end. Yoyo: every other loop plays the curve backwards.
// Incremental: every loop carries on from where the previous one ended.
enum class LoopType { Restart, Yoyo, Incremental };
enum class Axis { X, Y, Z };

// What tweens and sequences share: id, delay, loops, completion, the object they belong to.
class Animation {
 public:
  // Id 0 means "no id": kill(0) and isTweening(0) find nothing.
  static constexpr int kNoId = 0;

  virtual ~Animation() = default;
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  int id() const { return id_; }
  float delay() const { return delay_; }
  // Number of plays; -1 for endless.
  int loops() const { return loops_; }
  // Not finished, not killed, its target (if it has one) alive, not inside a sequence that ended.
  bool isActive() const;
  bool isComplete() const { return completed_; }
  // The object it belongs to: null when it has none or once that object is destroyed.
  GameObject* target() const;

 protected:
  Animation() = default;
  void setTarget(GameObject* object);
  // Also dropped once this goes (a component the tween writes into).
  void setGuard(std::weak_ptr<const void> guard);
  bool targetLost() const { return (hasTarget_ && target_.expired()) || (hasGuard_ && guard_.expired()); }
  bool ended() const { return killed_ || completed_; }
  void runOnComplete();
  // A standalone animation's step: dt seconds more since it was made (its delay included).
  virtual void advance(double dt) = 0;
  // Jumps to the end as if played: end values set, callbacks run. Endless ones are left alone.
  virtual void finishNow() = 0;
  // Stops where it is; nothing more runs.
  virtual void kill() { killed_ = true; }

  int id_ = kNoId;
  float delay_ = 0.f;
  int loops_ = 1;
  std::function<void()> onComplete_;
  Sequence* parent_ = nullptr;  // a tween inside a sequence is driven by it, not by the module
  double position_ = 0.0;       // standalone: seconds since made, delay included
  bool started_ = false;        // past its delay; a tween has read its start value
  bool killed_ = false;
  bool completed_ = false;
  bool doomed_ = false;  // the module's sweep mark

 private:
  friend class Tweens;
  friend class Sequence;
  // Weak, so a destroyed object is seen as gone; the raw pointer is read only while it lives.
  std::weak_ptr<GameObject> target_;
  GameObject* targetRaw_ = nullptr;
  bool hasTarget_ = false;
  std::weak_ptr<const void> guard_;
  bool hasGuard_ = false;
};

class Tween final : public Animation {
 public:
  using Animation::delay;
  using Animation::id;
  using Animation::loops;

  // A named OutElastic without parameters gets amplitude 1.70158 and period 0 (0.3 x duration).
  Tween& ease(Ease e);
  Tween& ease(Ease e, float amplitude, float period);
  Tween& id(int id);
  Tween& delay(float seconds);
  // count plays (-1 endless). Settle loops and delay before the tween goes into a sequence.
  Tween& loops(int count, LoopType type = LoopType::Restart);
  Tween& onComplete(std::function<void()> fn);
  // Starts from this value instead of the one read when the tween starts. float for one-axis
  // and float tweens, vec3 for positions and scales, quat for rotations; a mismatch is logged.
  Tween& from(float value);
  Tween& from(const glm::vec3& value);
  Tween& from(const glm::quat& value);

  float duration() const { return duration_; }
  Ease easeType() const { return ease_; }
  LoopType loopType() const { return loopType_; }
  // Seconds from the tween's start (delay included) to its end; infinite when endless.
  double totalTime() const;

 private:
  friend class Tweens;
  friend class Sequence;
  enum class Kind {
    LocalPosition,
    LocalPositionAxis,
    Position,
    LocalScale,
    LocalScaleAxis,
    LocalRotation,
    AddLocalRotation,
    Float
  };
  enum class ValueType { Scalar, Vector, Rotation };

  Tween(Kind kind, GameObject* target, float duration, Ease ease);
  ValueType valueType() const;
  void advance(double dt) override;
  void finishNow() override;
  // Shows the tween at time t since its start (its delay included); completes it at the end.
  void render(double t);
  void begin(GameObject* object);
  void apply(GameObject* object, std::int64_t loop, float e);
  glm::quat rotationBase(std::int64_t loop);
  void rewind();

  Kind kind_;
  int axis_ = 0;
  float duration_;
  Ease ease_;
  float amplitude_ = kElasticAmplitude;
  float period_ = 0.f;
  LoopType loopType_ = LoopType::Restart;
  bool hasFrom_ = false;
  // Start and end: f for one axis or a float, v for vectors (the added degrees of an added
  // rotation), q for rotations.
  float f0_ = 0.f, f1_ = 0.f;
  glm::vec3 v0_{0.f}, v1_{0.f};
  glm::quat q0_{1.f, 0.f, 0.f, 0.f}, q1_{1.f, 0.f, 0.f, 0.f};
  // Incremental rotations: the start of loop baseLoop_, and the turn one loop adds.
  glm::quat step_{1.f, 0.f, 0.f, 0.f}, loopBase_{1.f, 0.f, 0.f, 0.f};
  std::int64_t baseLoop_ = 0;
  std::function<float()> get_;
  std::function<void(float)> set_;
};

// Tweens, waits and callbacks on a timeline. Tweens put in a sequence are driven by it only.
// Build it in one go: the timeline positions are fixed when items are added.
class Sequence final : public Animation {
 public:
  using Animation::delay;
  using Animation::id;
  using Animation::loops;

  // After everything added so far.
  Sequence& append(Tween& tween);
  // At the same time as the item appended last.
  Sequence& join(Tween& tween);
  // At a time from the sequence's start.
  Sequence& insert(float at, Tween& tween);
  Sequence& appendInterval(float seconds);
  Sequence& appendCallback(std::function<void()> fn);
  Sequence& insertCallback(float at, std::function<void()> fn);
  Sequence& id(int id);
  Sequence& delay(float seconds);
  // Every loop replays the timeline from the start values its tweens read the first time.
  Sequence& loops(int count);
  Sequence& onComplete(std::function<void()> fn);
  // Belongs to this object: dropped once it is destroyed, killed by Tweens::killTarget.
  Sequence& target(GameObject& object);
  using Animation::target;

  // One loop's length in seconds.
  float duration() const { return static_cast<float>(duration_); }

 private:
  friend class Tweens;
  struct Item {
    double start;
    double length;
    Tween* tween;  // null for a callback
    std::function<void()> callback;
    bool done;
  };

  Sequence() = default;
  void add(double at, Tween* tween, std::function<void()> fn, double length);
  bool adopt(Tween& tween);
  void advance(double dt) override;
  void finishNow() override;
  void kill() override;
  void playTo(double played);
  void playWithin(double from, double to);
  void evaluate(double at);
  void rewind();
  void end();

  std::vector<Item> items_;
  double duration_ = 0.0;
  double lastStart_ = 0.0;
  double played_ = 0.0;  // seconds played over all loops
  double cursor_ = 0.0;  // seconds into the current loop
  int loop_ = 0;
};

}  // namespace engine
