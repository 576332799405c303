#pragma once
// The tween module: makes tweens and sequences, advances them once a frame after the timed
// routines, and stops them by id or by target.
//
//   auto& tw = engine.service<engine::Tweens>();
//   tw.rotateLocalBy(pivot, {0, -90, 0}, 0.65f).ease(engine::Ease::InOutCubic).id(7);
//   tw.sequence().appendInterval(1.f).append(tw.floatTo(&hint, get, set, 1.f, 0.3f)).id(99);
//   tw.kill(7);  // stops where it is, no callbacks
//
// Start values are read when a tween starts playing (its first advance, the end of its delay,
// or when its sequence reaches it), not when it is made. A tween whose target object has been
// destroyed is dropped silently. See Tween.h for how long returned references live.
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class Component;
class Engine;
class GameObject;

class Tweens {
 public:
  explicit Tweens(Engine& engine);
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // The running engine's module.
  static Tweens& get();

  // Local position, whole or one axis; world position.
  Tween& moveLocal(GameObject& object, const glm::vec3& to, float duration);
  Tween& moveLocal(GameObject& object, Axis axis, float to, float duration);
  Tween& move(GameObject& object, const glm::vec3& worldTo, float duration);
  // Local scale, whole or one axis.
  Tween& scaleLocal(GameObject& object, const glm::vec3& to, float duration);
  Tween& scaleLocal(GameObject& object, Axis axis, float to, float duration);
  // Local rotation to a target, interpolated as a rotation (shortest way, no overshoot).
  Tween& rotateLocalTo(GameObject& object, const glm::quat& to, float duration);
  // Adds Euler degrees about the object's own axes: q(t) = q0 * quatFromEuler(degrees * e(t)),
  // so turns of 360 and more are kept.
  Tween& rotateLocalBy(GameObject& object, const glm::vec3& degrees, float duration);
  // Any float through a getter and setter. With an owner, the tween is dropped once the owner
  // is destroyed (so the setter may capture the owner's components) and killTarget reaches it.
  Tween& floatTo(GameObject* owner, std::function<float()> get, std::function<void(float)> set, float to,
                 float duration);
  // The same, dropped once this component (or its object) is destroyed; killTarget of its
  // object reaches it. For a setter that writes into the component.
  Tween& floatTo(Component& owner, std::function<float()> get, std::function<void(float)> set, float to,
                 float duration);

  Sequence& sequence();

  // Stops every tween and sequence with this id where it is, without completing it: no
  // callbacks run, values stay. Returns how many were stopped.
  int kill(int id);
  // Stops every tween and sequence that belongs to this object, the same way.
  int killTarget(GameObject& object);
  // The same for the object's standalone tweens and sequences only: a tween playing as part of
  // a sequence is left to it (a slide that must still land while its mover shrinks).
  int killStandalone(GameObject& object);
  void killAll();
  // Jumps every standalone tween and sequence with this id to its end and runs its callbacks.
  // Endless ones keep running. Returns how many were completed.
  int complete(int id);
  bool isTweening(int id) const;
  // Running standalone tweens and sequences (a sequence's own tweens count as part of it).
  int count() const;
  // Of those, the ones that can change what is seen: their object is active in the hierarchy,
  // or they belong to none (a still screen waits for these, not for a pulse on a hidden button).
  int countShowing() const;
  // The distinct ids of running tweens and sequences, ascending.
  std::vector<int> runningIds() const;

  // Used where none is named; OutQuad unless set.
  void setDefaultEase(Ease e) { defaultEase_ = e; }
  Ease defaultEase() const { return defaultEase_; }

  // One step of every running animation, in creation order. The engine calls it each frame;
  // animations made during a step start with the next one.
  void advance(float dt);

 private:
  Tween& make(Tween::Kind kind, GameObject* target, float duration);
  void sweep();

  Engine& engine_;
  int hookId_ = 0;
  Ease defaultEase_ = Ease::OutQuad;
  bool advancing_ = false;
  std::vector<std::unique_ptr<Animation>> animations_;
};

}  // namespace engine
