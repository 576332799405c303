#pragma once
// The menu's map of the levels: every finished level with its best stars, the level in progress
// marked, in a grid of tiles scrolled a row at a time by a swipe, the mouse wheel, Page Up and
// Page Down or its own arrow controls. A finished level's tile plays it again (game/PlayAgain.h);
// the current one's closes the map for the menu's play.
#include <glm/vec2.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "game/PlayAgain.h"

class KyLevelMap : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::ObjRef layer;                  // the map's whole layer, shown while open
  engine::ObjRef grid;                   // the tiles are made under it, row by row
  std::vector<engine::ObjRef> tiles;     // buttons, each with Number and Stars texts
  engine::Ref<engine::Text> rangeLabel;  // "levels 1-20 of 37"
  int columns = 4;
  int rowsShown = 5;

  static constexpr float kSwipeRows = 0.5f;  // a drag of half a tile's height scrolls a row

  void awake() override;
  // Opens the map when the replay just ended asked for it (the gameplay controller's start).
  void openIfAsked();
  void update() override;

  void open();
  void close();
  bool isOpen() const;
  void scrollRows(int rows);
  void scrollUp() { scrollRows(-1); }
  void scrollDown() { scrollRows(1); }
  // A tile pressed, by its place in the grid.
  void choose(int tile);

  int firstRow() const { return firstRow_; }
  int rows() const { return tiles.empty() ? 0 : static_cast<int>(tiles.size()) / columns; }
  const std::vector<game::LevelEntry>& entries() const { return entries_; }
  // The level a tile shows now, 0 for none.
  int levelAt(int tile) const;

 private:
  void refresh();
  void buildTiles();
  int lastFirstRow() const;
  std::vector<game::LevelEntry> entries_;
  int firstRow_ = 0;
  bool dragging_ = false;
  bool dragScrolled_ = false;  // this press has scrolled: its release chooses nothing
  float dragFrom_ = 0.f;
};
