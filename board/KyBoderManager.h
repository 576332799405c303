#pragma once
// A wall's board: its grid of tiles, the painter's slide over them and the paint it leaves.
#include <vector>

#include "board/Ky_Tile_Manager.h"
#include "engine/core/Event.h"
#include "engine/scene/FieldValue.h"
#include "engine/scene/Ref.h"

class KyManagerpoint;

class KyBoderManager : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  enum MOVE_SIDE : int { UNKNOWN = 0, RIGHT = 1, LEFT = 2, UP = 3, DOWN = 4 };

  // Tween ids other code stops or tests.
  static constexpr int kPainterTurnId = 22123;
  static constexpr int kLandingBounceId = 2221113;
  static constexpr float kStepSeconds = 0.035f;  // a slide's time per tile
  // The largest board, in cells along each side; a larger layout is left without cells.
  static constexpr int kMaxSide = 64;
  // The grout plate behind the tiles (which lie at 0.005).
  static constexpr const char* kBackingName = "Backing";
  static constexpr float kBackingHeight = 0.002f;
  // The gloss of a painted tile's material: its rim catches the light (blocked and bare: none).
  static constexpr float kPaintedGloss = 1.f;

  // Heard for every board's moves; the gameplay controller listens while it is enabled.
  static engine::Event<MOVE_SIDE>& onSuccessMovement();
  static engine::Event<MOVE_SIDE>& onFailedMovement();

  engine::TemplateRef tileTemplate;
  engine::TemplateRef painterTemplate;
  engine::ObjRef tilesParent;
  engine::ObjRef environmentParent;
  engine::Ref<Ky_Tile_Manager> painter;
  engine::Ref<KyManagerpoint> painterController;
  bool painterIsMovingNow = false;
  bool boardCompleted = false;
  std::vector<engine::Ref<Ky_Tile_Manager>> tiles;

  // Builds the grid from the board's scale and the layout's fixtures, and the hidden painter.
  void prepare();
  // The tile of column x, row y; null outside the grid.
  Ky_Tile_Manager* GetTile(int x, int y) const;
  // Gives the tile the level's paint colour, glossy once painted. Callers set isPainted
  // themselves, just before.
  void PaintTile(Ky_Tile_Manager& tile);
  void MovePainter(MOVE_SIDE side);

  int width() const { return width_; }
  int height() const { return height_; }
  // Free tiles not painted yet: the wall is fully painted when this reaches 0.
  int unpaintedCount() const { return unpainted_; }
  bool isFullyPainted() const { return !tiles.empty() && unpainted_ == 0; }
  // Cells along a slide from the painter's cell, nearest first (what MovePainter would paint).
  std::vector<Ky_Tile_Manager*> slidePath(MOVE_SIDE side, float* heading = nullptr) const;

 private:
  void paintStep(const engine::Ref<Ky_Tile_Manager>& tile);
  void landing(int x, int z);
  void addBacking();
  MOVE_SIDE slideSide_ = UNKNOWN;  // the way the running slide goes
  void setTileColor(Ky_Tile_Manager& tile, const glm::vec4& color);

  int width_ = 0;
  int height_ = 0;
  int unpainted_ = 0;
};

const char* moveSideName(KyBoderManager::MOVE_SIDE side);
