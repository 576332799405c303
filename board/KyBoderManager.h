#pragma once
// A wall's board: its grid of tiles, the painter's slide over them and the paint it leaves.
#include <optional>
#include <vector>

#include "board/Ky_Tile_Manager.h"
#include "engine/core/Event.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/FieldValue.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "puzzle/MoveTip.h"
#include "puzzle/WallState.h"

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
  // Shows the tiles and fixtures again in the look the player chose (high contrast or not).
  void refreshLook();
  // The tile of column x, row y; null outside the grid.
  Ky_Tile_Manager* GetTile(int x, int y) const;
  // Paints a tile: the one way a tile becomes painted (a slide's steps, the painter's own cell as
  // it shows, the skip). Marks it in the wall's state, sets its isPainted and colours it.
  void paint(Ky_Tile_Manager& tile);
  // Gives the tile the level's paint colour, glossy when painted: the tile's look, nothing more.
  // The colour is the one taken when the painter was prepared (or the look last refreshed).
  void PaintTile(Ky_Tile_Manager& tile);
  void MovePainter(MOVE_SIDE side);
  // Steps the running slide by the frame's dt, after the frame's updates, timed routines and
  // tweens, so a cell turns in the frame its time comes and the wall is drawn with it.
  void lateUpdate() override;

  // The wall as it stands: its cells, the painter's cell and the painted ones. The tiles and the
  // painter show it; a slide changes it tile by tile as they turn, and the painter's cell at the
  // landing.
  const puzzle::WallState& state() const { return state_; }
  // Sets the wall back to a state of this same wall (one read from state() earlier): a slide in
  // progress stops where it is, every free tile shows painted or bare as the state says and the
  // painter stands on its cell. False, changing nothing, for a state of other cells or a board
  // without painter.
  bool restoreState(const puzzle::WallState& state);
  // The fewest-swipe solution being followed on this wall (puzzle::nextMove): a stored one from
  // its start, or the last one a search found. The tip and the tutorial's hand both ask with it,
  // so they show the same move for one position.
  puzzle::TipGuide guide;

  int width() const { return width_; }
  int height() const { return height_; }
  // Free tiles not painted yet: the wall is fully painted when this reaches 0.
  int unpaintedCount() const { return state_.unpaintedCount(); }
  bool isFullyPainted() const { return !tiles.empty() && state_.unpaintedCount() == 0; }
  // Cells along a slide from the painter's cell, nearest first (what MovePainter would paint).
  std::vector<Ky_Tile_Manager*> slidePath(MOVE_SIDE side, float* heading = nullptr) const;

 private:
  void paintStep(const engine::Ref<Ky_Tile_Manager>& tile);
  void landing(int x, int z);
  // A slide in progress: the cells it paints, nearest first, the i-th i steps of kStepSeconds
  // after the start, and the painter's move to the landing cell one step after the last. It is
  // the board's own, not an animation of the painter object, so it always reaches its landing.
  struct Slide {
    std::vector<engine::Ref<Ky_Tile_Manager>> path;
    std::size_t painted = 0;  // cells of the path painted so far
    double elapsed = 0.0;     // seconds since the start, the frames' dt summed
    glm::vec3 from{0.f}, to{0.f};
    engine::Ease ease = engine::Ease::OutQuad;  // the tweens' default ease, as a painter's move
    int landX = 0, landZ = 0;
  };
  std::optional<Slide> slide_;
  void addBacking();
  MOVE_SIDE slideSide_ = UNKNOWN;  // the way the running slide goes
  void setTileColor(Ky_Tile_Manager& tile, const glm::vec4& color);
  // The tile's view of its cell: painted, or bare in the tile template's own colour.
  void showTile(Ky_Tile_Manager& tile, bool painted);
  void placePainterView(int x, int z);

  int width_ = 0;
  int height_ = 0;
  puzzle::WallState state_;
  glm::vec4 bareColor_{1.f};
  // The painter's paint as a painted tile shows it (high contrast or not): taken when the painter
  // is prepared and again by refreshLook, so a slide's steps only colour their tiles.
  glm::vec4 paintLook_{1.f};
  void takePaintLook();
  // Each fixture's renderers with the colour content gave them, for the high-contrast shade.
  std::vector<std::pair<engine::Ref<engine::MeshRenderer>, glm::vec4>> fixtureLooks_;
  void showFixtures();
  glm::vec3 tileScale_{1.f};
};

const char* moveSideName(KyBoderManager::MOVE_SIDE side);
