/*
 * Runs the editor screen: buttons, keys and the pointer change the EditorModel, and update brings
 * the screen in line with it. Edits to the wall go through apply, which shows why the model
 * refused; the grid is rebuilt when update finds that the revision, name, changed mark or search
 * state differs from what was last drawn. Playing swaps the grid for a wall built from the draft
 * and counts its swipes until backToEditor removes it. Pasting, opening a saved wall, deleting and
 * leaving can first put a question through ask, whose answer reaches carryOut.
 */
#include "editor/KyWallEditor.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/Ky_Sound_Manager.h"
#include "board/KyBoderManager.h"
#include "board/Ky_Wall_Manager.h"
#include "editor/KeptDraft.h"
#include "editor/PendingWall.h"
#include "editor/VerdictText.h"
#include "editor/WallTemplate.h"
#include "editor/WallWords.h"
#include "engine/render/RenderComponents.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "kit/Services.h"
#include "level/HouseTables.h"
#include "puzzle/WallCode.h"

namespace {
const glm::vec4 kTileColour{0.96f, 0.94f, 0.89f, 1.f};
const glm::vec4 kStartColour{0.98f, 0.55f, 0.38f, 1.f};
// A fault: red, and marked so it reads without its colour.
const glm::vec4 kOutOfReachColour{0.86f, 0.16f, 0.16f, 1.f};
const glm::vec4 kTrapColour{0.55f, 0.35f, 0.85f, 1.f};
const glm::vec4 kLostColour{0.98f, 0.78f, 0.3f, 1.f};
const glm::vec4 kMarkColour{1.f, 1.f, 1.f, 1.f};
// Of what the played wall's area holds, the share the wall may fill.
constexpr float kPlayedWallFill = 0.94f;

// Anchors and pivot all sit at the parent's (0, 0) corner, so r is read as an offset from that
// corner and a size. A null object or one without a RectTransform gives null, so callers can pass
// the result of a lookup straight in.
engine::RectTransform* placeAt(engine::GameObject* o, const engine::UiRect& r) {
  auto* rt = o ? o->getComponent<engine::RectTransform>() : nullptr;
  if (!rt) return nullptr;
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.f, 0.f};
  rt->anchoredPosition = {r.x, r.y};
  rt->sizeDelta = {r.w, r.h};
  return rt;
}

// A text set and sized to fit the rectangle it was laid out in.
void fitText(engine::Text* t, const std::string& text, float maxSize) {
  if (!t) return;
  t->text = text;
  // The size comes from the rectangle as it is now, so a label has to be placed before its text is
  // fitted; relayout has texts fitted again for this reason.
  if (auto* rt = t->gameObject().getComponent<engine::RectTransform>()) {
    const engine::UiRect r = rt->rect();
    t->fontSize = editor::fittingFontSize(text, r.w, r.h, maxSize);
  }
}

// A code is one long word: broken into lines that fit, at the largest size that lets them.
void fitCode(engine::Text* t, const std::string& text, float maxSize) {
  if (!t) return;
  auto* rt = t->gameObject().getComponent<engine::RectTransform>();
  const engine::UiRect r = rt ? rt->rect() : engine::UiRect{0.f, 0.f, 1000.f, 60.f};
  const float w = r.w, h = r.h;
  float size = maxSize;
  std::size_t perLine = text.size();
  for (; size > 10.f; size -= 1.f) {
    perLine = std::max<std::size_t>(1, static_cast<std::size_t>(w / (0.68f * size)));
    const std::size_t lines = (text.size() + perLine - 1) / perLine;
    if (static_cast<float>(lines) * 1.2f * size <= h) break;
  }
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += perLine)
    out += (out.empty() ? "" : "\n") + text.substr(i, perLine);
  t->text = out;
  t->fontSize = size;
}

engine::Text* textAt(engine::ObjRef& root, const std::string& path) {
  engine::Transform* t = root ? root->transform().find(path) : nullptr;
  return t ? t->gameObject().getComponent<engine::Text>() : nullptr;
}

// A code or a link holding one: what follows its last '#'.
std::string codeIn(const std::string& text) {
  // The cut comes before the trimming, so "abc#XYZ " gives "XYZ" and a text with no '#' is taken
  // whole. Nothing but blanks gives an empty string, which pasteText reports.
  const std::size_t hash = text.rfind('#');
  std::string code = hash == std::string::npos ? text : text.substr(hash + 1);
  const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!code.empty() && blank(static_cast<unsigned char>(code.back()))) code.pop_back();
  std::size_t lead = 0;
  while (lead < code.size() && blank(static_cast<unsigned char>(code[lead]))) ++lead;
  return code.substr(lead);
}
}  // namespace

void KyWallEditor::awake() {
  // Each change answers within its frame; the fewest swipes follow over the next frames.
  model.setSpread(true);
  say("");
}

