/*
 * Turns pointer gestures into edits of the model, redraws the cells when the model's revision
 * changes, and switches between building and playing. While building, update reads the pointer
 * before comparing the revision and tool with those last drawn, so an edit shows in the same
 * frame. While playing, it leaves the draft alone and watches the wall for completion. The playing
 * flag, the played wall, the movement listener and the visible panels change together in play and
 * backToEditor. Errors from the model reach the message line through apply.
 */
#include "editor/KyWallEditor.h"

#include <algorithm>

#include "base/Ky_Sound_Manager.h"
#include "base/PointerGesture.h"
#include "board/KyBoderManager.h"
#include "board/Ky_Wall_Manager.h"
#include "editor/PendingWall.h"
#include "editor/VerdictText.h"
#include "editor/WallTemplate.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace {
const glm::vec4 kTileColour{0.96f, 0.94f, 0.89f, 1.f};
const glm::vec4 kFixtureColour{0.55f, 0.42f, 0.32f, 1.f};
const glm::vec4 kStartColour{0.98f, 0.55f, 0.38f, 1.f};
const glm::vec4 kOutOfReachColour{0.92f, 0.33f, 0.33f, 1.f};
const glm::vec4 kTrapColour{0.55f, 0.35f, 0.85f, 1.f};
const glm::vec4 kLostColour{0.98f, 0.78f, 0.3f, 1.f};
constexpr float kGridBox = 900.f;  // canvas units the longer side of the wall fills
// The most the played wall may span, in world units: what the editor's camera shows of a tall
// screen above the back button.
constexpr float kPlayedWallWidth = 5.4f, kPlayedWallHeight = 7.f;
}  // namespace

void KyWallEditor::awake() { say(""); }

// The code is taken out of the service before it is played, so a later start of this scene does
// not play the same wall again.
void KyWallEditor::start() {
  auto* pending = engine::Engine::current().findService<editor::PendingWall>();
  if (!pending || !pending->code) return;
  const std::string code = *pending->code;
  pending->code.reset();
  playCode(code);
}

// A running play has to end first, because play returns at once while playing is set. The result
// is that flag, so a wall that opens but cannot be shared also gives false, with play's message
// left showing.
bool KyWallEditor::playCode(const std::string& code) {
  if (playing) backToEditor();
  if (!apply(model.openCode(code))) return false;
  play();
  return playing;
}

// Created on first use, so the file is read when the player first saves or opens a wall, not when
// the scene starts.
editor::SavedWalls& KyWallEditor::saved() {
  if (!saved_) saved_ = std::make_unique<editor::SavedWalls>(engine::Engine::current().dataDir());
  return *saved_;
}

Ky_Wall_Manager* KyWallEditor::playedWall() const {
  return played_ ? played_->getComponent<Ky_Wall_Manager>() : nullptr;
}

void KyWallEditor::say(const std::string& text) {
  message = text;
  if (messageLabel) messageLabel->text = text;
}

// A success passes its empty string on to say, which clears the error left by an earlier edit.
bool KyWallEditor::apply(const std::string& error) {
  say(error);
  return error.empty();
}

void KyWallEditor::nextTool() { tool = (tool + 1) % (kStartTool + 1); }
// Adding kStartTool, one less than the number of tools, steps back without going negative: tool 3
// gives 2, and tool 0 wraps to kStartTool.
void KyWallEditor::previousTool() { tool = (tool + kStartTool) % (kStartTool + 1); }

