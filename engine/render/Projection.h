#pragma once
// How a camera turns the world into the picture: its view and its projection. The renderers
// draw through these and the game projects points through them, so what is drawn and where the
// game thinks it is drawn can never part.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace engine {

class Camera;
class Transform;
struct CameraItem;

// World to camera space: the camera's rotation and position only, never its scale.
glm::mat4 cameraView(const Transform& camera);

// Left-handed camera space (x right, y up, z forward) to clip space with depth -1..1 (GL's). A
// vertical field of view in degrees, clamped to 1..179; the lens shift moves the image, not the
// camera: the view's centre lands that fraction of the half-width and half-height off centre.
glm::mat4 cameraProjection(float fieldOfView, glm::vec2 lensShift, float nearClip, float farClip,
                           float aspect);
glm::mat4 cameraProjection(const CameraItem& camera, float aspect);
glm::mat4 cameraProjection(const Camera& camera, float aspect);

// Where a world point lands on a screen of that size, in pixels with the origin at the
// bottom-left; empty when it lies behind the camera.
std::optional<glm::vec2> projectToScreen(const glm::mat4& viewProjection, const glm::vec3& world,
                                         glm::vec2 screen);

// The same through a camera component as it stands now, on a screen of that size.
std::optional<glm::vec2> cameraWorldToScreen(const Camera& camera, const glm::vec3& world, glm::vec2 screen);

}  // namespace engine