// A wall handed over by PendingWall goes before the kept draft, which is then not opened.
void KyWallEditor::start() {
  auto* pending = engine::Engine::current().findService<editor::PendingWall>();
  if (pending && pending->code) {
    const std::string code = *pending->code;
    // The code is copied out and cleared before it is played, so a later start does not take the
    // same wall again.
    pending->code.reset();
    playCode(code);
    return;
  }
  openKeptDraft();
}

void KyWallEditor::openKeptDraft() {
  const auto kept = editor::KeptDraft::read(engine::Engine::current().dataDir());
  if (!kept) return;
  const auto now = puzzle::decodeWall(kept->code);
  if (!now.wall) return;
  // The wall's own code must decode, but its saved form need not: a default draft then stands in
  // as the one to compare with.
  const auto before = puzzle::decodeWall(kept->kept);
  if (!model.reopenChanged(*now.wall, before.wall ? *before.wall : puzzle::WallDraft{}).empty()) return;
  // The name is taken up again only if a saved wall still has it; otherwise the wall comes back as
  // a new one, and SAVE gives it a fresh name.
  if (!kept->name.empty() && saved().find(kept->name)) openName = kept->name;
  if (model.dirty()) say("Your wall is as you left it: it isn't saved yet");
}

bool KyWallEditor::playCode(const std::string& code) {
  // play returns at once while a wall is being played, so the old one has to go first.
  if (playing) backToEditor();
  if (!apply(model.openCode(code))) return false;
  openName.clear();
  play();
  // play can refuse a wall that opened well, so the flag it sets is the answer, not the opening.
  return playing;
}

editor::SavedWalls& KyWallEditor::saved() {
  // Made at first use, as the data folder is asked of the running engine; later calls share the
  // one list.
  if (!saved_) saved_ = std::make_unique<editor::SavedWalls>(engine::Engine::current().dataDir());
  return *saved_;
}

Ky_Wall_Manager* KyWallEditor::playedWall() const {
  return played_ ? played_->getComponent<Ky_Wall_Manager>() : nullptr;
}

void KyWallEditor::say(const std::string& text) {
  // Remembered even without a label, because relayout says it again to fit it into a new box.
  message = text;
  if (messageLabel) fitText(messageLabel.get(), text, 40.f);
}

bool KyWallEditor::apply(const std::string& error) {
  // Success passes an empty error and so wipes the last message. A caller with something to say
  // about a change must say it after apply, as resize does.
  say(error);
  return error.empty();
}

// Tools 0 to kStartTool - 1 are fixture kinds, used as indices into kPieceKinds, and kStartTool is
// the last in the round. Adding kStartTool before the remainder is one step back without going
// negative: from 0 it gives kStartTool.
void KyWallEditor::nextTool() { tool = (tool + 1) % (kStartTool + 1); }
void KyWallEditor::previousTool() { tool = (tool + kStartTool) % (kStartTool + 1); }

void KyWallEditor::resize(int columns, int rows) {
  // Rows are clamped first because the range of widths depends on them; a change of rows alone can
  // therefore alter the columns too.
  rows = std::clamp(rows, 4, 12);
  const houses::WidthRange r = houses::widthsFor(rows);
  columns = std::clamp(columns, r.lo, r.hi);
  const auto& d = model.draft();
  // Nothing is left to change once clamped, as when a button is pressed at the limit. At either
  // end of the range the player is told what it is.
  if (columns == d.width && rows == d.height) {
    say(columns == r.hi || columns == r.lo
            ? "A wall of " + std::to_string(rows) + " rows is " + std::to_string(r.lo) + " to " +
                  std::to_string(r.hi) + " columns wide"
            : "");
    return;
  }
  // setSize drops the fixtures that no longer fit without naming them, so the loss is found by
  // comparing the counts before and after.
  const std::size_t before = d.pieces.size();
  if (!apply(model.setSize(columns, rows))) return;
  const std::size_t lost = before - model.draft().pieces.size();
  if (lost > 0) say(editor::countOf(lost, "fixture", "fixtures") + " no longer fit and came off");
}

void KyWallEditor::columnsLess() { resize(model.draft().width - 1, model.draft().height); }
void KyWallEditor::columnsMore() { resize(model.draft().width + 1, model.draft().height); }
void KyWallEditor::rowsLess() { resize(model.draft().width, model.draft().height - 1); }
void KyWallEditor::rowsMore() { resize(model.draft().width, model.draft().height + 1); }

