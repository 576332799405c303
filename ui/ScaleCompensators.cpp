/*
 * Works out an object's local scale from the local scales of one or two reference objects. The
 * four classes share one rule, FixeScale divided by the reference on a compensated axis and a
 * plain copy on the others, and differ in which axis comes from which reference. Only local scales
 * are read, so scaling higher up the hierarchy is not divided out.
 */
#include "ui/ScaleCompensators.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

// A missing reference leaves the stored scale alone; a zero axis has no meaningful answer and
// is not guarded.

void KyScale::applyInEditor() {
  // With FixeScale 1 and a parent scale of (2, 4, 0.5) the result is (0.5, 0.25, 2). For a direct
  // child of that parent the product is 1 on each axis.
  if (!parent) return;
  const glm::vec3 p = parent->transform().localScale();
  transform().setLocalScale(glm::vec3(FixeScale) / p);
}

void KyScale_Y::applyInEditor() {
  // Only y is held: FixeScale 1 and a parent of (2, 4, 3) give (2, 0.25, 3).
  if (!parent) return;
  const glm::vec3 p = parent->transform().localScale();
  transform().setLocalScale({p.x, FixeScale / p.y, p.z});
}

void KyScale_Y_X::applyInEditor() {
  // Both references are needed; with one missing, no axis is changed. The x of parent and the y
  // and z of parent2 play no part.
  if (!parent || !parent2) return;
  const glm::vec3 p = parent->transform().localScale();
  const glm::vec3 p2 = parent2->transform().localScale();
  transform().setLocalScale({p2.x, FixeScale / p.y, FixeScale / p.z});
}

// With FixeScale 2, parent_X_Y at (4, 8, 1) and parent_Z at (1, 1, 3), the result is (0.5, 0.25,
// 3).
void KyScale_Y_Z::applyInEditor() {
  if (!parent_X_Y || !parent_Z) return;
  const glm::vec3 xy = parent_X_Y->transform().localScale();
  const glm::vec3 z = parent_Z->transform().localScale();
  transform().setLocalScale({FixeScale / xy.x, FixeScale / xy.y, z.z});
}

void KyScale::registerType(engine::ComponentRegistry& r) {
  r.add<KyScale>("KyScale")
      .field("FixeScale", &KyScale::FixeScale)
      .field("parent", &KyScale::parent)
      .method("applyInEditor", &KyScale::applyInEditor);
}

void KyScale_Y::registerType(engine::ComponentRegistry& r) {
  r.add<KyScale_Y>("KyScale_Y")
      .field("FixeScale", &KyScale_Y::FixeScale)
      .field("parent", &KyScale_Y::parent)
      .method("applyInEditor", &KyScale_Y::applyInEditor);
}

void KyScale_Y_X::registerType(engine::ComponentRegistry& r) {
  r.add<KyScale_Y_X>("KyScale_Y_X")
      .field("FixeScale", &KyScale_Y_X::FixeScale)
      .field("parent", &KyScale_Y_X::parent)
      .field("parent2", &KyScale_Y_X::parent2)
      .method("applyInEditor", &KyScale_Y_X::applyInEditor);
}

void KyScale_Y_Z::registerType(engine::ComponentRegistry& r) {
  r.add<KyScale_Y_Z>("KyScale_Y_Z")
      .field("FixeScale", &KyScale_Y_Z::FixeScale)
      .field("parent_X_Y", &KyScale_Y_Z::parent_X_Y)
      .field("parent_Z", &KyScale_Y_Z::parent_Z)
      .method("applyInEditor", &KyScale_Y_Z::applyInEditor);
}
