#include "board/KyBoderManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Accessibility.h"
#include "base/Ky_Sound_Manager.h"
#include "base/Var.h"
#include "board/KyHomeObject.h"
#include "board/KyManagerpoint.h"
#include "board/PainterJuice.h"
#include "engine/core/Log.h"
#include "engine/render/RenderComponents.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

namespace {
// The roller faces the way it slides.
float headingOf(KyBoderManager::MOVE_SIDE side) {
  switch (side) {
    case KyBoderManager::LEFT:
      return 180.f;
    case KyBoderManager::UP:
      return -90.f;
    case KyBoderManager::DOWN:
      return 90.f;
    default:
      return 0.f;
  }
}

// The whole cell of a fixture coordinate, truncated toward zero. Far-off values are held to a
// range where adding a footprint cannot overflow (they are clipped to the grid anyway); a
// coordinate that is not a number lies outside every grid.
long long cellOf(float v) {
  constexpr float kFar = 1 << 24;
  if (std::isnan(v)) return -(1LL << 40);
  return static_cast<long long>(std::trunc(std::clamp(v, -kFar, kFar)));
}
}  // namespace

const char* moveSideName(KyBoderManager::MOVE_SIDE side) {
  switch (side) {
    case KyBoderManager::RIGHT:
      return "RIGHT";
    case KyBoderManager::LEFT:
      return "LEFT";
    case KyBoderManager::UP:
      return "UP";
    case KyBoderManager::DOWN:
      return "DOWN";
    default:
      return "UNKNOWN";
  }
}

namespace {
// The time from a slide's start to its i-th step, i x kStepSeconds.
double stepTime(std::size_t i) {
  return static_cast<double>(static_cast<float>(i) * KyBoderManager::kStepSeconds);
}

// The board's movement events, one pair per engine: a new engine (a test, a restarted game)
// starts with no listeners left over from the last.
struct BoardEvents {
  explicit BoardEvents(engine::Engine&) {}
  engine::Event<KyBoderManager::MOVE_SIDE> success;
  engine::Event<KyBoderManager::MOVE_SIDE> failed;
};
}  // namespace

engine::Event<KyBoderManager::MOVE_SIDE>& KyBoderManager::onSuccessMovement() {
  return engine::Engine::current().service<BoardEvents>().success;
}

engine::Event<KyBoderManager::MOVE_SIDE>& KyBoderManager::onFailedMovement() {
  return engine::Engine::current().service<BoardEvents>().failed;
}

void KyBoderManager::setTileColor(Ky_Tile_Manager& tile, const glm::vec4& color) {
  if (auto* r = tile.getComponent<engine::MeshRenderer>()) r->setColor(color);
}