// Input and layout come first, so the fitting and drawing below use this frame's wall and boxes.
// The search gets one ration of steps a frame for as long as it is unfinished, during play as
// well.
void KyWallEditor::update() {
  readKeys();
  relayout();
  keepDraft();
  if (model.verdict().searching) model.think();
  if (toolLabel)
    fitText(toolLabel.get(), tool == kStartTool ? "the start" : editor::fixtureLook(tool).word, 44.f);
  if (playing) {
    Ky_Wall_Manager* wall = playedWall();
    // playFinished lets the sound and the message come once, though the wall stays painted in the
    // frames after. The fewest swipes may not be known yet and are then left out.
    if (wall && wall->isFullyPainted && !playFinished) {
      playFinished = true;
      if (auto* sounds = Ky_Sound_Manager::Instance()) sounds->playSound("Complete");
      const auto& v = model.verdict();
      std::string best =
          v.fewestSwipes ? " (the fewest is " + std::to_string(*v.fewestSwipes) + ")" : std::string();
      say("Painted in " + editor::countOf(static_cast<std::size_t>(playSwipes), "swipe", "swipes") + best +
          ": BACK to keep building");
    }
    // The grid is hidden during play, so nothing below is drawn; the remembered state still
    // differs afterwards, and the grid catches up.
    return;
  }
  if (asking == Ask::None) readPointer();
  // The search can end without a new revision, so its state is compared too; otherwise the verdict
  // text would stay at its unfinished wording.
  if (drawn_ != model.revision() || drawnName_ != openName || drawnDirty_ != model.dirty() ||
      drawnSearching_ != model.verdict().searching)
    redraw();
  if (drawnTool_ != tool) drawFootprint();
}

void KyWallEditor::readKeys() {
  const engine::Input& in = engine::Engine::current().input();
  // Escape takes back one layer at a time: an open question, then play, then the editor itself.
  if (in.getKeyDown(engine::Key::Escape)) {
    if (asking != Ask::None)
      confirmCancel();
    else if (playing)
      backToEditor();
    else
      openMenu();
    return;
  }
  if (asking != Ask::None || playing) return;
  if (in.getKeyDown(engine::Key::Copy)) copyCode();
  if (in.getKeyDown(engine::Key::Paste)) pasteCode();
}

void KyWallEditor::relayout() {
  auto* c = canvas ? canvas->getComponent<engine::Canvas>() : nullptr;
  if (!c) return;
  const glm::vec2 size = c->size();
  const auto& d = model.draft();
  const engine::UiRect safe = engine::uiSafeRect();
  // The key spells out what the layout was worked out from, such as
  // "1080.000000x1920.000000/5x5/playing/0.000000,0.000000,1080.000000". While it stays the same,
  // the call ends here, which makes it cheap in each frame. Clearing layoutKey_ forces the work to
  // be done again.
  const std::string key = std::to_string(size.x) + "x" + std::to_string(size.y) + "/" +
                          std::to_string(d.width) + "x" + std::to_string(d.height) +
                          (playing ? "/playing" : "") + "/" + std::to_string(safe.x) + "," +
                          std::to_string(safe.y) + "," + std::to_string(safe.w);
  if (key == layoutKey_) return;
  layoutKey_ = key;
  layout_ = editor::layoutEditor(size.x, size.y, d.width, d.height);
  for (const auto& [path, rect] : layout_.places)
    if (engine::Transform* t = canvas->transform().find(path)) placeAt(&t->gameObject(), rect);
  placeAt(grid.get(), layout_.grid);
  // Done after the loop over the places, so that during play this rectangle is the one that holds.
  if (playing) placeAt(messageLabel ? &messageLabel->gameObject() : nullptr, layout_.playMessage);
  if (confirmPanel) {
    // At most 1000 wide with 16 free at each side, and centred. On a 1080 by 1920 canvas the box
    // is 1000 by 440 at (40, 740).
    const float w = std::min(size.x - 32.f, 1000.f), h = 440.f;
    const engine::UiRect box{(size.x - w) / 2.f, (size.y - h) / 2.f, w, h};
    auto at = [&](const char* path, const engine::UiRect& r) {
      if (engine::Transform* t = confirmPanel->transform().find(path)) {
        // The panel fills the canvas: its children's rectangles are the canvas's.
        placeAt(&t->gameObject(), r);
      }
    };
    at("Box", box);
    at("Question", {box.x + 30.f, box.y + 150.f, w - 60.f, h - 180.f});
    // Three equal buttons between margins of 30, with two gaps of 16. For a box 1000 wide each is
    // (1000 - 60 - 32) / 3, about 302.7. They stand from 30 to 140 above the box's foot, and the
    // question begins at 150.
    const float bw = (w - 60.f - 2 * 16.f) / 3.f;
    at("Yes", {box.x + 30.f, box.y + 30.f, bw, 110.f});
    at("No", {box.x + 30.f + bw + 16.f, box.y + 30.f, bw, 110.f});
    at("Cancel", {box.x + 30.f + 2 * (bw + 16.f), box.y + 30.f, bw, 110.f});
  }
  if (playing) placePlayedWall();
  say(message);  // refitted to its new box
  drawn_ = -1;   // texts refit to their boxes
}

