/*
 * Shows the player's levels as a fixed set of tiles that scrolling relabels instead of moving.
 * Opening makes the tiles if need be, reads the level entries and picks the first row in view;
 * scrolling changes that row within its limits and redraws. A tile knows only its place in the
 * grid, and the level behind it is worked out from the first row both when drawing and when
 * pressed. Input is polled each frame while the map is open, and a press that scrolls is kept
 * apart from one that chooses.
 */
#include "game/KyLevelMap.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace {
const glm::vec4 kFinished{1.f, 1.f, 1.f, 0.95f};
const glm::vec4 kCurrent{0.98f, 0.55f, 0.38f, 1.f};  // the menu's accent
const glm::vec4 kInk{0.18f, 0.2f, 0.27f, 1.f};

// Gives three signs whatever the count, so the tiles line up: 2 gives two filled stars and a
// hollow one.
std::string starsText(int stars) {
  std::string s;
  for (int i = 0; i < 3; ++i) s += i < stars ? "\u2605" : "\u2606";
  return s;
}

// Looks at direct children only. Null when the tile, the child or its text is absent, so callers
// test the result.
engine::Text* childText(const engine::ObjRef& tile, const char* name) {
  if (!tile) return nullptr;
  for (engine::Transform* c : tile->transform().children())
    if (c->gameObject().name() == name) return c->gameObject().getComponent<engine::Text>();
  return nullptr;
}
}  // namespace

void KyLevelMap::awake() { buildTiles(); }

void KyLevelMap::buildTiles() {
  // Both awake and open come here, and only the first call that finds a grid builds; later ones
  // keep the tiles there are.
  if (!grid || !tiles.empty()) return;
  engine::World& world = gameObject().world();
  engine::Ref<KyLevelMap> self(this);
  for (int r = 0; r < rowsShown; ++r)
    for (int c = 0; c < columns; ++c) {
      // The button keeps this place, not a level, so scrolling never has to bind it again.
      const int index = r * columns + c;
      engine::GameObject& tile = world.createObject("Tile_" + std::to_string(index + 1), grid.get());
      auto& rect = tile.addComponent<engine::RectTransform>();
      // Anchors count upward from the bottom, so the row is taken from 1 to put row 0 at the top.
      // With 4 columns and 5 rows, row 1, column 1 spans 0.25 to 0.5 across and 0.6 to 0.8 up.
      rect.anchorMin = {static_cast<float>(c) / columns, 1.f - static_cast<float>(r + 1) / rowsShown};
      rect.anchorMax = {static_cast<float>(c + 1) / columns, 1.f - static_cast<float>(r) / rowsShown};
      rect.sizeDelta = {-16.f, -16.f};
      auto& image = tile.addComponent<engine::Image>();
      image.sprite = "rounded";
      image.color = kFinished;
      auto& button = tile.addComponent<engine::Button>();
      button.addListener(
          [self, index] {
            if (self) self->choose(index);
          },
          "KyLevelMap.choose");
      auto text = [&](const char* name, glm::vec2 lo, glm::vec2 hi, float size) {
        engine::GameObject& o = world.createObject(name, &tile);
        auto& rt = o.addComponent<engine::RectTransform>();
        rt.anchorMin = lo;
        rt.anchorMax = hi;
        rt.sizeDelta = {0.f, 0.f};
        auto& t = o.addComponent<engine::Text>();
        t.font = "DejaVuSans-Bold";
        t.fontSize = size;
        t.color = kInk;
        t.raycastTarget = false;
      };
      text("Number", {0.f, 0.45f}, {1.f, 1.f}, 64.f);
      text("Stars", {0.f, 0.f}, {1.f, 0.45f}, 54.f);
      tiles.push_back(&tile);
    }
}

void KyLevelMap::openIfAsked() {
  // Back from a replay that asked for the map: it opens again.
  auto& plan = engine::Engine::current().service<game::ReplayPlan>();
  if (plan.openMap) {
    plan.openMap = false;
    open();
  }
}

bool KyLevelMap::isOpen() const { return layer && layer->activeSelf(); }

void KyLevelMap::open() {
  // The layer starts hidden, so its tiles are made on the first opening.
  buildTiles();
  // Read afresh at each opening, and before the row below, which depends on the number of entries.
  entries_ = game::levelMap(engine::Engine::current());
  // The level in progress in view, on the map's last row where it can be.
  const int currentRow = static_cast<int>(entries_.size() - 1) / std::max(columns, 1);
  // With 37 entries, 4 columns and 5 rows, the last entry is in row 9, so the view starts at row 5
  // and ends on it.
  firstRow_ = std::clamp(currentRow - rows() + 1, 0, lastFirstRow());
  if (layer) layer->setActive(true);
  refresh();
}

void KyLevelMap::close() {
  if (layer) layer->setActive(false);
  // A drag cut short by closing must not go on at the next opening.
  dragging_ = false;
}

int KyLevelMap::lastFirstRow() const {
  // Rounds up so that a part-filled last row counts: 37 entries in 4 columns make 10 rows.
  const int all = (static_cast<int>(entries_.size()) + columns - 1) / std::max(columns, 1);
  return std::max(0, all - rows());
}

void KyLevelMap::scrollRows(int by) {
  const int to = std::clamp(firstRow_ + by, 0, lastFirstRow());
  if (to == firstRow_) return;
  firstRow_ = to;
  refresh();
}