void KyBoderManager::prepare() {
  auto& world = gameObject().world();
  const glm::vec3 scale = transform().localScale();
  tiles.clear();
  fixtureLooks_.clear();
  state_ = {};
  width_ = height_ = 0;
  if (!(scale.x < kMaxSide + 1.f) || !(scale.z < kMaxSide + 1.f)) {
    // Past the limit (or not a number): one line, and a board with no cells at all.
    engine::Log::error("Board '" + gameObject().path() + "' is " + std::to_string(scale.x) + " x " +
                       std::to_string(scale.z) + " cells; a board is at most " + std::to_string(kMaxSide) +
                       " x " + std::to_string(kMaxSide) + ", so it is left empty");
  } else {
    width_ = static_cast<int>(std::max(0.f, std::trunc(scale.x)));
    height_ = static_cast<int>(std::max(0.f, std::trunc(scale.z)));
  }

  // 1. One tile per cell, row by row.
  if (width_ * height_ >= 1 && tileTemplate && tilesParent) {
    tiles.reserve(static_cast<std::size_t>(width_ * height_));
    for (int z = 0; z < height_; ++z)
      for (int x = 0; x < width_; ++x) {
        engine::GameObject* o = world.instantiate(*tileTemplate.tpl, tilesParent.get());
        Ky_Tile_Manager* tile = o ? o->getComponent<Ky_Tile_Manager>() : nullptr;
        if (!tile) {
          engine::Log::error("Tile template '" + tileTemplate.path + "' has no Ky_Tile_Manager");
          tiles.clear();
          width_ = height_ = 0;
          return;
        }
        o->transform().setLocalPosition({x + 0.5f, 0.005f, z + 0.5f});
        if (tiles.empty()) {
          if (auto* r = tile->getComponent<engine::MeshRenderer>()) bareColor_ = r->material().color;
          tileScale_ = o->transform().localScale();
        }
        tile->x_pos = x;
        tile->z_pos = z;
        tiles.emplace_back(tile);
      }
  }

  // A solid grout plate just behind the tiles: whatever stands behind the wall (the chimney,
  // the house box) never shows through the gaps between them. The board's own mesh is hidden
  // once the house is built; this plate is its own object and stays.
  if (!tiles.empty()) addBacking();

  // 2. Fixtures block their footprint; start markers mark theirs and hide.
  const glm::vec4 blockedColor = Var::getWallColor(Var::getEnviromentColor());
  if (environmentParent) {
    const auto children = environmentParent->transform().children();
    for (engine::Transform* child : children) {
      auto* home = child->gameObject().getComponent<KyHomeObject>();
      if (!home) continue;
      const glm::vec3 p = child->localPosition();
      const bool marker = child->gameObject().compareTag("PainterStartPos");
      // The footprint is clipped to the grid before its cells are visited, however far away
      // or large it is.
      const long long sx = cellOf(p.x), sz = cellOf(p.z);
      const long long w = std::max(1, home->size_x), h = std::max(1, home->size_y);
      const long long x0 = std::max(sx, 0LL), x1 = std::min(sx + w, static_cast<long long>(width_));
      const long long z0 = std::max(sz, 0LL), z1 = std::min(sz + h, static_cast<long long>(height_));
      for (long long z = z0; z < z1; ++z)
        for (long long x = x0; x < x1; ++x) {
          Ky_Tile_Manager* tile = GetTile(static_cast<int>(x), static_cast<int>(z));
          if (!tile) continue;
          if (marker) {
            tile->isPainterStartTile = true;
          } else {
            tile->isUsed = true;
            setTileColor(*tile, accessibility::shownFixture(blockedColor, accessibility::highContrast()));
          }
        }
      if (marker) child->gameObject().setActive(false);
      if (!marker)
        for (auto* r : child->gameObject().getComponentsInChildren<engine::MeshRenderer>(true))
          fixtureLooks_.emplace_back(r, r->material().color);
    }
  }
  showFixtures();
  // The wall's state: the used tiles are its blocked cells (all of them when there are no
  // tiles), a tile the template paints already counts as painted.
  Ky_Tile_Manager* start = nullptr;
  {
    puzzle::Layout cells;
    cells.width = width_;
    cells.height = height_;
    cells.blocked.assign(static_cast<std::size_t>(width_ * height_), 1);
    for (auto& t : tiles) {
      cells.blocked[static_cast<std::size_t>(cells.index(t->x_pos, t->z_pos))] = t->isUsed ? 1 : 0;
      if (!start && t->isPainterStartTile) start = t.get();
    }
    if (start) cells.startX = start->x_pos, cells.startZ = start->z_pos;
    state_ = puzzle::WallState(std::move(cells), /*noPainter=*/true);
    for (auto& t : tiles)
      if (t->isPainted) state_.paint(t->x_pos, t->z_pos);
  }
  if (accessibility::highContrast())
    for (auto& t : tiles)
      if (!t->isUsed && !t->isPainted) setTileColor(*t, accessibility::shownBare(bareColor_, true));

  // 3. The painter stands on the first start cell, hidden until its wall is played.
  if (!start || !painterTemplate || !tilesParent) return;
  engine::GameObject* p = world.instantiate(*painterTemplate.tpl, tilesParent.get());
  if (!p) return;
  painter = p->getComponent<Ky_Tile_Manager>();
  painterController = p->getComponent<KyManagerpoint>();
  if (!painter || !painterController) {
    engine::Log::error("Painter template '" + painterTemplate.path +
                       "' needs Ky_Tile_Manager and KyManagerpoint");
    painter = nullptr;
    painterController = nullptr;
    world.destroy(*p);
    return;
  }
  painterController->prepare(Var::getCurrentCharacterType());
  takePaintLook();
  p->setActive(false);
  const glm::vec3 sp = start->transform().localPosition();
  painter->x_pos = static_cast<int>(std::trunc(sp.x));
  painter->z_pos = static_cast<int>(std::trunc(sp.z));
  state_.standAt(painter->x_pos, painter->z_pos);
  p->transform().setLocalPosition({sp.x, sp.y + 0.001f, sp.z});
}