void KyWallEditor::keepDraft() {
  // Called in each frame, but it encodes and stages only when the revision or the name has moved
  // on since the last time.
  const bool changed = model.revision() != keptRevision_ || openName != keptName_;
  if (!changed) return;
  keptRevision_ = model.revision();
  keptName_ = openName;
  editor::KeptDraft d;
  // encodeWall is used rather than the model's code, which is empty for a wall that cannot be
  // painted; a half-built wall has to be kept too.
  d.code = puzzle::encodeWall(model.draft());
  d.kept = puzzle::encodeWall(model.kept());
  d.name = openName;
  d.write(engine::Engine::current().dataDir());
}

// Turns a screen point into a cell; x and z are left alone when it answers false.
bool KyWallEditor::cellAt(glm::vec3 point, int& x, int& z) const {
  if (!grid) return false;
  const engine::UiRect r = engine::uiScreenRect(*grid);
  const auto& d = model.draft();
  if (r.w <= 0 || r.h <= 0) return false;
  const float fx = (point.x - r.x) / r.w, fz = (point.y - r.y) / r.h;
  // The fractions stay below 1, so the indices stay below the wall's width and height. With 5
  // columns, 0.5 of the way across gives 2.5, so column 2.
  if (fx < 0 || fz < 0 || fx >= 1 || fz >= 1) return false;
  x = static_cast<int>(fx * static_cast<float>(d.width));
  z = static_cast<int>(fz * static_cast<float>(d.height));
  return true;
}

void KyWallEditor::readPointer() {
  using engine::GesturePhase;
  const engine::PointerGesture g = engine::Engine::current().input().gesture();
  int x = 0, z = 0;
  if (g.phase == GesturePhase::Began) {
    // A press outside the grid leaves pressed_ false, and the end of that gesture is then ignored
    // even if it is over a cell.
    pressed_ = cellAt(g.point, pressX_, pressZ_);
  } else if (g.phase == GesturePhase::Ended && pressed_) {
    pressed_ = false;
    // A tap is its cell's button press (cellPressed); a drag from one cell to another is read here.
    if (!cellAt(g.point, x, z) || (x == pressX_ && z == pressZ_)) return;
    // With the start tool a drag puts the start where it ends, wherever it began. With another
    // tool it moves the fixture under the press, and a drag from a free tile does nothing.
    if (tool == kStartTool)
      apply(model.setStart(x, z));
    else if (model.draft().pieceAt(pressX_, pressZ_) >= 0)
      apply(model.move(pressX_, pressZ_, x, z));
  }
}

void KyWallEditor::cellPressed(int x, int z) {
  // Cells are buttons that the keyboard can press too, so the check is made here and not left to
  // the pointer's path.
  if (playing || asking != Ask::None) return;
  // This changes the model and leaves the drawing to update, so the pressed cell is not destroyed
  // inside its own button's listener.
  apply(tool == kStartTool ? model.setStart(x, z) : model.tap(tool, x, z));
}

void KyWallEditor::redraw() {
  // Notes what is about to be drawn, for update to compare with. Setting drawn_ to -1 elsewhere
  // asks for a redraw although the wall is the same.
  drawn_ = model.revision();
  drawnName_ = openName;
  drawnDirty_ = model.dirty();
  drawnSearching_ = model.verdict().searching;
  const auto& d = model.draft();
  const auto& v = model.verdict();
  fitText(verdictLabel.get(), editor::verdictText(v, !d.pieces.empty()), 40.f);
  if (codeLabel) {
    std::string why;
    const std::string code = model.code(&why);
    // The reason goes on after "No code yet: ", so its first letter is made small; pasteText does
    // the opposite for its own sentence.
    if (!why.empty()) why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
    if (code.empty())
      fitText(codeLabel.get(), "No code yet: " + why, 30.f);
    else
      fitCode(codeLabel.get(), code, 32.f);
  }
  const std::string name = openName.empty() ? "New wall" : openName;
  // Only a saved wall can be deleted.
  if (engine::Transform* del = editPanel ? editPanel->transform().find("Delete") : nullptr)
    del->gameObject().setActive(!openName.empty());
  fitText(nameLabel.get(), name + (model.dirty() ? (openName.empty() ? ", not saved" : ", changed") : ""),
          52.f);
  fitText(textAt(editPanel, "Columns"),
          editor::countOf(static_cast<std::size_t>(d.width), "column", "columns"), 40.f);
  fitText(textAt(editPanel, "Rows"), editor::countOf(static_cast<std::size_t>(d.height), "row", "rows"),
          40.f);
  if (!grid) return;
  auto& world = gameObject().world();
  // A copy of the list, so that destroying the children cannot disturb the loop going over them.
  const auto old = grid->transform().children();
  for (auto* child : old) world.destroy(child->gameObject());
  // Gives a cell's mark and sets its colour, or leaves the colour as it was and gives null. The
  // first match wins: the trap, then the cell missed by it, then those out of reach.
  const auto mark = [&](int cell, const glm::vec4*& colour) -> const char* {
    if (cell == v.trapCell) return colour = &kTrapColour, "!";
    if (cell == v.trapMissedCell) return colour = &kLostColour, "?";
    for (int c : v.unreachable)
      if (c == cell) return colour = &kOutOfReachColour, "X";
    return nullptr;
  };
  for (int z = 0; z < d.height; ++z)
    for (int x = 0; x < d.width; ++x) {
      if (d.pieceAt(x, z) >= 0) continue;
      const glm::vec4* colour = &kTileColour;
      // Cells are numbered row by row from the bottom: on a wall 5 wide, (2, 3) is 3 * 5 + 2 = 17.
      // The start keeps its own colour and letter even when the verdict marks its cell.
      const char* m = mark(z * d.width + x, colour);
      engine::GameObject& cell = x == d.startX && z == d.startZ
                                     ? addCell(*grid, x, z, 1, 1, d.width, d.height, kStartColour, "S")
                                     : addCell(*grid, x, z, 1, 1, d.width, d.height, *colour, m);
      pressable(cell, x, z);
    }
  // Each fixture as one piece of its own colour and mark, over the cells it covers.
  for (const puzzle::Piece& p : d.pieces) {
    const auto& k = puzzle::kPieceKinds[p.kind];
    const auto& look = editor::fixtureLook(p.kind);
    // A piece is one button whatever its size, and a press anywhere on it is passed on as its own
    // (p.x, p.z), a cell it covers.
    pressable(addCell(*grid, p.x, p.z, k.sizeX, k.sizeZ, d.width, d.height, look.colour, look.mark), p.x,
              p.z);
  }
}

