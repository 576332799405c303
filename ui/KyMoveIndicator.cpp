/*
 * Moves a UI pointer over the wall by projecting a point that slides between two cells. showMove
 * fixes the two cells and restarts the clock, update advances it, and place turns the time into a
 * cell position, a world point, screen pixels and at last canvas units. When the point cannot be
 * projected, the pointer keeps its last place.
 */
#include "ui/KyMoveIndicator.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/RenderComponents.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

std::optional<glm::vec2> worldToScreenPoint(const glm::vec3& world) {
  auto& engine = engine::Engine::current();
  engine::GameObject* camObject = engine.world().findWithTag("MainCamera");
  auto* cam = camObject ? camObject->getComponent<engine::Camera>() : nullptr;
  if (!cam) return std::nullopt;
  const glm::vec2 screen = engine::uiScreenSize();
  if (screen.x <= 0 || screen.y <= 0) return std::nullopt;
  // The renderer's own camera: left-handed, looking along its +z, vertical field of view.
  const glm::quat rot = cam->transform().rotation();
  // The conjugate of a unit quaternion is its inverse, so this brings the point into the camera's
  // frame, where z is the depth.
  const glm::vec3 local = glm::conjugate(rot) * (world - cam->transform().position());
  // Also keeps the divisions by depth below away from zero.
  if (local.z <= 1e-4f) return std::nullopt;
  const float t = std::tan(glm::radians(std::clamp(cam->fieldOfView, 1.f, 179.f)) / 2.f);
  const float aspect = screen.x / screen.y;
  const glm::vec2 ndc{local.x / (local.z * t * aspect), local.y / (local.z * t)};
  // Maps -1..1 to pixels: the middle of a 1920 by 1080 screen comes out as (960, 540).
  return (ndc + 1.f) * 0.5f * screen;
}

engine::GameObject* KyMoveIndicator::pointerObject() { return pointer ? pointer.get() : &gameObject(); }

void KyMoveIndicator::showMove(KyBoderManager& board, KyBoderManager::MOVE_SIDE side) {
  // An empty path must be caught before path.back() is read for the landing cell.
  const auto path = board.slidePath(side, nullptr);
  if (path.empty() || !board.painter) {
    clear();
    return;
  }
  board_ = &board;
  side_ = side;
  from_ = {board.painter->x_pos, board.painter->z_pos};
  to_ = {path.back()->x_pos, path.back()->z_pos};
  time_ = 0.f;
  shown_ = true;
  if (engine::GameObject* p = pointerObject(); p && p != &gameObject()) p->setActive(true);
  // Placed at once, so the pointer does not wait at its old spot for the next update.
  place();
}

void KyMoveIndicator::clear() {
  shown_ = false;
  board_ = nullptr;
  if (engine::GameObject* p = pointerObject(); p && p != &gameObject()) p->setActive(false);
}

void KyMoveIndicator::update() {
  if (!shown_) return;
  if (!board_) {
    clear();
    return;
  }
  // The wrap keeps the overshoot: in a cycle of 1.4 seconds, 1.42 becomes 0.02.
  time_ = std::fmod(time_ + engine::Engine::current().time().deltaTime, kCycleSeconds);
  place();
}

void KyMoveIndicator::place() {
  if (!board_ || !board_->tilesParent) return;
  // Progress along the slide: rest, travel with a soft start and stop, rest.
  const float u = std::clamp((time_ - kPressSeconds) / kTravelSeconds, 0.f, 1.f);
  // At 0.65 seconds u is 0.35 / 0.7 = 0.5, halfway; up to 0.3 it stays 0 and from 1.0 on it stays
  // 1.
  const float eased = engine::ease(engine::Ease::InOutSine, u);
  // The added half aims at cell centres: halfway from (1, 2) to (4, 2) is (3, 2.5).
  const glm::vec2 cell = glm::mix(glm::vec2(from_), glm::vec2(to_), eased) + 0.5f;
  // Just above the tiles, in the board's own frame.
  const glm::vec3 world = glm::vec3(board_->tilesParent->transform().localToWorldMatrix() *
                                    glm::vec4(cell.x, 0.05f, cell.y, 1.f));
  const auto at = worldToScreenPoint(world);
  if (!at) return;
  screen_ = *at;
  engine::GameObject* p = pointerObject();
  auto* rect = p ? p->getComponent<engine::RectTransform>() : nullptr;
  if (!rect) return;
  const engine::Canvas* canvas = engine::rootCanvasOf(*p);
  // Anchored positions are in canvas units, so pixels are divided by the scale: 960 pixels at
  // scale 2 are 480 units.
  const float scale = canvas ? canvas->scaleFactor() : 1.f;
  // The pointer's parent fills the screen and the pointer is anchored at its lower-left corner.
  rect->anchoredPosition = screen_ / std::max(scale, 1e-4f);
}

void KyMoveIndicator::registerType(engine::ComponentRegistry& r) {
  r.add<KyMoveIndicator>("KyMoveIndicator").field("pointer", &KyMoveIndicator::pointer);
}
