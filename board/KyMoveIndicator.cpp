#include "board/KyMoveIndicator.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/render/Projection.h"
#include "engine/render/RenderComponents.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
// Above the tiles (0.005) and the painter, below nothing: it must read on any paint.
constexpr float kLift = 0.03f;
// The pointer's point: just above the tiles, in the board's own frame.
constexpr float kPointerLift = 0.05f;
const glm::vec4 kInk{0.16f, 0.18f, 0.26f, 0.9f};

void piece(engine::World& world, engine::GameObject& parent, glm::vec3 at, glm::vec3 size, float yaw) {
  engine::GameObject& o = world.createObject("Piece", &parent);
  o.transform().setLocalPosition(at);
  o.transform().setLocalEulerAngles({0.f, yaw, 0.f});
  o.transform().setLocalScale(size);
  auto& r = o.addComponent<engine::MeshRenderer>();
  r.setMesh("cube");
  r.setColor(kInk);
  r.setCastShadows(false);
}
}  // namespace

std::optional<glm::vec2> worldToScreenPoint(const glm::vec3& world) {
  auto& engine = engine::Engine::current();
  engine::GameObject* camObject = engine.world().findWithTag("MainCamera");
  auto* cam = camObject ? camObject->getComponent<engine::Camera>() : nullptr;
  if (!cam) return std::nullopt;
  // Through the very projection the renderer draws with: field of view, lens shift and all.
  return engine::cameraWorldToScreen(*cam, world, engine::uiScreenSize());
}

KyBoderManager* KyMoveIndicator::boardOf() {
  if (board) return board.get();
  return gameObject().getComponent<KyBoderManager>();
}

bool KyMoveIndicator::showMove(KyBoderManager& onBoard, KyBoderManager::MOVE_SIDE side) {
  board = &onBoard;
  if (side < KyBoderManager::RIGHT || side > KyBoderManager::DOWN) {
    hide();
    return false;
  }
  return show(static_cast<puzzle::Move>(side));
}

bool KyMoveIndicator::show(puzzle::Move move) {
  hide();
  KyBoderManager* b = boardOf();
  if (!b || !b->painter || !b->tilesParent) return false;
  const puzzle::WallState& state = b->state();
  cells_ = state.slide(move);
  if (cells_.empty()) return false;
  shown_ = move;
  shownOn_ = b;
  from_ = {state.x(), state.z()};
  to_ = {cells_.back() % state.width(), cells_.back() / state.width()};
  buildBar(*b);
  time_ = 0.f;
  if (pointer) pointer->setActive(true);
  place();
  return true;
}

void KyMoveIndicator::buildBar(KyBoderManager& b) {
  engine::World& world = gameObject().world();
  engine::GameObject& root = world.createObject("MoveIndicator", b.tilesParent.get());
  bar_ = &root;
  const glm::vec3 from{from_.x + 0.5f, kLift, from_.y + 0.5f}, to{to_.x + 0.5f, kLift, to_.y + 0.5f};
  const bool across = puzzle::moveDx(*shown_) != 0;
  const float length = across ? std::abs(to.x - from.x) : std::abs(to.z - from.z);
  // The bar from the painter's cell to short of the landing cell, the head on the landing cell.
  const glm::vec3 dir{static_cast<float>(puzzle::moveDx(*shown_)), 0.f,
                      static_cast<float>(puzzle::moveDz(*shown_))};
  const float barLength = std::max(0.f, length - 0.3f);
  const glm::vec3 barMid = from + dir * (barLength * 0.5f);
  piece(world, root, barMid, across ? glm::vec3(barLength, 0.02f, 0.16f) : glm::vec3(0.16f, 0.02f, barLength),
        0.f);
  piece(world, root, to - dir * 0.15f, glm::vec3(0.36f, 0.02f, 0.36f), 45.f);
}

void KyMoveIndicator::dropBar() {
  if (bar_) gameObject().world().destroy(*bar_);
  bar_ = nullptr;
}

void KyMoveIndicator::hide() {
  shown_.reset();
  cells_.clear();
  shownOn_ = nullptr;
  dropBar();
  if (pointer) pointer->setActive(false);
}

void KyMoveIndicator::update() {
  if (!shown_) return;
  if (!shownOn_) {
    hide();
    return;
  }
  time_ = std::fmod(time_ + engine::Engine::current().time().deltaTime, kCycleSeconds);
  place();
}

void KyMoveIndicator::place() {
  if (!pointer || !shownOn_ || !shownOn_->tilesParent) return;
  // Progress along the slide: rest, travel with a soft start and stop, rest.
  const float u = std::clamp((time_ - kPressSeconds) / kTravelSeconds, 0.f, 1.f);
  const float eased = engine::ease(engine::Ease::InOutSine, u);
  const glm::vec2 cell = glm::mix(glm::vec2(from_), glm::vec2(to_), eased) + 0.5f;
  const glm::vec3 world = glm::vec3(shownOn_->tilesParent->transform().localToWorldMatrix() *
                                    glm::vec4(cell.x, kPointerLift, cell.y, 1.f));
  const auto at = worldToScreenPoint(world);
  if (!at) return;
  screen_ = *at;
  auto* rect = pointer->getComponent<engine::RectTransform>();
  if (!rect) return;
  const engine::Canvas* canvas = engine::rootCanvasOf(*pointer);
  const float scale = canvas ? canvas->scaleFactor() : 1.f;
  // The pointer's parent fills the screen and the pointer is anchored at its lower-left corner.
  rect->anchoredPosition = screen_ / std::max(scale, 1e-4f);
}

void KyMoveIndicator::registerType(engine::ComponentRegistry& r) {
  // The board is set by whoever shows a move on it; content names only the pointer.
  r.add<KyMoveIndicator>("KyMoveIndicator").field("pointer", &KyMoveIndicator::pointer);
}