void KyWallEditor::pressable(engine::GameObject& cell, int x, int z) {
  // An ordinary control: the pointer taps it, and the keyboard's focus reaches it and presses it.
  if (auto* img = cell.getComponent<engine::Image>()) img->raycastTarget = true;
  // addCell makes cells that take no pointer; those that should be pressed pass through here
  // afterwards. The footprint's cells do not, so they are a picture only.
  auto& b = cell.addComponent<engine::Button>();
  b.addListener([this, x, z] { cellPressed(x, z); }, "KyWallEditor.cellPressed");
}

engine::GameObject& KyWallEditor::addCell(engine::GameObject& parent, int x, int z, int w, int h, int columns,
                                          int rows, const glm::vec4& colour, const char* mark) {
  auto& cell =
      gameObject().world().createObject("Cell_" + std::to_string(x) + "_" + std::to_string(z), &parent);
  auto& rt = cell.addComponent<engine::RectTransform>();
  // Anchors are shares of the parent, so cells follow the grid's size without being placed again:
  // column 2 of 5 with a width of 1 spans 0.4 to 0.6.
  rt.anchorMin = {static_cast<float>(x) / static_cast<float>(columns),
                  static_cast<float>(z) / static_cast<float>(rows)};
  rt.anchorMax = {static_cast<float>(x + w) / static_cast<float>(columns),
                  static_cast<float>(z + h) / static_cast<float>(rows)};
  // The size is relative to the anchored span, so each cell is 6 units short of it both ways,
  // which leaves the gap between neighbours.
  rt.sizeDelta = {-6.f, -6.f};
  auto& img = cell.addComponent<engine::Image>();
  img.raycastTarget = false;
  img.sprite = "rounded";
  img.color = colour;
  if (mark) {
    auto& label = gameObject().world().createObject("Mark", &cell);
    label.addComponent<engine::RectTransform>().stretch();
    auto& t = label.addComponent<engine::Text>();
    t.text = mark;
    t.font = "DejaVuSans-Bold";
    t.raycastTarget = false;
    t.color = kMarkColour;
    // Half the cell's side, capped at 60: a side of 90 gives 45, one of 150 gives 60. Before the
    // first layout a side of 100 is assumed.
    const float side = layout_.cell > 0.f ? layout_.cell : 100.f;
    t.fontSize = std::min(side * 0.5f, 60.f);
  }
  return cell;
}

void KyWallEditor::drawFootprint() {
  drawnTool_ = tool;
  if (!footprint) return;
  const auto old = footprint->transform().children();
  for (auto* child : old) gameObject().world().destroy(child->gameObject());
  // The preview is laid out as 2 by 2 cells, so the start or a fixture of 1 by 1 fills a quarter
  // of it and sizes can be compared between tools.
  if (tool == kStartTool) {
    addCell(*footprint, 0, 0, 1, 1, 2, 2, kStartColour, "S");
    return;
  }
  const auto& k = puzzle::kPieceKinds[tool];
  const auto& look = editor::fixtureLook(tool);
  addCell(*footprint, 0, 0, k.sizeX, k.sizeZ, 2, 2, look.colour, look.mark);
}