int KyLevelMap::levelAt(int tile) const {
  // From first row 5 with 4 columns, tile 16 is entry 36, the last of 37; tile 17 falls past the
  // end and gives 0.
  const std::size_t i = static_cast<std::size_t>(firstRow_ * columns + tile);
  return tile >= 0 && tile < static_cast<int>(tiles.size()) && i < entries_.size() ? entries_[i].level : 0;
}

void KyLevelMap::choose(int tile) {
  if (dragScrolled_) return;
  const int lvl = levelAt(tile);
  if (lvl == 0) return;
  // Relies on the entries being in level order from 1, so that level n is at index n - 1; refresh
  // does too.
  const game::LevelEntry& e = entries_[static_cast<std::size_t>(lvl - 1)];
  if (e.current) {
    close();
    return;
  }
  std::string why;
  // When the replay does not start, the map stays open.
  if (game::startReplay(engine::Engine::current(), lvl, why)) close();
}

void KyLevelMap::refresh() {
  for (std::size_t t = 0; t < tiles.size(); ++t) {
    const engine::ObjRef& tile = tiles[t];
    if (!tile) continue;
    const int lvl = levelAt(static_cast<int>(t));
    // Tiles past the last entry are hidden, and come back when scrolling gives them a level again.
    tile->setActive(lvl != 0);
    if (lvl == 0) continue;
    const game::LevelEntry& e = entries_[static_cast<std::size_t>(lvl - 1)];
    if (auto* n = childText(tile, "Number")) n->text = std::to_string(lvl);
    if (auto* s = childText(tile, "Stars")) s->text = e.current ? "now" : starsText(e.stars);
    if (auto* img = tile->getComponent<engine::Image>()) img->color = e.current ? kCurrent : kFinished;
  }
  if (rangeLabel) {
    const int first = firstRow_ * columns + 1;
    // From first row 5 with 20 tiles, 21 + 19 is 40, cut to the 37 entries: levels 21 to 37.
    const int last = std::min(static_cast<int>(entries_.size()), first + static_cast<int>(tiles.size()) - 1);
    rangeLabel->text = "levels " + std::to_string(first) + "\u2013" + std::to_string(last) + " of " +
                       std::to_string(entries_.size());
  }
}

void KyLevelMap::update() {
  if (!isOpen()) return;
  const engine::Input& in = engine::Engine::current().input();
  // The wheel: a notch a row, away from the player shows earlier levels.
  if (const float wheel = in.scrollDelta(); wheel != 0.f)
    scrollRows(wheel > 0.f ? -static_cast<int>(std::ceil(wheel)) : static_cast<int>(std::ceil(-wheel)));
  if (in.getKeyDown(engine::Key::PageUp)) scrollRows(-rows());
  if (in.getKeyDown(engine::Key::PageDown)) scrollRows(rows());
  // A vertical drag anywhere on the map: up shows later levels, as a list follows the finger.
  std::optional<glm::vec2> at;
  bool down = false, up = false;
  // A touch goes before the mouse. The frame of the release is read as well, so the drag's last
  // stretch still counts.
  if (in.touchCount() > 0) {
    const engine::Touch& t = *in.touch(0);
    at = glm::vec2(t.position);
    down = t.phase == engine::TouchPhase::Began;
    up = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
  } else if (in.getMouseButtonDown() || in.getMouseButton() || in.getMouseButtonUp()) {
    at = in.mousePosition();
    down = in.getMouseButtonDown();
    up = in.getMouseButtonUp();
  }
  if (!at) return;
  if (down) {
    dragging_ = true;
    dragScrolled_ = false;
    dragFrom_ = at->y;
  }
  if (dragging_ && !tiles.empty() && tiles.front()) {
    // At least 1, so a tile without height cannot cause a division by zero.
    const float rowPixels = std::max(1.f, engine::uiScreenRect(*tiles.front()).h);
    const float moved = at->y - dragFrom_;
    // The cast drops the fraction toward zero in both directions: with tiles 100 high, a drag of
    // 250 gives 250 / (100 * 0.5 * 2), so 2 rows.
    const int by = static_cast<int>(moved / (rowPixels * kSwipeRows * 2.f));
    if (by != 0) {
      scrollRows(by);
      dragScrolled_ = true;
      // Moves the start by the rows used, keeping the rest, here 50, for the next frame. It moves
      // even when the map is at its end, so dragging back scrolls without first undoing the
      // excess.
      dragFrom_ += static_cast<float>(by) * rowPixels * kSwipeRows * 2.f;
    }
  }
  if (up) dragging_ = dragScrolled_ = false;
}

void KyLevelMap::registerType(engine::ComponentRegistry& r) {
  auto b = r.add<KyLevelMap>("KyLevelMap");
  b.field("layer", &KyLevelMap::layer)
      .field("rangeLabel", &KyLevelMap::rangeLabel)
      .field("columns", &KyLevelMap::columns)
      .field("rowsShown", &KyLevelMap::rowsShown)
      .field("grid", &KyLevelMap::grid)
      .method("open", &KyLevelMap::open)
      .method("close", &KyLevelMap::close)
      .method("scrollUp", &KyLevelMap::scrollUp)
      .method("scrollDown", &KyLevelMap::scrollDown)
      .method("choose", [](engine::Component& c, const nlohmann::json& arg) {
        // An argument that is not a whole number is ignored.
        if (arg.is_number_integer()) static_cast<KyLevelMap&>(c).choose(arg.get<int>());
      });
}