void KyWallEditor::update() {
  // kStartTool equals the number of kinds, one past the last valid index, so it must not reach the
  // table.
  if (toolLabel) toolLabel->text = tool == kStartTool ? "START" : puzzle::kPieceKinds[tool].name;
  if (playing) {
    Ky_Wall_Manager* wall = playedWall();
    // playFinished makes this run once per play; the wall stays painted, and the sound would
    // otherwise start again each frame.
    if (wall && wall->isFullyPainted && !playFinished) {
      playFinished = true;
      if (auto* sounds = Ky_Sound_Manager::Instance()) sounds->playSound("Complete");
      const auto& v = model.verdict();
      std::string best = v.fewestSwipes ? " (fewest " + std::to_string(*v.fewestSwipes) + ")" : "";
      say("painted in " + std::to_string(playSwipes) + " swipes" + best);
    }
    // Leaving here keeps swipes on the played wall from being read as taps and drags on the draft.
    return;
  }
  readPointer();
  if (drawn_ != model.revision()) redraw();
  if (drawnTool_ != tool) drawFootprint();
}

// Maps a screen point to a cell by its fraction of the grid's rectangle. On a wall 6 wide, a point
// 0.55 of the way across gives 3.3, so column 3. On false, x and z are left as they were.
bool KyWallEditor::cellAt(glm::vec3 point, int& x, int& z) const {
  if (!grid) return false;
  const engine::UiRect r = engine::uiScreenRect(*grid);
  const auto& d = model.draft();
  // An empty rectangle would make the divisions below meaningless.
  if (r.w <= 0 || r.h <= 0) return false;
  const float fx = (point.x - r.x) / r.w, fz = (point.y - r.y) / r.h;
  // The far edges are excluded: a fraction of exactly 1 would give an index equal to the width or
  // height, one past the last cell.
  if (fx < 0 || fz < 0 || fx >= 1 || fz >= 1) return false;
  x = static_cast<int>(fx * static_cast<float>(d.width));
  z = static_cast<int>(fz * static_cast<float>(d.height));
  return true;
}

void KyWallEditor::readPointer() {
  const PointerGesture g = readPointerGesture(engine::Engine::current().input());
  int x = 0, z = 0;
  if (g.phase == GesturePhase::Began) {
    // A press outside the grid leaves pressed_ false, so its release is ignored even if it ends
    // over a cell.
    pressed_ = cellAt(g.point, pressX_, pressZ_);
  } else if (g.phase == GesturePhase::Ended && pressed_) {
    // Cleared before the test below, so a drag released off the grid is dropped and leaves no
    // press behind.
    pressed_ = false;
    if (!cellAt(g.point, x, z)) return;
    // The start goes to the cell of the release, wherever the press was. For the other tools,
    // press and release on one cell is a tap, and a drag counts only if it began on a fixture.
    if (tool == kStartTool)
      apply(model.setStart(x, z));
    else if (x == pressX_ && z == pressZ_)
      apply(model.tap(tool, x, z));
    else if (model.draft().pieceAt(pressX_, pressZ_) >= 0)
      apply(model.move(pressX_, pressZ_, x, z));
  }
}

void KyWallEditor::redraw() {
  // Recorded before the early return for a missing grid, which would otherwise repeat this work
  // every frame.
  drawn_ = model.revision();
  const auto& d = model.draft();
  const auto& v = model.verdict();
  if (verdictLabel) verdictLabel->text = editor::verdictText(v);
  if (codeLabel) {
    std::string why;
    // An empty code means the wall has none to show, and the label gives the reason instead.
    const std::string code = model.code(&why);
    codeLabel->text = code.empty() ? why : code;
  }
  if (!grid) return;
  // Square cells: the grid keeps the wall's shape inside its box.
  if (auto* box = grid->getComponent<engine::RectTransform>()) {
    // The longer side fills the box: a wall of 6 by 9 gets cells of 900 / 9 = 100 units and a grid
    // of 600 by 900.
    const float cell = kGridBox / static_cast<float>(std::max(d.width, d.height));
    box->sizeDelta = {cell * static_cast<float>(d.width), cell * static_cast<float>(d.height)};
  }
  auto& world = gameObject().world();
  const auto old = grid->transform().children();
  // The old cells all go, since the loop below builds the whole grid anew.
  for (auto* child : old) world.destroy(child->gameObject());
  // Gives the verdict's colour for a cell, or null for none. The trap is tested first, so it wins
  // where a cell has several marks.
  const auto mark = [&](int cell) -> const glm::vec4* {
    if (cell == v.trapCell) return &kTrapColour;
    if (cell == v.trapMissedCell) return &kLostColour;
    for (int c : v.unreachable)
      if (c == cell) return &kOutOfReachColour;
    return nullptr;
  };
  for (int z = 0; z < d.height; ++z)
    for (int x = 0; x < d.width; ++x) {
      // Cells are numbered row by row: with a width of 6, x 2 and z 1 is cell 8.
      const glm::vec4* m = mark(z * d.width + x);
      // A fixture's colour comes before the start's, and both hide any mark on that cell.
      addCell(*grid, x, z, d.width, d.height,
              d.pieceAt(x, z) >= 0               ? kFixtureColour
              : (x == d.startX && z == d.startZ) ? kStartColour
              : m                                ? *m
                                                 : kTileColour);
    }
}