void KyWallEditor::placePlayedWall() {
  if (!playHolder) return;
  auto* c = canvas ? canvas->getComponent<engine::Canvas>() : nullptr;
  auto* cam = gameObject().world().findObjectOfType<engine::Camera>();
  if (!c || !cam) return;
  const glm::vec2 screen = engine::uiScreenSize();
  const engine::UiRect safe = engine::uiSafeRect();
  const float s = c->scaleFactor();
  const engine::UiRect& a = layout_.playArea;
  // The area in pixels, then in world units on the plane the wall stands in.
  const glm::vec2 centre{safe.x + (a.x + a.w / 2.f) * s, safe.y + (a.y + a.h / 2.f) * s};
  // The holder is put at z = 0, so the camera's own z is its distance from the wall's plane. This
  // and the centring below count on a camera at x = y = 0 looking straight along z.
  const float distance = std::abs(cam->gameObject().transform().position().z);
  // The height seen at that distance, shared out over the screen's pixels. At distance 10 with a
  // field of view of 60 degrees, 2 * 10 * tan(30) is about 11.55 units; over 1920 pixels that is
  // about 0.006 a pixel.
  const float worldPerPixel =
      2.f * distance * std::tan(glm::radians(cam->fieldOfView) / 2.f) / std::max(screen.y, 1.f);
  const auto& d = model.draft();
  // Pixels for one cell, by the tighter direction: an area of 1000 by 1200 pixels and a wall of 5
  // by 8 give min(200, 150) = 150.
  const float fit = std::min(a.w * s / static_cast<float>(d.width), a.h * s / static_cast<float>(d.height));
  playHolder->transform().setPosition(
      {(centre.x - screen.x / 2.f) * worldPerPixel, (centre.y - screen.y / 2.f) * worldPerPixel, 0.f});
  playHolder->transform().setLocalScale(glm::vec3(fit * worldPerPixel * kPlayedWallFill));
}

void KyWallEditor::play() {
  if (playing) return;
  // The same test that decides on sharing: a wall that can't be painted to the end is never put
  // into play.
  if (!model.verdict().shareable()) {
    say("This wall can't be painted to the last tile yet: fix it first");
    return;
  }
  auto& world = gameObject().world();
  engine::GameObject* o = world.instantiate(editor::wallTemplate(model.draft()), playHolder.get());
  Ky_Wall_Manager* wall = o ? o->getComponent<Ky_Wall_Manager>() : nullptr;
  if (!wall) {
    // Whatever was built without a wall manager is taken away again, and the editor stays as it
    // was, since playing is not set yet.
    if (o) world.destroy(*o);
    say("The wall could not be built");
    return;
  }
  wall->prepare();
  wall->canPaint = true;
  wall->showPainter(false);
  played_ = o;
  playing = true;
  playFinished = false;
  playSwipes = 0;
  // The listener holds this object, so its id is kept: backToEditor removes it, and onDestroy does
  // if the editor goes during play.
  moveListener_ =
      KyBoderManager::onSuccessMovement().add([this](KyBoderManager::MOVE_SIDE) { ++playSwipes; });
  if (editPanel) editPanel->setActive(false);
  if (grid) grid->setActive(false);
  if (playPanel) playPanel->setActive(true);
  // By now playing is set and the panels are switched, so the layout includes the played wall; the
  // message comes after it, to be fitted to its box for play.
  layoutKey_.clear();
  relayout();
  say("Swipe to paint every tile");
}

void KyWallEditor::backToEditor() {
  if (!playing) return;
  if (played_) gameObject().world().destroy(*played_);
  played_ = nullptr;
  playing = false;
  KyBoderManager::onSuccessMovement().remove(moveListener_);
  // Zero stands for no listener, which is what onDestroy tests.
  moveListener_ = 0;
  if (editPanel) editPanel->setActive(true);
  if (grid) grid->setActive(true);
  if (playPanel) playPanel->setActive(false);
  layoutKey_.clear();
  relayout();
  // After a finished wall its result stays to be read; after one left early the message is
  // cleared.
  say(playFinished ? message : "");
}

// Returns the text put on the clipboard, or an empty one when nothing was copied; the message says
// which.
std::string KyWallEditor::copyCode() {
  std::string why;
  const std::string code = model.code(&why);
  if (code.empty()) {
    say("Nothing copied: this wall can't be painted to the last tile yet, so it can't be shared");
    return {};
  }
  auto& clipboard = KitServices::current().clipboard();
  const std::string text = clipboard.shareText(code);
  if (!clipboard.setText(text)) {
    say("The clipboard could not be reached: the code is shown below");
    return {};
  }
  say("Copied: send it to a friend, who opens it with PASTE");
  return text;
}

void KyWallEditor::share() { copyCode(); }