void KyBoderManager::addBacking() {
  engine::GameObject& backing = gameObject().world().createObject(kBackingName, &gameObject());
  // The board's scale is the grid's size, so a unit quad under it spans the whole grid.
  backing.transform().setLocalPosition({0.f, kBackingHeight, 0.f});
  auto& r = backing.addComponent<engine::MeshRenderer>();
  r.setMesh("quad");
  r.setColor({0.8f, 0.77f, 0.72f, 1.f});  // grout, a shade under a bare tile
  r.setCastShadows(false);
}

Ky_Tile_Manager* KyBoderManager::GetTile(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
  const std::size_t i =
      static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  return i < tiles.size() ? tiles[i].get() : nullptr;
}

void KyBoderManager::paint(Ky_Tile_Manager& tile) {
  state_.paint(tile.x_pos, tile.z_pos);
  showTile(tile, true);
}

void KyBoderManager::showFixtures() {
  const bool high = accessibility::highContrast();
  for (auto& [renderer, colour] : fixtureLooks_)
    if (renderer) renderer->setColor(accessibility::shownFixture(colour, high));
}

void KyBoderManager::takePaintLook() {
  if (painterController)
    paintLook_ = accessibility::shownPaint(Var::getWallColor(painterController->paintType));
}

void KyBoderManager::refreshLook() {
  takePaintLook();
  for (auto& t : tiles)
    if (t) showTile(*t, t->isPainted && !t->isUsed);
  showFixtures();
}

void KyBoderManager::showTile(Ky_Tile_Manager& tile, bool painted) {
  tile.isPainted = painted;
  if (painted) {
    PaintTile(tile);
    return;
  }
  const bool high = accessibility::highContrast();
  setTileColor(tile, tile.isUsed
                         ? accessibility::shownFixture(Var::getWallColor(Var::getEnviromentColor()), high)
                         : accessibility::shownBare(bareColor_, high));
  if (auto* r = tile.getComponent<engine::MeshRenderer>()) r->setGloss(0.f);
}

void KyBoderManager::PaintTile(Ky_Tile_Manager& tile) {
  if (!painterController) return;  // a board without painter has no paint colour
  setTileColor(tile, paintLook_);
  if (auto* r = tile.getComponent<engine::MeshRenderer>())
    r->setGloss(tile.isPainted && !tile.isUsed ? kPaintedGloss : 0.f);
}

void KyBoderManager::placePainterView(int x, int z) {
  if (!painter) return;
  painter->x_pos = x;
  painter->z_pos = z;
  if (const Ky_Tile_Manager* tile = GetTile(x, z)) {
    const glm::vec3 at = tile->transform().localPosition();
    painter->transform().setLocalPosition({at.x, at.y + 0.001f, at.z});
  }
}

bool KyBoderManager::restoreState(const puzzle::WallState& to) {
  if (!painter || !(to.layout().width == state_.width() && to.layout().blocked == state_.layout().blocked) ||
      !to.hasPainter())
    return false;
  // The slide in progress stops where it is: its paint steps and landing never come.
  auto& tw = engine::Tweens::get();
  slide_.reset();
  // The landing's bounce is cut short too; a show's pop is left to finish.
  const bool bouncing = painterIsMovingNow || tw.isTweening(kLandingBounceId);
  tw.kill(kPainterTurnId);
  tw.kill(kLandingBounceId);
  tw.kill(painterjuice::kStretchId);
  painterIsMovingNow = false;
  if (painterController) {
    if (painterController->paintParticles) painterController->paintParticles->stop();
    painterjuice::trail(*painterController, false);
    if (engine::GameObject* pivot = painterjuice::pivotOf(*painterController))
      pivot->transform().setLocalScale(glm::vec3(1.f));
  }
  if (bouncing) painter->transform().setLocalScale(glm::vec3(1.f));
  state_ = to;
  for (auto& t : tiles) {
    if (!t || t->isUsed) continue;
    // A tile still filling with paint is put back whole, where it lies.
    tw.killTarget(t->gameObject());
    t->transform().setLocalPosition({t->x_pos + 0.5f, 0.005f, t->z_pos + 0.5f});
    t->transform().setLocalScale(tileScale_);
    showTile(*t, state_.isPainted(t->x_pos, t->z_pos));
  }
  placePainterView(state_.x(), state_.z());
  return true;
}

std::vector<Ky_Tile_Manager*> KyBoderManager::slidePath(MOVE_SIDE side, float* heading) const {
  std::vector<Ky_Tile_Manager*> path;
  if (heading) *heading = 0.f;
  if (!painter || !painterController) return path;
  if (side < RIGHT || side > DOWN) return path;
  if (heading && painterController->charType == Var::ROLLER) *heading = headingOf(side);
  // The wall model's slide rule over the wall's state.
  for (int cell : state_.slide(static_cast<puzzle::Move>(side)))
    path.push_back(GetTile(cell % width_, cell / width_));
  return path;
}