void KyWallEditor::addCell(engine::GameObject& parent, int x, int z, int columns, int rows,
                           const glm::vec4& colour) {
  auto& cell =
      gameObject().world().createObject("Cell_" + std::to_string(x) + "_" + std::to_string(z), &parent);
  auto& rt = cell.addComponent<engine::RectTransform>();
  // Anchors are fractions of the parent, so cells follow its size: column 2 of 4 spans 0.5 to
  // 0.75.
  rt.anchorMin = {static_cast<float>(x) / static_cast<float>(columns),
                  static_cast<float>(z) / static_cast<float>(rows)};
  rt.anchorMax = {static_cast<float>(x + 1) / static_cast<float>(columns),
                  static_cast<float>(z + 1) / static_cast<float>(rows)};
  // Makes the cell 6 units smaller than its share on both axes, which leaves a gap between
  // neighbours.
  rt.sizeDelta = {-6.f, -6.f};
  auto& img = cell.addComponent<engine::Image>();
  // The cells take no pointer hits themselves; cellAt finds the cell from the position alone.
  img.raycastTarget = false;
  img.sprite = "rounded";
  img.color = colour;
}

// The area is always divided two by two, so the kinds can be compared by size: a 1x1 fills one
// quarter and a 2x1 the lower half.
void KyWallEditor::drawFootprint() {
  drawnTool_ = tool;
  if (!footprint) return;
  const auto old = footprint->transform().children();
  for (auto* child : old) gameObject().world().destroy(child->gameObject());
  // The start has no entry in kPieceKinds, so it is drawn as one cell and returns before the
  // lookup.
  if (tool == kStartTool) return addCell(*footprint, 0, 0, 2, 2, kStartColour);
  const auto& k = puzzle::kPieceKinds[tool];
  for (int z = 0; z < k.sizeZ; ++z)
    for (int x = 0; x < k.sizeX; ++x) addCell(*footprint, x, z, 2, 2, kFixtureColour);
}

void KyWallEditor::play() {
  if (playing) return;
  if (!model.verdict().shareable()) {
    say("this wall cannot be painted to the last tile: fix it first");
    return;
  }
  auto& world = gameObject().world();
  const auto& d = model.draft();
  // One scale for all axes, the smaller of the two ratios, keeps the shape and fits both limits.
  // For 6 by 9 they are 0.9 and about 0.78; with 0.78 the wall is 7 high and about 4.7 wide.
  if (playHolder)
    playHolder->transform().setLocalScale(glm::vec3(std::min(
        kPlayedWallWidth / static_cast<float>(d.width), kPlayedWallHeight / static_cast<float>(d.height))));
  engine::GameObject* o = world.instantiate(editor::wallTemplate(model.draft()), playHolder.get());
  Ky_Wall_Manager* wall = o ? o->getComponent<Ky_Wall_Manager>() : nullptr;
  // An object without the wall component is destroyed, so a failed attempt leaves nothing under
  // the holder.
  if (!wall) {
    if (o) world.destroy(*o);
    say("the wall could not be built");
    return;
  }
  wall->prepare();
  wall->canPaint = true;
  wall->showPainter(false);
  played_ = o;
  // Set only once the wall exists, so the failures above leave the editor in building mode.
  playing = true;
  playFinished = false;
  playSwipes = 0;
  // The handler holds this, so it must be removed before the editor goes away; backToEditor and
  // onDestroy both do so.
  moveListener_ =
      KyBoderManager::onSuccessMovement().add([this](KyBoderManager::MOVE_SIDE) { ++playSwipes; });
  if (editPanel) editPanel->setActive(false);
  if (grid) grid->setActive(false);
  if (playPanel) playPanel->setActive(true);
  say("swipe to paint");
}

