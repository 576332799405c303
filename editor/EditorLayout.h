#pragma once
// Where the editor's controls go on a screen: one layout for portrait (the grid between the
// wall's name and the tools) and one for landscape (the grid beside them), fitted to the part of
// the screen the interface may use. Canvas units, origin at that part's lower left. Nothing
// overlaps and nothing leaves it; the grid's cells are square and as large as the room allows.
// A wall too large for cells a finger can tap shows part of itself, as many columns and rows as
// fit at the smallest such cell, with controls under the grid that pan it.
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/UiRect.h"

namespace editor {

struct EditorLayout {
  bool landscape = false;
  float cell = 0.f;  // a grid cell's side
  // Each control's rectangle by its path under the canvas ("Edit/Play").
  std::vector<std::pair<std::string, engine::UiRect>> places;
  engine::UiRect grid;                  // the cells shown, the wall's shape (or the part of it shown)
  int shownColumns = 0, shownRows = 0;  // of the wall's, in view at once
  engine::UiRect playArea;              // where a played wall may be shown
  engine::UiRect playMessage;           // the message line while playing
  const engine::UiRect* find(const std::string& path) const;
};

// The rename layer's letter pad, for a screen with no keyboard: its rows of one-character keys
// from the top ("Rename/Key_q"), then a row of SHIFT, SPACE and DEL ("Rename/Shift", ...).
inline constexpr const char* kPadRows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm-"};

// area: the safe area's size in canvas units; minCell: the smallest cell a finger can tap, in the
// same units (0: any).
EditorLayout layoutEditor(float areaWidth, float areaHeight, int columns, int rows, float minCell = 0.f);

// The largest font, up to maxSize, at which text fits the box when wrapped at spaces (a guess
// from the font's widest average letter; a word longer than a line is broken by the caller).
float fittingFontSize(const std::string& text, float width, float height, float maxSize);

}  // namespace editor
