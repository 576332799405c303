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
// The tip's lilac, the TIP button's own, and the pale centre of its landing ring.
const glm::vec4 kTipLilac{0.55f, 0.45f, 0.9f, 0.95f};
const glm::vec4 kTipCentre{0.97f, 0.96f, 1.f, 0.95f};

void piece(engine::World& world, engine::GameObject& parent, glm::vec3 at, glm::vec3 size, float yaw,
           const char* mesh = "cube", const glm::vec4& colour = kInk) {
  engine::GameObject& o = world.createObject("Piece", &parent);
  o.transform().setLocalPosition(at);
  o.transform().setLocalEulerAngles({0.f, yaw, 0.f});
  o.transform().setLocalScale(size);
  auto& r = o.addComponent<engine::MeshRenderer>();
  r.setMesh(mesh);
  r.setColor(colour);
  r.setCastShadows(false);
}

// The screen rectangle of a UI object and everything under it.
engine::UiRect subtreeScreenRect(const engine::GameObject& o) {
  engine::UiRect r = engine::uiScreenRect(o);
  for (const engine::Transform* child : o.transform().children()) {
    if (!child->gameObject().activeSelf()) continue;
    const engine::UiRect c = subtreeScreenRect(child->gameObject());
    r = engine::UiRect::fromCorners(glm::min(r.min(), c.min()), glm::max(r.max(), c.max()));
  }
  return r;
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
  if (look == Look::Tip)
    buildTipTrail(b);
  else
    buildHintBar(b);
}

void KyMoveIndicator::buildTipTrail(KyBoderManager& b) {
  engine::World& world = gameObject().world();
  engine::GameObject& root = world.createObject("MoveTip", b.tilesParent.get());
  bar_ = &root;
  // A dot on every cell the slide crosses, the landing cell ringed: lilac round a pale centre.
  for (std::size_t i = 0; i + 1 < cells_.size(); ++i) {
    const int w = b.width();
    const glm::vec3 at{cells_[i] % w + 0.5f, kLift, cells_[i] / w + 0.5f};
    piece(world, root, at, glm::vec3(0.24f, 0.04f, 0.24f), 0.f, "sphere", kTipLilac);
  }
  const glm::vec3 to{to_.x + 0.5f, kLift, to_.y + 0.5f};
  piece(world, root, to, glm::vec3(1.1f, 1.f, 1.1f), 0.f, "disc", kTipLilac);
  piece(world, root, to + glm::vec3(0.f, 0.01f, 0.f), glm::vec3(0.6f, 1.f, 0.6f), 0.f, "disc", kTipCentre);
}

void KyMoveIndicator::buildHintBar(KyBoderManager& b) {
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

std::optional<float> KyMoveIndicator::pointerStart() const {
  if (!pointer || !shownOn_ || !shownOn_->tilesParent) return std::nullopt;
  const glm::mat4 m = shownOn_->tilesParent->transform().localToWorldMatrix();
  auto screenOf = [&](glm::vec2 cell) {
    return worldToScreenPoint(glm::vec3(m * glm::vec4(cell.x + 0.5f, kPointerLift, cell.y + 0.5f, 1.f)));
  };
  const auto from = screenOf(glm::vec2(from_)), to = screenOf(glm::vec2(to_));
  const auto across = screenOf(glm::vec2(from_) + glm::vec2(1.f, 0.f));
  const auto up = screenOf(glm::vec2(from_) + glm::vec2(0.f, 1.f));
  if (!from || !to || !across || !up) return std::nullopt;
  const float slide = glm::length(*to - *from);
  const float cell = std::max(glm::length(*across - *from), glm::length(*up - *from)) + 2.f;
  if (slide <= 0.f || cell <= 0.f) return std::nullopt;
  // How far the pointer reaches from its point, as laid out now (the point at its anchor).
  const engine::UiRect r = subtreeScreenRect(*pointer);
  const glm::vec2 point = engine::uiScreenRect(*pointer).center();
  const float reach = std::max({point.x - r.x, r.x + r.w - point.x, point.y - r.y, r.y + r.h - point.y});
  // The painter fills most of its cell: keep the pointer's reach off half a cell round its centre.
  const float clear = (0.5f * cell + reach) / slide;
  if (clear > 1.f) return std::nullopt;
  return clear;
}

bool KyMoveIndicator::pointerShown() const { return pointer && pointer->activeSelf(); }

void KyMoveIndicator::place() {
  if (!pointer || !shownOn_ || !shownOn_->tilesParent) return;
  const std::optional<float> start = pointerStart();
  // Too short a slide for the pointer to keep off the painter: the bar shows the move alone.
  pointer->setActive(start.has_value());
  if (!start) return;
  // Progress along the slide: rest, travel with a soft start and stop, rest.
  const float u = std::clamp((time_ - kPressSeconds) / kTravelSeconds, 0.f, 1.f);
  const float eased = *start + (1.f - *start) * engine::ease(engine::Ease::InOutSine, u);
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
  // The pointer is anchored at its parent's lower-left corner. The parent lies inside the safe
  // area, which a notch or a home bar moves off the screen's corner; the house is drawn on the
  // whole screen, so the point is taken from the parent's corner.
  const engine::Transform* parent = pointer->transform().parent();
  const glm::vec2 corner = parent ? engine::uiScreenRect(parent->gameObject()).min() : glm::vec2(0.f);
  rect->anchoredPosition = (screen_ - corner) / std::max(scale, 1e-4f);
}

void KyMoveIndicator::registerType(engine::ComponentRegistry& r) {
  // The board is set by whoever shows a move on it; content names only the pointer.
  r.add<KyMoveIndicator>("KyMoveIndicator").field("pointer", &KyMoveIndicator::pointer);
}