void KyWallEditor::pasteCode() {
  // The answer may find the editor gone, so the callback holds a weak reference and drops the text
  // in that case.
  std::weak_ptr<engine::Component> alive = shared_from_this();
  KitServices::current().clipboard().readText([this, alive](const std::string& text) {
    if (!alive.expired()) pasteText(text);
  });
}

bool KyWallEditor::pasteText(const std::string& text) {
  const std::string code = codeIn(text);
  if (code.empty()) {
    say("The clipboard holds no wall: copy a friend's code or link first");
    return false;
  }
  // The code is tried on a throwaway model first, so a bad one is turned away before play is left
  // or a question is asked.
  if (std::string why = editor::EditorModel().openCode(code); !why.empty()) {
    std::string words = why;
    if (!words.empty()) words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
    say("That is no wall code (" + words + "): nothing was changed");
    return false;
  }
  if (playing) backToEditor();
  if (model.dirty()) {
    // The code waits here until the question is answered; carryOut opens it. False means it is not
    // open yet.
    askedCode_ = code;
    ask(Ask::OpenCode, "Your wall has changes that aren't saved. Save it before opening the pasted one?",
        "SAVE", "DON'T SAVE", "STAY");
    return false;
  }
  apply(model.openCode(code));
  // Without a name, the next save makes a new wall instead of overwriting the one that was open.
  openName.clear();
  say("Opened the pasted wall: PLAY it, or change it and SAVE");
  return true;
}

std::string KyWallEditor::saveNow() {
  std::string why;
  const std::string code = model.code(&why);
  if (code.empty()) return "Not saved: only a wall that can be painted to the last tile can be kept";
  const std::string name = openName.empty() ? saved().freshName() : openName;
  // The wall counts as kept, and takes its name, only after the save went through; a failed save
  // leaves it changed and unnamed or under its old name.
  if (std::string error = saved().save(name, code); !error.empty()) return "Not saved: " + error;
  model.markKept();
  openName = name;
  drawn_ = -1;
  return {};
}

void KyWallEditor::saveWall() {
  // Worked out before saveNow, which fills in openName and would make a first save look like an
  // update.
  const bool update = !openName.empty() && saved().find(openName);
  if (std::string why = saveNow(); !why.empty()) return say(why);
  say(update ? "Saved the changes to " + openName : "Saved as " + openName);
}

void KyWallEditor::openSavedNow() {
  const auto& walls = saved().walls();
  if (walls.empty()) return say("No saved walls yet: SAVE keeps the wall you build");
  // The counter runs on and the remainder wraps it: with 3 walls the presses open 0, 1, 2, 0. It
  // moves even when a wall fails to open, so the next press gets past it.
  const std::size_t i = nextSaved_++ % walls.size();
  const std::string error = model.openCode(walls[i].code);
  if (!error.empty()) return say(walls[i].name + " could not be opened: " + error);
  openName = walls[i].name;
  drawn_ = -1;
  say(walls[i].name + " (" + std::to_string(i + 1) + " of " + std::to_string(walls.size()) + ")");
}

void KyWallEditor::openNextSaved() {
  // Checked before the question, so the player isn't asked to save for the sake of a wall that
  // does not exist.
  if (saved().walls().empty()) return say("No saved walls yet: SAVE keeps the wall you build");
  if (model.dirty())
    return ask(Ask::OpenSaved, "Your wall has changes that aren't saved. Save it before opening another?",
               "SAVE", "DON'T SAVE", "STAY");
  openSavedNow();
}

std::string KyWallEditor::renameWall(const std::string& from, const std::string& to) {
  std::string why = saved().rename(from, to);
  if (!why.empty()) return why;
  // The open wall follows its new name, or the next save would go to the old one.
  if (openName == from) openName = to;
  drawn_ = -1;
  say("Renamed " + from + " to " + to);
  return {};
}

std::string KyWallEditor::removeWall(const std::string& name) {
  std::string why = saved().remove(name);
  if (!why.empty()) return why;
  if (openName == name) {
    // The wall stays on the bench, no longer saved: nothing of it is lost until the player says so.
    openName.clear();
    model.reopenChanged(model.draft(), puzzle::WallDraft{});
  }
  drawn_ = -1;
  say("Deleted " + name);
  return {};
}

void KyWallEditor::deleteWall() {
  if (openName.empty() || !saved().find(openName))
    return say("This wall isn't saved, so there is nothing to delete");
  // There is no middle answer here: the null label hides the No button.
  ask(Ask::Delete, "Delete " + openName + " from your saved walls? This can't be undone.", "DELETE", nullptr,
      "KEEP");
}

void KyWallEditor::openMenu() {
  if (model.dirty())
    return ask(Ask::LeaveForMenu, "Your wall isn't saved. Save it now? If not, it waits here as you left it.",
               "SAVE", "LEAVE", "STAY");
  carryOut(Ask::LeaveForMenu);
}

