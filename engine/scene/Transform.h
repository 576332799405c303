#pragma once
// Position, rotation and scale of an object, local to its parent. Left-handed frame: y up,
// x right, z forward. Euler angles are degrees applied z, then x, then y (q = Ry * Rx * Rz).
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// Told each time a transform's world values change, or its object may have stopped being
// shown (destroyed), so a watcher can keep a list of what changed instead of looking at
// every object each frame. Watchers of one transform are chained through nextWatcher_.
class TransformWatcher {
 public:
  virtual void transformChanged(Transform& t) = 0;

 protected:
  ~TransformWatcher() = default;

 private:
  friend class Transform;
  TransformWatcher* nextWatcher_ = nullptr;
};

glm::quat quatFromEuler(const glm::vec3& degrees);
// Angles in 0..360, the inverse of quatFromEuler (z is 0 at the poles of x).
glm::vec3 eulerFromQuat(const glm::quat& q);

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  glm::vec3 localPosition() const { return localPosition_; }
  // Setting a value it already has changes nothing, and tells nobody.
  void setLocalPosition(const glm::vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    localChanged();
  }
  glm::quat localRotation() const { return localRotation_; }
  void setLocalRotation(const glm::quat& q) {
    const glm::quat n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    localChanged();
  }
  glm::vec3 localScale() const { return localScale_; }
  void setLocalScale(const glm::vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    localChanged();
  }
  glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const glm::vec3& degrees) {
    const glm::quat q = quatFromEuler(degrees);
    if (q == localRotation_) return;
    localRotation_ = q;
    localChanged();
  }

  glm::vec3 position() const;
  void setPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void setRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
  // Length of each local axis in the world: the world scale as seen along the object's own axes.
  glm::vec3 lossyScale() const;

  glm::mat4 localMatrix() const;
  // Kept from the last call until this transform or a parent changes.
  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

  // Turns the object so its forward axis points at the target, its up as close to worldUp as it can.
  void lookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
  // Adds a rotation about the object's own axes (degrees, z then x then y).
  void rotateLocal(const glm::vec3& degrees) { setLocalRotation(localRotation_ * quatFromEuler(degrees)); }

  Transform* parent() const { return parent_; }
  // With keepWorld the object stays where it is in the world: position, rotation and the
  // length of each of its axes are kept, whatever the new parent's scale.
  void setParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;
  // A direct child by name, or a path of names "a/b/c" below this one.
  Transform* find(const std::string& path) const;
  int siblingIndex() const;
  bool isChildOf(const Transform& other) const;
  // Counts the changes of the world values: equal counts mean an unchanged world matrix.
  std::uint64_t worldVersion() const { return worldVersion_; }
  // Counts the changes of the local values (and parents) of the transforms below this one:
  // equal counts mean everything below sits where it did relative to this one.
  std::uint64_t innerVersion() const { return innerVersion_; }

  // A watcher is told of every later change until it stops watching; watching twice is once.
  void watch(TransformWatcher& watcher);
  void unwatch(TransformWatcher& watcher);

 private:
  friend class World;
  void detachChild(Transform* child);
  // This transform and everything below it must work out their world values again. A dirty
  // transform's children are always dirty too, so the walk stops at the first dirty one.
  void markDirty();
  // This transform's own local values changed: the transforms above it count it, and the world
  // values from here down are stale.
  void localChanged();
  void refreshWorld() const;
  void tellWatchers() {
    for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->transformChanged(*this);
  }

  GameObject& owner_;
  glm::vec3 localPosition_{0.f};
  glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale_{1.f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable glm::mat4 world_{1.f};
  mutable glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};
  mutable bool dirty_ = true;
  std::uint64_t worldVersion_ = 1;
  std::uint64_t innerVersion_ = 0;
  TransformWatcher* watchers_ = nullptr;
};

}  // namespace engine
