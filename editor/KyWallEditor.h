#pragma once
// The editor scene's controller: the wall being built, drawn as a grid of cells on the canvas
// with the verdict's marks; taps place and remove fixtures, a drag moves one, the start tool
// moves the start. Play builds the wall on the game's own board and lets the player paint it;
// finishing it (or Back, or Escape) returns to the editor. Progress is never touched.
// The wall on the bench is kept as a draft after every change; leaving a changed wall for
// another one, or for the menu, asks first.
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "editor/EditorLayout.h"
#include "editor/EditorModel.h"
#include "editor/FixtureArt.h"
#include "editor/SavedWalls.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"

class Ky_Wall_Manager;

class KyWallEditor : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  // The tools: one per fixture kind, then the start.
  static constexpr int kStartTool = puzzle::kPieceKindCount;

  engine::ObjRef canvas;        // the controls are laid out on it, by their paths under it
  engine::ObjRef grid;          // the canvas rectangle the cells fill
  engine::ObjRef editPanel;     // controls shown while building
  engine::ObjRef playPanel;     // controls shown while playing
  engine::ObjRef playHolder;    // the wall being played is built under it
  engine::ObjRef footprint;     // where the chosen tool's footprint is drawn, two cells a side
  engine::ObjRef confirmPanel;  // the question asked before a change is lost
  engine::ObjRef renamePanel;   // a saved wall's new name, typed or tapped on its letter pad
  engine::Ref<engine::Text> verdictLabel;
  engine::Ref<engine::Text> codeLabel;
  engine::Ref<engine::Text> messageLabel;
  engine::Ref<engine::Text> toolLabel;
  engine::Ref<engine::Text> nameLabel;

  editor::EditorModel model;
  int tool = 10;  // Window_1x1
  std::string message;
  bool playing = false;
  bool playFinished = false;
  int playSwipes = 0;
  // The saved wall on the bench, or empty for one never saved.
  std::string openName;
  // The wall's first column and row in view (0 unless the grid pans).
  int viewX = 0, viewZ = 0;
  // What the question on screen is about; None when none is asked.
  enum class Ask { None, LeaveForMenu, OpenSaved, OpenCode, Delete };
  Ask asking = Ask::None;
  // While the rename layer shows: the wall it renames, the name as typed so far, and why the
  // last name tried could not be taken (or what to do).
  bool renaming = false;
  std::string renameFrom, renameText, renameReason;
  bool padShift = false;  // the pad's next letter is a capital

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  editor::SavedWalls& saved();
  Ky_Wall_Manager* playedWall() const;
  const editor::EditorLayout& layout() const { return layout_; }

  // Handlers for the scene's controls.
  void nextTool();
  void previousTool();
  void columnsLess();
  void columnsMore();
  void rowsLess();
  void rowsMore();
  // A wall too large for the screen's grid shows part of itself; these move the part shown.
  void panLeft();
  void panRight();
  void panDown();
  void panUp();
  void pan(int dx, int dz);
  int shownColumns() const;
  int shownRows() const;
  void play();
  void backToEditor();
  void share();  // COPY
  void pasteCode();
  void saveWall();
  // Opens the saved walls one after another, saying which it is.
  void openNextSaved();
  void deleteWall();
  void openMenu();
  void confirmYes();
  void confirmNo();
  void confirmCancel();
  // RENAME: the layer where the open saved wall's new name is typed; Enter (or its RENAME) takes
  // the name, Escape (or CANCEL) leaves it as it was. A name that can't be taken says why there
  // and changes nothing.
  void openRename();
  void renameConfirm();
  void renameCancel();
  // What the keyboard or the pad types into the name: printable letters, digits and signs.
  void typeText(const std::string& text);
  void typeBackspace();
  void padShiftToggle();
  // A tap (or Enter on the keyboard focus) on the cell: places, removes or moves the start.
  void cellPressed(int x, int z);

  // The text a copy puts on the clipboard (and puts it there), or empty with the reason said.
  std::string copyCode();
  // Opens the wall of a pasted code or link; a bad one is said and changes nothing. A changed
  // wall on the bench is asked about first. False when nothing opened (or a question is asked).
  bool pasteText(const std::string& text);
  // Empty on success, else why not, in a player's words.
  std::string renameWall(const std::string& from, const std::string& to);
  std::string removeWall(const std::string& name);
  // Opens the code's wall and plays it; false with the reason said when the code is bad.
  bool playCode(const std::string& code);
  // Says what happened on the message line; empty clears it.
  void say(const std::string& text);
  // Applies a change's answer: an error goes to the message line.
  bool apply(const std::string& error);

 private:
  void redraw();
  void drawFootprint();
  void relayout();
  void placePlayedWall();
  void readKeys();
  void readTyping();
  void buildPad();
  void showRename();
  void closeRename();
  void keepDraft();
  void openKeptDraft();
  void resize(int columns, int rows);
  void ask(Ask what, const std::string& question, const char* yes, const char* no, const char* cancel);
  void carryOut(Ask what);
  void openSavedNow();
  std::string saveNow();
  // A cell of a grid of columns x rows laid over parent, at a box in cells from its lower left.
  engine::GameObject& addCell(engine::GameObject& parent, const engine::UiRect& at, int columns, int rows,
                              const glm::vec4& colour, const char* mark = nullptr);
  // A fixture drawn with its own art, over its colour.
  // Null when none of it is in view.
  engine::GameObject* addFixture(engine::GameObject& parent, int kind, int x, int z, int columns, int rows);
  const std::vector<editor::ArtPart>& artOf(int kind);
  void readPointer();
  void pressable(engine::GameObject& cell, int x, int z);
  bool cellAt(glm::vec3 point, int& x, int& z) const;

  std::unique_ptr<editor::SavedWalls> saved_;
  std::vector<std::vector<editor::ArtPart>> art_;  // each fixture kind's, read once
  editor::EditorLayout layout_;
  std::string layoutKey_;
  int drawn_ = -1;
  std::string drawnName_;
  bool drawnDirty_ = false;
  bool drawnSearching_ = false;
  int drawnTool_ = -1;
  int keptRevision_ = -1;
  std::string keptName_;
  std::size_t nextSaved_ = 0;
  bool pressed_ = false;
  int pressX_ = 0, pressZ_ = 0;
  int moveListener_ = 0;
  std::string askedCode_;  // the code waiting on the question
  engine::ObjRef played_;
};
