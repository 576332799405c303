#include "ui/ScaleCompensators.h"

#include "engine/scene/GameObject.h"

// A missing reference leaves the stored scale alone; a zero axis has no meaningful answer and
// is not guarded.

void KyScale::applyInEditor() {
  if (!parent) return;
  const glm::vec3 p = parent->transform().localScale();
  transform().setLocalScale(glm::vec3(FixeScale) / p);
}

void KyScale_Y::applyInEditor() {
  if (!parent) return;
  const glm::vec3 p = parent->transform().localScale();
  transform().setLocalScale({p.x, FixeScale / p.y, p.z});
}

void KyScale_Y_X::applyInEditor() {
  if (!parent || !parent2) return;
  const glm::vec3 p = parent->transform().localScale();
  const glm::vec3 p2 = parent2->transform().localScale();
  transform().setLocalScale({p2.x, FixeScale / p.y, FixeScale / p.z});
}

void KyScale_Y_Z::applyInEditor() {
  if (!parent_X_Y || !parent_Z) return;
  const glm::vec3 xy = parent_X_Y->transform().localScale();
  const glm::vec3 z = parent_Z->transform().localScale();
  transform().setLocalScale({FixeScale / xy.x, FixeScale / xy.y, z.z});
}
