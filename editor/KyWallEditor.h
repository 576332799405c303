#pragma once
// The editor scene's controller: the wall being built, drawn as a grid of cells on the canvas
// with the verdict's marks; taps place and remove fixtures, a drag moves one, the start tool
// moves the start. Play builds the wall on the game's own board and lets the player paint it;
// finishing it (or Back) returns to the editor. Progress is never touched.
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "editor/EditorModel.h"
#include "editor/SavedWalls.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"

class Ky_Wall_Manager;

class KyWallEditor : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  // The tools: one per fixture kind, then the start.
  static constexpr int kStartTool = puzzle::kPieceKindCount;

  engine::ObjRef grid;        // the canvas rectangle the cells fill
  engine::ObjRef editPanel;   // controls shown while building
  engine::ObjRef playPanel;   // controls shown while playing
  engine::ObjRef playHolder;  // the wall being played is built under it
  engine::ObjRef footprint;   // where the chosen tool's footprint is drawn, two cells a side
  engine::Ref<engine::Text> verdictLabel;
  engine::Ref<engine::Text> codeLabel;
  engine::Ref<engine::Text> messageLabel;
  engine::Ref<engine::Text> toolLabel;

  editor::EditorModel model;
  int tool = 10;  // Window_1x1
  std::string message;
  bool playing = false;
  bool playFinished = false;
  int playSwipes = 0;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  editor::SavedWalls& saved();
  Ky_Wall_Manager* playedWall() const;

  // Handlers for the scene's controls.
  void nextTool();
  void previousTool();
  void play();
  void backToEditor();
  void share();
  void saveWall();
  // Opens the saved walls one after another, saying which it is.
  void openNextSaved();
  void openMenu();
  // Opens the code's wall and plays it; false with the reason said when the code is bad.
  bool playCode(const std::string& code);
  // Says what happened on the message line; empty clears it.
  void say(const std::string& text);
  // Applies a change's answer: an error goes to the message line.
  bool apply(const std::string& error);

 private:
  void redraw();
  void drawFootprint();
  // One cell of a grid of columns x rows laid over parent, from its lower left.
  void addCell(engine::GameObject& parent, int x, int z, int columns, int rows, const glm::vec4& colour);
  void readPointer();
  bool cellAt(glm::vec3 point, int& x, int& z) const;

  std::unique_ptr<editor::SavedWalls> saved_;
  int drawn_ = -1;
  int drawnTool_ = -1;
  std::size_t nextSaved_ = 0;
  bool pressed_ = false;
  int pressX_ = 0, pressZ_ = 0;
  int moveListener_ = 0;
  engine::ObjRef played_;
};