void KyWallEditor::backToEditor() {
  if (!playing) return;
  if (played_) gameObject().world().destroy(*played_);
  played_ = nullptr;
  playing = false;
  KyBoderManager::onSuccessMovement().remove(moveListener_);
  moveListener_ = 0;
  if (editPanel) editPanel->setActive(true);
  if (grid) grid->setActive(true);
  if (playPanel) playPanel->setActive(false);
  // The result of a finished wall stays readable in the editor, while leaving early clears the
  // swipe hint.
  say(playFinished ? message : "");
}

void KyWallEditor::share() {
  std::string why;
  const std::string code = model.code(&why);
  // Nothing is copied or sent here; the message points at the code that redraw put in codeLabel.
  say(code.empty() ? why : "the code is below: send it to a friend");
}

void KyWallEditor::saveWall() {
  std::string why;
  const std::string code = model.code(&why);
  if (code.empty()) return say(why);
  const std::string name = "wall " + std::to_string(saved().walls().size() + 1);
  const std::string error = saved().save(name, code);
  say(error.empty() ? "saved as " + name : error);
}

void KyWallEditor::openNextSaved() {
  const auto& walls = saved().walls();
  if (walls.empty()) return say("no saved walls yet: SAVE keeps the wall you build");
  // The counter runs on and is wrapped by the current size, so the list may grow between presses.
  // With 3 walls, the fourth press gives 3 % 3 = 0, the first again. It advances even if the code
  // fails to open, so one bad wall does not block the rest.
  const std::size_t i = nextSaved_++ % walls.size();
  const std::string error = model.openCode(walls[i].code);
  say(error.empty()
          ? walls[i].name + " (" + std::to_string(i + 1) + " of " + std::to_string(walls.size()) + ")"
          : walls[i].name + ": " + error);
}

void KyWallEditor::openMenu() { gameObject().world().loadScene("My_House"); }

// Covers the scene closing during play, when backToEditor has not run and the listener would call
// into a destroyed editor.
void KyWallEditor::onDestroy() {
  if (moveListener_) KyBoderManager::onSuccessMovement().remove(moveListener_);
  moveListener_ = 0;
}

void KyWallEditor::registerType(engine::ComponentRegistry& r) {
  r.add<KyWallEditor>("KyWallEditor")
      .field("grid", &KyWallEditor::grid)
      .field("editPanel", &KyWallEditor::editPanel)
      .field("playPanel", &KyWallEditor::playPanel)
      .field("playHolder", &KyWallEditor::playHolder)
      .field("verdictLabel", &KyWallEditor::verdictLabel)
      .field("codeLabel", &KyWallEditor::codeLabel)
      .field("messageLabel", &KyWallEditor::messageLabel)
      .field("toolLabel", &KyWallEditor::toolLabel)
      .field("footprint", &KyWallEditor::footprint)
      .method("nextTool", &KyWallEditor::nextTool)
      .method("previousTool", &KyWallEditor::previousTool)
      .method("play", &KyWallEditor::play)
      .method("backToEditor", &KyWallEditor::backToEditor)
      .method("share", &KyWallEditor::share)
      .method("saveWall", &KyWallEditor::saveWall)
      .method("openNextSaved", &KyWallEditor::openNextSaved)
      .method("openMenu", &KyWallEditor::openMenu);
}