void KyBoderManager::MovePainter(MOVE_SIDE side) {
  if (painterIsMovingNow) return;
  float heading = 0.f;
  const auto path = slidePath(side, &heading);
  if (path.empty()) {
    onFailedMovement().raise(side);
    return;
  }
  onSuccessMovement().raise(side);
  auto& engine = engine::Engine::current();
  if (auto* sound = Ky_Sound_Manager::Instance())
    sound->playSound("paint_" + std::to_string(engine.random().range(1, 7)));

  auto& tw = engine::Tweens::get();
  engine::GameObject& p = painter->gameObject();
  tw.kill(kPainterTurnId);
  tw.rotateLocalTo(p, engine::quatFromEuler({0.f, heading, 0.f}), 0.1f)
      .ease(engine::Ease::InOutSine)
      .id(kPainterTurnId);
  painterIsMovingNow = true;
  // Paint sprays while the painter slides; a painter at rest leaves the screen still.
  if (painterController && painterController->paintParticles) painterController->paintParticles->play();

  const int n = static_cast<int>(path.size());
  Ky_Tile_Manager* last = path.back();
  const glm::vec3 landing{last->transform().localPosition().x, p.transform().localPosition().y,
                          last->transform().localPosition().z};
  slideSide_ = side;
  painterjuice::stretch(*painterController, side, static_cast<float>(n + 1) * kStepSeconds);
  painterjuice::trail(*painterController, true);
  Slide slide;
  slide.path.assign(path.begin(), path.end());
  slide.from = p.transform().localPosition();
  slide.to = landing;
  slide.ease = tw.defaultEase();
  slide.landX = last->x_pos;
  slide.landZ = last->z_pos;
  slide_ = std::move(slide);
}

void KyBoderManager::lateUpdate() {
  if (!slide_) return;
  Slide& s = *slide_;
  s.elapsed += engine::Engine::current().time().deltaTime;
  // Every cell whose time has come, nearest first; painting a cell starts nothing that could end
  // the slide.
  while (s.painted < s.path.size() && s.elapsed >= stepTime(s.painted)) paintStep(s.path[s.painted++]);
  // The painter eases to the landing cell over the whole slide, one step longer than the path.
  const std::size_t steps = s.path.size() + 1;
  const double length = stepTime(steps);
  const bool landed = s.elapsed >= length;
  if (painter) {
    const float u = landed ? 1.f : static_cast<float>(s.elapsed / length);
    const float e = engine::ease(s.ease, u, static_cast<float>(steps) * kStepSeconds);
    painter->transform().setLocalPosition(e == 1.f ? s.to : s.from + (s.to - s.from) * e);
  }
  if (!landed) return;
  const int x = s.landX, z = s.landZ;
  slide_.reset();
  landing(x, z);
}

void KyBoderManager::paintStep(const engine::Ref<Ky_Tile_Manager>& tile) {
  if (!tile) return;
  if (!tile->isPainted) painterjuice::wipe(*tile, slideSide_);
  paint(*tile);
}

void KyBoderManager::landing(int x, int z) {
  painterIsMovingNow = false;
  if (painterController && painterController->paintParticles) painterController->paintParticles->stop();
  if (!painter) return;
  state_.standAt(x, z);
  painter->x_pos = x;
  painter->z_pos = z;
  if (painterController) painterjuice::trail(*painterController, false);
  if (boardCompleted) return;
  if (painterController) painterjuice::squash(*painterController, slideSide_);
  auto& tw = engine::Tweens::get();
  tw.kill(kLandingBounceId);
  engine::GameObject& p = painter->gameObject();
  if (accessibility::reducedMotion()) return;  // no bounce: the painter simply stops
  p.transform().setLocalScale(glm::vec3(1.15f));
  tw.scaleLocal(p, glm::vec3(1.f), 0.4f).ease(engine::Ease::OutElastic, 1.f, 0.25f).id(kLandingBounceId);
}

void KyBoderManager::registerType(engine::ComponentRegistry& r) {
  r.add<KyBoderManager>("KyBoderManager")
      .field("tileTemplate", &KyBoderManager::tileTemplate)
      .field("painterTemplate", &KyBoderManager::painterTemplate)
      .field("tilesParent", &KyBoderManager::tilesParent)
      .field("environmentParent", &KyBoderManager::environmentParent)
      .field("boardCompleted", &KyBoderManager::boardCompleted);
}
