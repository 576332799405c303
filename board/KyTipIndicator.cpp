/*
 * Draws a still arrow on the wall for one move: a bar along the slide and a head near its end.
 * show() clears the old arrow, asks the wall model which cells the slide enters, and builds the
 * pieces under one root that hide() destroys.
 */
#include "board/KyTipIndicator.h"

#include <glm/vec3.hpp>

#include "board/BoardLayout.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "puzzle/SlideRule.h"

namespace {
// Above the tiles (0.005) and the painter, below nothing: it must read on any paint.
constexpr float kLift = 0.03f;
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

// A board set in the field wins over one on the same object.
KyBoderManager* KyTipIndicator::boardOf() {
  if (board) return board.get();
  return gameObject().getComponent<KyBoderManager>();
}

bool KyTipIndicator::show(puzzle::Move move) {
  // Clearing first means that a show() which fails below leaves no old arrow behind.
  hide();
  KyBoderManager* b = boardOf();
  if (!b || !b->painter || !b->tilesParent) return false;
  const std::optional<puzzle::Layout> layout = boardLayout(*b);
  if (!layout) return false;
  const int x0 = layout->startX, z0 = layout->startZ;
  cells_ = puzzle::slideCells(*layout, x0, z0, move);
  // No cells entered means the painter is blocked that way.
  if (cells_.empty()) return false;
  shown_ = move;
  engine::World& world = gameObject().world();
  // Under the tiles parent, cell coordinates serve directly as local positions.
  engine::GameObject& root = world.createObject("MoveIndicator", b->tilesParent.get());
  root_ = &root;
  const int land = cells_.back();
  // Undoes the cell index: on a board 5 wide, 7 gives x 2, z 1.
  const float x1 = static_cast<float>(land % layout->width), z1 = static_cast<float>(land / layout->width);
  // The half puts both ends on tile centres, as in the board's prepare().
  const glm::vec3 from{x0 + 0.5f, kLift, z0 + 0.5f}, to{x1 + 0.5f, kLift, z1 + 0.5f};
  const bool across = puzzle::moveDx(move) != 0;
  const float length = across ? std::abs(to.x - from.x) : std::abs(to.z - from.z);
  // The bar from the painter's cell to short of the landing cell, the head on the landing cell.
  const glm::vec3 dir{static_cast<float>(puzzle::moveDx(move)), 0.f,
                      static_cast<float>(puzzle::moveDz(move))};
  // Sliding right from x 2 to x 5 runs from 2.5 to 5.5: length 3, bar 2.7 centred on 3.85, ending
  // at 5.2.
  const float barLength = std::max(0.f, length - 0.3f);
  const glm::vec3 barMid = from + dir * (barLength * 0.5f);
  piece(world, root, barMid, across ? glm::vec3(barLength, 0.02f, 0.16f) : glm::vec3(0.16f, 0.02f, barLength),
        0.f);
  // A square turned 45 degrees, so a corner points along the slide; it overlaps the bar's end.
  piece(world, root, to - dir * 0.15f, glm::vec3(0.36f, 0.02f, 0.36f), 45.f);
  return true;
}

void KyTipIndicator::hide() {
  shown_.reset();
  cells_.clear();
  if (root_) gameObject().world().destroy(*root_);
  root_ = nullptr;
}

void KyTipIndicator::registerType(engine::ComponentRegistry& r) {
  r.add<KyTipIndicator>("KyTipIndicator").field("board", &KyTipIndicator::board);
}
