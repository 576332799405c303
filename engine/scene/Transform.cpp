#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979323846f;
float rad(float deg) { return deg * kPi / 180.f; }
float deg(float r) { return r * 180.f / kPi; }
// fmod keeps the sign of its input, so -90 stays -90 and becomes 270 by adding a turn, while 725
// becomes 5.
float wrap360(float d) {
  float w = std::fmod(d, 360.f);
  if (w < 0.f) w += 360.f;
  // Values a hair under 360 come from rounding; read them as 0.
  if (w >= 359.9999f) w = 0.f;
  return w;
}
}  // namespace

glm::quat quatFromEuler(const glm::vec3& d) {
  const glm::quat qx = glm::angleAxis(rad(d.x), glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(rad(d.y), glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(rad(d.z), glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
  // M = Ry * Rx * Rz: row 1 is (cx sz, cx cz, -sx), column 2 is (sy cx, -sx, cy cx).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[column][row]
  const float m12 = m[2][1];
  // Rounding can push the value slightly past 1, where asin would give NaN.
  const float sx = std::clamp(-m12, -1.f, 1.f);
  float x, y, z;
  // Close to x = 90 or -90 the cosine of x nears 0 and both arguments of each atan2 below vanish.
  // The limit is met about a quarter of a degree from the pole, and x then reads as exactly 90 or
  // 270.
  if (std::fabs(sx) < 0.99999f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: z folds into y.
    x = sx > 0 ? kPi / 2 : -kPi / 2;
    // With z taken as 0, column 0 is (cy, 0, -sy), which gives y back.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  return {wrap360(deg(x)), wrap360(deg(y)), wrap360(deg(z))};
}

// Translation times rotation times scale, built at once: the rotation's columns scaled, the
// position beside them (what multiplying the three out gives, with the work on zeros skipped).
glm::mat4 Transform::localMatrix() const {
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  return {glm::vec4(r[0] * localScale_.x, 0.f), glm::vec4(r[1] * localScale_.y, 0.f),
          glm::vec4(r[2] * localScale_.z, 0.f), glm::vec4(localPosition_, 1.f)};
}

namespace {
// a * b for matrices whose last row is (0, 0, 0, 1), as every transform's is.
glm::mat4 affineProduct(const glm::mat4& a, const glm::mat4& b) {
  glm::mat4 m;
  for (int c = 0; c < 3; ++c) m[c] = a[0] * b[c].x + a[1] * b[c].y + a[2] * b[c].z;
  m[3] = a[0] * b[3].x + a[1] * b[3].y + a[2] * b[3].z + a[3];
  return m;
}
}  // namespace

// Counting and telling come before the early return, so a further change to a dirty transform is
// still reported for it, though not again for its children.
void Transform::markDirty() {
  ++worldVersion_;
  tellWatchers();
  if (dirty_) return;
  dirty_ = true;
  for (Transform* c : children_) c->markDirty();
}

void Transform::localChanged() {
  for (Transform* p = parent_; p; p = p->parent_) ++p->innerVersion_;
  markDirty();
}

// The link to the next watcher lives in the watcher itself, so one watcher can be in the chain of
// only one transform at a time.
void Transform::watch(TransformWatcher& watcher) {
  for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_)
    if (w == &watcher) return;
  watcher.nextWatcher_ = watchers_;
  watchers_ = &watcher;
}

void Transform::unwatch(TransformWatcher& watcher) {
  // Walks the links rather than the watchers, so the first in the chain is removed the same way as
  // the others.
  for (TransformWatcher** link = &watchers_; *link; link = &(*link)->nextWatcher_)
    if (*link == &watcher) {
      *link = watcher.nextWatcher_;
      watcher.nextWatcher_ = nullptr;
      return;
    }
}

void Transform::refreshWorld() const {
  if (!dirty_) return;
  if (parent_) {
    parent_->refreshWorld();
    world_ = affineProduct(parent_->world_, localMatrix());
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
  } else {
    world_ = localMatrix();
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

glm::mat4 Transform::localToWorldMatrix() const {
  refreshWorld();
  return world_;
}

// Needs a nonzero scale on each axis here and in the parents, since a flattened matrix has no
// inverse.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  // Only the parent's matrix is needed, so this transform may stay dirty.
  parent_->refreshWorld();
  return glm::vec3(parent_->world_ * glm::vec4(localPosition_, 1.f));
}

void Transform::setPosition(const glm::vec3& world) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
  localChanged();
}

glm::quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  refreshWorld();
  return worldRotation_;
}

void Transform::setRotation(const glm::quat& world) {
  localRotation_ =
      parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world);
  localChanged();
}

// A column's length is never negative, so the sign comes from the local scale alone: (-2, 1, 1)
// under a parent scaled by 3 gives (-6, 3, 3).
glm::vec3 Transform::lossyScale() const {
  const glm::mat4 m = localToWorldMatrix();
  const auto len = [&](int c) { return glm::length(glm::vec3(m[c])); };
  glm::vec3 s(len(0), len(1), len(2));
  // Keep the sign of mirrored axes as the local scale gives them.
  for (int i = 0; i < 3; ++i)
    if (localScale_[i] < 0) s[i] = -s[i];
  return s;
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.f));
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  const glm::vec3 f = glm::normalize(dir);
  glm::vec3 up = worldUp;
  // Looking along the up vector would leave the cross product near zero with no usable right axis,
  // so z stands in for up.
  if (std::fabs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  // Left-handed basis: right = up x forward.
  const glm::vec3 r = glm::normalize(glm::cross(up, f));
  const glm::vec3 u = glm::cross(f, r);
  setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::find(const std::string& path) const {
  if (path.empty()) return const_cast<Transform*>(this);
  const auto slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (auto* c : children_) {
    if (c->gameObject().name() != head || c->gameObject().destroyed()) continue;
    if (slash == std::string::npos) return c;
    // When the rest of the path is not found here, the search goes on with the next sibling of the
    // same name.
    if (auto* found = c->find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// A transform counts as a child of itself, which also lets setParent refuse an object as its own
// parent.
bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == &other) return true;
  return false;
}

void Transform::detachChild(Transform* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent && parent->isChildOf(*this)) return;  // would make a loop
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldAxes = lossyScale();
  for (Transform* p = parent_; p; p = p->parent_) ++p->innerVersion_;  // no longer below them
  if (parent_) parent_->detachChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  localChanged();
  owner_.world().hierarchyChanged();
  if (!keepWorld) return;
  localPosition_ = parent_ ? parent_->inverseTransformPoint(worldPos) : worldPos;
  setRotation(worldRot);
  if (!parent_) {
    localScale_ = worldAxes;
    localChanged();
    return;
  }
  // Each local axis lands on some direction of the parent's space; the parent stretches it by
  // the length of its matrix along that direction. Divide it out so the axis keeps its length.
  const glm::mat3 parentLinear = glm::mat3(parent_->localToWorldMatrix());
  const glm::mat3 rel = glm::mat3_cast(localRotation_);
  for (int i = 0; i < 3; ++i) {
    const float stretch = glm::length(parentLinear * rel[i]);
    localScale_[i] = stretch > 1e-12f ? worldAxes[i] / stretch : worldAxes[i];
  }
  localChanged();
}

}  // namespace engine
