// Frames the wall being played: the camera backs off for bigger walls, and only the current
// wall shows its fixtures at full height.
#include "level/CameraFraming.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace level {

float cameraDistance(glm::vec2 grid, bool isFirstWall) {
  float z = -41.f;
  // The longer side sets the distance, and up to 4 cells it stays at -41. A 6 by 4 grid gives -41
  // - 5 * 2 = -51, or -57 as first wall; a 4 by 6 grid gives -49, or -55.
  if (grid.x >= grid.y) {
    if (grid.x > 4.f) {
      z = -41.f - 5.f * (grid.x - 4.f);
      if (isFirstWall) z -= 3.f * (grid.x - 4.f);
    }
  } else if (grid.y > 4.f) {
    z = -41.f - 4.f * (grid.y - 4.f);
    if (isFirstWall) z -= 3.f * (grid.y - 4.f);
  }
  return z;
}

void moveCamera(engine::GameObject* cam, glm::vec2 grid, int walls_count, bool animated, bool isFirstWall) {
  const float z = cameraDistance(grid, isFirstWall);
  auto& tw = engine::Tweens::get();
  // Stopped before either branch, because a running tween would overwrite a position set at once;
  // this happens even without a camera.
  tw.kill(kCameraMoveId);
  if (!cam) return;
  if (animated) {
    tw.moveLocal(*cam, engine::Axis::Z, z, static_cast<float>(walls_count) * 0.65f)
        .ease(engine::Ease::InOutCubic)
        .id(kCameraMoveId);
  } else {
    const glm::vec3 p = cam->transform().localPosition();
    cam->transform().setLocalPosition({p.x, p.y, z});
  }
}

void showOnlyWall(KyHomeManager* house, Ky_Wall_Manager& wall, bool animated) {
  auto& tw = engine::Tweens::get();
  auto show = [&](Ky_Wall_Manager& w, float y) {
    if (!w.envirenment) return;
    // The tween changes only y, while the immediate path also sets x and z to 1.
    if (animated)
      tw.scaleLocal(*w.envirenment, engine::Axis::Y, y, 0.65f).ease(engine::Ease::InOutCubic);
    else
      w.envirenment->transform().setLocalScale({1.f, y, 1.f});
  };
  show(wall, 1.f);
  // Without a house the given wall is still raised.
  if (!house) return;
  for (auto& w : house->walls)
    if (w && w.get() != &wall) show(*w, 0.f);
}

}  // namespace level