void KyWallEditor::ask(Ask what, const std::string& question, const char* yes, const char* no,
                       const char* cancel) {
  asking = what;
  if (!confirmPanel) return;
  confirmPanel->setActive(true);
  // The panel's boxes must be set before the texts, which are sized to fit them.
  layoutKey_.clear();
  relayout();
  engine::ObjRef& p = confirmPanel;
  fitText(textAt(p, "Question"), question, 46.f);
  const auto label = [&](const char* button, const char* text) {
    engine::Transform* t = p->transform().find(button);
    if (!t) return;
    // Switched on as well as off, since an earlier question may have hidden this button.
    t->gameObject().setActive(text != nullptr);
    if (text) fitText(textAt(p, std::string(button) + "/Label"), text, 46.f);
  };
  label("Yes", yes);
  label("No", no);
  label("Cancel", cancel);
}

void KyWallEditor::carryOut(Ask what) {
  switch (what) {
    case Ask::LeaveForMenu:
      // Catches a change made since update last kept the draft, such as the name a save has just
      // given, before the scene is replaced.
      keepDraft();
      gameObject().world().loadScene("My_House");
      break;
    case Ask::OpenSaved:
      openSavedNow();
      break;
    case Ask::OpenCode:
      apply(model.openCode(askedCode_));
      openName.clear();
      say("Opened the pasted wall: PLAY it, or change it and SAVE");
      break;
    case Ask::Delete:
      if (std::string why = removeWall(openName); !why.empty()) say(why);
      break;
    case Ask::None:
      break;
  }
}

void KyWallEditor::confirmYes() {
  // Copied first, because confirmCancel sets asking back to None; confirmNo does the same.
  const Ask what = asking;
  confirmCancel();
  // Deleting needs no save, so it skips the step that the other questions share.
  if (what == Ask::Delete) return carryOut(what);
  // Save first: a wall that cannot be kept stops here and says why.
  if (std::string why = saveNow(); !why.empty()) return say(why);
  carryOut(what);
}

// Goes on without saving, which for the menu loses nothing, as the draft is kept on the way out.
void KyWallEditor::confirmNo() {
  const Ask what = asking;
  confirmCancel();
  carryOut(what);
}

// Closes the question and does nothing else; the two other answers pass through here before they
// act, and Escape ends here too.
void KyWallEditor::confirmCancel() {
  asking = Ask::None;
  if (confirmPanel) confirmPanel->setActive(false);
}

void KyWallEditor::onDestroy() {
  // An editor destroyed during play has not been through backToEditor, and the listener would be
  // left pointing at a dead object.
  if (moveListener_) KyBoderManager::onSuccessMovement().remove(moveListener_);
  moveListener_ = 0;
}

// The names are strings, so renaming a member in C++ does not change the name it is registered
// under. cellPressed is not listed: pressable binds it in code, with the cell's own coordinates.
void KyWallEditor::registerType(engine::ComponentRegistry& r) {
  r.add<KyWallEditor>("KyWallEditor")
      .field("canvas", &KyWallEditor::canvas)
      .field("grid", &KyWallEditor::grid)
      .field("editPanel", &KyWallEditor::editPanel)
      .field("playPanel", &KyWallEditor::playPanel)
      .field("playHolder", &KyWallEditor::playHolder)
      .field("confirmPanel", &KyWallEditor::confirmPanel)
      .field("verdictLabel", &KyWallEditor::verdictLabel)
      .field("codeLabel", &KyWallEditor::codeLabel)
      .field("messageLabel", &KyWallEditor::messageLabel)
      .field("toolLabel", &KyWallEditor::toolLabel)
      .field("nameLabel", &KyWallEditor::nameLabel)
      .field("footprint", &KyWallEditor::footprint)
      .method("nextTool", &KyWallEditor::nextTool)
      .method("previousTool", &KyWallEditor::previousTool)
      .method("columnsLess", &KyWallEditor::columnsLess)
      .method("columnsMore", &KyWallEditor::columnsMore)
      .method("rowsLess", &KyWallEditor::rowsLess)
      .method("rowsMore", &KyWallEditor::rowsMore)
      .method("play", &KyWallEditor::play)
      .method("backToEditor", &KyWallEditor::backToEditor)
      .method("share", &KyWallEditor::share)
      .method("pasteCode", &KyWallEditor::pasteCode)
      .method("saveWall", &KyWallEditor::saveWall)
      .method("openNextSaved", &KyWallEditor::openNextSaved)
      .method("deleteWall", &KyWallEditor::deleteWall)
      .method("openMenu", &KyWallEditor::openMenu)
      .method("confirmYes", &KyWallEditor::confirmYes)
      .method("confirmNo", &KyWallEditor::confirmNo)
      .method("confirmCancel", &KyWallEditor::confirmCancel);
}
