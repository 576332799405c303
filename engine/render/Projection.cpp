/*
 * Builds a camera's view and projection matrices and maps world points through them to pixels.
 * Both camera overloads forward to the one taking plain numbers, so clamping and lens shift are
 * shared. A projected point goes through view, projection, the divide by w and scaling to the
 * screen, in that order.
 */
#include "engine/render/Projection.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/RenderComponents.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Transform.h"

namespace engine {

glm::mat4 cameraView(const Transform& camera) {
  // The conjugate undoes a unit quaternion's rotation; translation applies first, so an unrotated
  // camera at z -10 sees the origin at depth 10.
  return glm::mat4_cast(glm::conjugate(camera.rotation())) *
         glm::translate(glm::mat4(1.f), -camera.position());
}

glm::mat4 cameraProjection(float fieldOfView, glm::vec2 lensShift, float nearClip, float farClip,
                           float aspect) {
  const float fov = glm::radians(std::clamp(fieldOfView, 1.f, 179.f));
  const float n = std::max(nearClip, 0.001f);
  // Keeps the depth range from collapsing: near 0 and far 0 become 0.001 and 0.002.
  const float f = std::max(farClip, n * 2.f);
  glm::mat4 proj = glm::perspectiveLH_NO(fov, aspect > 0.f ? aspect : 1.f, n, f);
  // Clip x and y gain the shift times w, which is the depth: the whole image moves.
  proj[2][0] += lensShift.x;
  proj[2][1] += lensShift.y;
  return proj;
}

glm::mat4 cameraProjection(const CameraItem& camera, float aspect) {
  return cameraProjection(camera.fieldOfView, camera.lensShift, camera.nearClip, camera.farClip, aspect);
}

glm::mat4 cameraProjection(const Camera& camera, float aspect) {
  return cameraProjection(camera.fieldOfView, camera.lensShift, camera.nearClip, camera.farClip, aspect);
}

std::optional<glm::vec2> projectToScreen(const glm::mat4& viewProjection, const glm::vec3& world,
                                         glm::vec2 screen) {
  const glm::vec4 clip = viewProjection * glm::vec4(world, 1.f);
  // Here w is the depth, so this also avoids dividing by nearly zero. Points outside the screen
  // still get a position.
  if (clip.w <= 1e-4f) return std::nullopt;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return (ndc + 1.f) * 0.5f * screen;
}

std::optional<glm::vec2> cameraWorldToScreen(const Camera& camera, const glm::vec3& world, glm::vec2 screen) {
  // Checked before the height divides the width.
  if (screen.x <= 0.f || screen.y <= 0.f) return std::nullopt;
  const glm::mat4 viewProjection =
      cameraProjection(camera, screen.x / screen.y) * cameraView(camera.transform());
  return projectToScreen(viewProjection, world, screen);
}

}  // namespace engine
