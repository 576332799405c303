/*
 * Turns pointer drags and arrow keys into slides on the wall's board while canPaint is set, and
 * shows or hides the painter. A press sets the anchor touch_begin_pos and is_touched; moves and
 * the lift both go through swipeCheck, which measures from that anchor and calls the board's
 * MovePainter. prepare has to run before showPainter has a painter to show, as the board creates
 * it there.
 */
#include "board/Ky_Wall_Manager.h"

#include <cmath>

#include "base/Accessibility.h"
#include "board/KyManagerpoint.h"
#include "engine/render/RenderComponents.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"

namespace {
// Past the threshold along one axis. At a density of 0 every pixel counts.
bool passes(float delta, float dpi) { return std::fabs(delta) / dpi > Ky_Wall_Manager::kSwipeInches; }
}  // namespace

void Ky_Wall_Manager::prepare() {
  engine::Transform* env = transform().find("Environment");
  envirenment = env ? &env->gameObject() : nullptr;
  if (board) board->prepare();
}

void Ky_Wall_Manager::update() {
  if (!canPaint) return;
  // Slides are stepped in the board's lateUpdate, after this, so a wall finished by a slide is
  // noted in the next frame.
  if (board && board->isFullyPainted()) isFullyPainted = true;

  auto& engine = engine::Engine::current();
  const engine::Input& input = engine.input();
  using engine::GesturePhase;
  const engine::PointerGesture g = input.gesture();
  const bool gesture = g.phase != GesturePhase::None && !engine::EventSystem::isOverWidget(engine, g);
  if (gesture && g.phase == GesturePhase::Began)
    touch_begin(g.point);
  else if (gesture && g.phase == GesturePhase::Moved)
    touch_moved(g.point);
  else if (gesture && g.phase == GesturePhase::Ended)
    touch_end(g.point);
  // The keys have nothing to do with where the pointer rests; a phone has none.
  else if (board && !engine::isMobile(input.platform())) {
    if (input.getKeyDown(engine::Key::Up))
      board->MovePainter(KyBoderManager::UP);
    else if (input.getKeyDown(engine::Key::Down))
      board->MovePainter(KyBoderManager::DOWN);
    else if (input.getKeyDown(engine::Key::Right))
      board->MovePainter(KyBoderManager::RIGHT);
    else if (input.getKeyDown(engine::Key::Left))
      board->MovePainter(KyBoderManager::LEFT);
  }
}

void Ky_Wall_Manager::touch_begin(const glm::vec3& point) {
  touch_begin_pos = point;
  is_touched = true;
}

void Ky_Wall_Manager::touch_moved(const glm::vec3& point) { swipeCheck(point); }

void Ky_Wall_Manager::touch_end(const glm::vec3& point) {
  // Checked before is_touched is cleared, since swipeCheck ignores an untouched wall; a flick that
  // passes the threshold only at the lift still counts.
  swipeCheck(point);
  is_touched = false;
}

void Ky_Wall_Manager::swipeCheck(const glm::vec3& point) {
  if (!is_touched) return;
  const float dpi = engine::Engine::current().input().dpi();
  KyBoderManager::MOVE_SIDE side = KyBoderManager::UNKNOWN;
  const float dx = point.x - touch_begin_pos.x, dy = point.y - touch_begin_pos.y;
  // The x axis is tested first, so a diagonal past the threshold on both goes sideways: at 200 dpi
  // the threshold is 30 pixels, and dx 40 with dy -90 gives RIGHT.
  if (passes(dx, dpi))
    side = point.x < touch_begin_pos.x ? KyBoderManager::LEFT : KyBoderManager::RIGHT;
  else if (passes(dy, dpi))
    side = point.y < touch_begin_pos.y ? KyBoderManager::DOWN : KyBoderManager::UP;
  if (side == KyBoderManager::UNKNOWN) return;
  // Moving the anchor lets one long drag give several moves, and turn a corner without a lift.
  // Without it, each further event of the same drag would ask for the move again. A drag still
  // short of the threshold returns above and keeps its anchor, so slow movement adds up.
  touch_begin_pos = point;
  if (board) board->MovePainter(side);
}

void Ky_Wall_Manager::showPainter(bool animated) {
  if (!board || !board->painter) return;
  engine::GameObject& p = board->painter->gameObject();
  p.setActive(true);
  if (animated && !accessibility::reducedMotion()) {
    p.transform().setLocalScale(glm::vec3(0.f));
    engine::Tweens::get().scaleLocal(p, glm::vec3(1.f), 0.4f).ease(engine::Ease::OutElastic, 1.f, 0.65f);
  } else {
    p.transform().setLocalScale(glm::vec3(1.f));
  }
  // A slide paints the cells it enters, so the cell the painter starts on is painted here.
  if (Ky_Tile_Manager* tile = board->GetTile(board->state().x(), board->state().z())) board->paint(*tile);
}

void Ky_Wall_Manager::hidePainter() {
  if (!board || !board->painter) return;
  engine::GameObject& p = board->painter->gameObject();
  auto& tw = engine::Tweens::get();
  // The turn, the bounce, a show pop; the slide in progress still carries the painter to its
  // landing cell while it shrinks.
  tw.killStandalone(p);
  // The callback runs after the shrink, so it holds a Ref it can test instead of a bare reference
  // to an object that may be gone.
  engine::ObjRef painter(&p);
  tw.sequence()
      .append(tw.scaleLocal(p, glm::vec3(0.f), 0.2f).ease(engine::Ease::InSine))
      .appendCallback([painter] {
        if (painter) painter->setActive(false);
      });
}

void Ky_Wall_Manager::hideBoard() {
  if (!board) return;
  if (auto* r = board->getComponent<engine::MeshRenderer>()) r->setEnabled(false);
}

void Ky_Wall_Manager::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_Wall_Manager>("Ky_Wall_Manager")
      .field("board", &Ky_Wall_Manager::board)
      .field("canPaint", &Ky_Wall_Manager::canPaint)
      .method("prepare", &Ky_Wall_Manager::prepare)
      .method("hideBoard", &Ky_Wall_Manager::hideBoard);
}
