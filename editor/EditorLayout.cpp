#include "editor/EditorLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace editor {
namespace {

using engine::UiRect;

constexpr float kMargin = 16.f;
constexpr float kGap = 10.f;
constexpr float kNameRow = 90.f, kMessage = 80.f, kVerdict = 100.f, kCode = 70.f;
constexpr float kSizeRow = 100.f, kToolRow = 100.f, kButtonRow = 105.f;
constexpr float kMaxCell = 220.f;
// What the stack of rows takes besides the grid, gaps included.
constexpr float kStack = kNameRow + kMessage + kVerdict + kCode + kSizeRow + kToolRow + 2 * kButtonRow;
constexpr int kStackRows = 8;

// Lays out the rows of the building screen from the top of a column down; the grid's box,
// if any, takes what the rows leave, after the message.
struct Column {
  EditorLayout& out;
  float x, w, top;
  float next(float h) {
    top -= h;
    const float y = top;
    top -= kGap;
    return y;
  }
  void put(const std::string& path, float y, float h) { out.places.push_back({path, UiRect{x, y, w, h}}); }
  // n equal controls side by side.
  void row(const std::vector<std::string>& paths, float h) {
    const float y = next(h);
    const float each = (w - kGap * static_cast<float>(paths.size() - 1)) / static_cast<float>(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i)
      out.places.push_back({paths[i], UiRect{x + static_cast<float>(i) * (each + kGap), y, each, h}});
  }
  // A label between a narrower and a wider control on each side, in two halves.
  void sizeRow() {
    const float y = next(kSizeRow);
    const float half = (w - kGap) / 2.f, b = std::min(kSizeRow, half / 4.f);
    const char* names[2][3] = {{"Edit/ColumnsLess", "Edit/Columns", "Edit/ColumnsMore"},
                               {"Edit/RowsLess", "Edit/Rows", "Edit/RowsMore"}};
    for (int i = 0; i < 2; ++i) {
      const float x0 = x + static_cast<float>(i) * (half + kGap);
      out.places.push_back({names[i][0], UiRect{x0, y, b, kSizeRow}});
      out.places.push_back({names[i][1], UiRect{x0 + b, y, half - 2 * b, kSizeRow}});
      out.places.push_back({names[i][2], UiRect{x0 + half - b, y, b, kSizeRow}});
    }
  }
  void toolRow() {
    const float y = next(kToolRow);
    const float b = kToolRow * 1.3f;
    out.places.push_back({"Edit/PreviousTool", UiRect{x, y, b, kToolRow}});
    out.places.push_back({"Edit/Tool", UiRect{x + b + kGap, y, w - 2 * (b + kGap), kToolRow}});
    out.places.push_back({"Edit/NextTool", UiRect{x + w - b, y, b, kToolRow}});
  }
  void nameRow() {
    const float y = next(kNameRow);
    const float b = std::min(240.f, w / 4.f);
    out.places.push_back({"Edit/Name", UiRect{x, y, w - 2 * (b + kGap), kNameRow}});
    out.places.push_back({"Edit/Rename", UiRect{x + w - 2 * b - kGap, y, b, kNameRow}});
    out.places.push_back({"Edit/Delete", UiRect{x + w - b, y, b, kNameRow}});
  }
  void lower() {
    put("Edit/Verdict", next(kVerdict), kVerdict);
    put("Edit/Code", next(kCode), kCode);
    sizeRow();
    toolRow();
    row({"Edit/Play", "Edit/Share", "Edit/Paste"}, kButtonRow);
    row({"Edit/Save", "Edit/Saved", "Edit/Menu"}, kButtonRow);
  }
};

constexpr float kPanRow = 90.f;

// The wall's shape, centred in the box, square cells. When the cells would be too small to tap,
// a strip at the box's foot takes the pan controls of each axis that does not fit, and the grid
// shows as many columns and rows as fit at the smallest cell.
void fitGrid(EditorLayout& out, const UiRect& box, int columns, int rows, float minCell) {
  const bool pans =
      box.w / static_cast<float>(columns) < minCell || box.h / static_cast<float>(rows) < minCell;
  out.shownColumns = columns, out.shownRows = rows;
  const float strip = pans && box.h > 2 * kPanRow ? kPanRow + kGap : 0.f;
  if (strip > 0.f) {
    const auto fit = [&](float room, int n) {
      return room / static_cast<float>(n) >= minCell ? n : std::max(1, static_cast<int>(room / minCell));
    };
    out.shownColumns = fit(box.w, columns), out.shownRows = fit(box.h - strip, rows);
  }
  const float c = std::max(0.f, std::min({box.w / static_cast<float>(out.shownColumns),
                                          (box.h - strip) / static_cast<float>(out.shownRows), kMaxCell}));
  out.cell = c;
  const float w = c * static_cast<float>(out.shownColumns), h = c * static_cast<float>(out.shownRows);
  // The grid and the strip under it, together in the middle of the box.
  const float y = box.y + (box.h - h - strip) / 2.f;
  out.grid = UiRect{box.x + (box.w - w) / 2.f, y + strip, w, h};
  if (strip <= 0.f) return;
  const float b = std::min(kPanRow * 1.6f, (w - 3 * kGap) / 4.f);
  const auto put = [&](const char* path, float x) { out.places.push_back({path, UiRect{x, y, b, kPanRow}}); };
  // Left and right at the grid's ends, down and up in its middle.
  const UiRect& g = out.grid;
  if (out.shownColumns < columns) {
    put("Edit/PanLeft", g.x);
    put("Edit/PanRight", g.x + g.w - b);
  }
  if (out.shownRows < rows) {
    put("Edit/PanDown", g.x + g.w / 2.f - b - kGap / 2.f);
    put("Edit/PanUp", g.x + g.w / 2.f + kGap / 2.f);
  }
}

// The rename layer: the question, the name being typed, why it cannot be taken, the letter pad
// and the two answers. Portrait: a box at the foot of the screen, where the thumbs are; landscape:
// the words and answers on the left half of the screen, the pad on the right.
void layoutRename(EditorLayout& out, float W, float H) {
  // The pad's keys sit closer than the editor's controls: a phone's width holds ten of them.
  constexpr float kPad = 12.f, kKeyGap = 6.f, kTitle = 90.f, kField = 120.f, kReason = 90.f, kAnswer = 110.f;
  const auto put = [&](const std::string& path, UiRect r) { out.places.push_back({"Rename/" + path, r}); };
  // The keys in a box: rows of equal keys, each row centred, the last SHIFT, SPACE and DEL.
  const auto pad = [&](const UiRect& box) {
    constexpr int kRows = 5;
    const float keyW = (box.w - 9 * kKeyGap) / 10.f;
    const float keyH = std::min((box.h - (kRows - 1) * kKeyGap) / kRows, 160.f);
    float y = box.y + box.h;
    for (const char* row : kPadRows) {
      y -= keyH;
      const auto n = static_cast<float>(std::char_traits<char>::length(row));
      float x = box.x + (box.w - n * keyW - (n - 1) * kKeyGap) / 2.f;
      for (const char* c = row; *c; ++c, x += keyW + kKeyGap)
        put(std::string("Key_") + *c, {x, y, keyW, keyH});
      y -= kKeyGap;
    }
    y -= keyH;
    const float side = 2 * keyW + kKeyGap;
    put("Shift", {box.x, y, side, keyH});
    put("Space", {box.x + side + kKeyGap, y, box.w - 2 * (side + kKeyGap), keyH});
    put("Del", {box.x + box.w - side, y, side, keyH});
  };
  const auto words = [&](float x, float top, float w) {
    put("Title", {x, top - kTitle, w, kTitle});
    put("Field", {x, top - kTitle - kGap - kField, w, kField});
    put("Reason", {x, top - kTitle - 2 * kGap - kField - kReason, w, kReason});
  };
  const auto answers = [&](float x, float y, float w) {
    const float each = (w - kGap) / 2.f;
    put("Cancel", {x, y, each, kAnswer});
    put("Ok", {x + each + kGap, y, each, kAnswer});
  };
  const float innerW = W - 2 * kMargin, innerH = H - 2 * kMargin;
  if (W <= H) {
    const float w = innerW - 2 * kPad;
    const float keyH = std::min(160.f, std::max(90.f, 1.25f * (w - 9 * kKeyGap) / 10.f));
    const float padH = 5 * keyH + 4 * kKeyGap;
    const float h = std::min(innerH, 2 * kPad + kTitle + kField + kReason + padH + kAnswer + 5 * kGap);
    const UiRect box{kMargin, kMargin, innerW, h};
    put("Box", box);
    words(box.x + kPad, box.y + box.h - kPad, w);
    const float padTop = box.y + box.h - kPad - kTitle - kField - kReason - 4 * kGap;
    answers(box.x + kPad, box.y + kPad, w);
    pad({box.x + kPad, box.y + kPad + kAnswer + kGap, w, padTop - (box.y + kPad + kAnswer + kGap)});
  } else {
    const UiRect box{kMargin, kMargin, innerW, innerH};
    put("Box", box);
    const float left = std::min(900.f, (box.w - 2 * kPad - 2 * kGap) * 0.4f);
    words(box.x + kPad, box.y + box.h - kPad, left);
    answers(box.x + kPad, box.y + kPad, left);
    const float px = box.x + kPad + left + 2 * kGap;
    pad({px, box.y + kPad, box.x + box.w - kPad - px, box.h - 2 * kPad});
  }
}

}  // namespace

const UiRect* EditorLayout::find(const std::string& path) const {
  for (const auto& [p, r] : places)
    if (p == path) return &r;
  return nullptr;
}

EditorLayout layoutEditor(float W, float H, int columns, int rows, float minCell) {
  EditorLayout out;
  columns = std::max(columns, 1), rows = std::max(rows, 1);
  out.landscape = W > H;
  const float innerW = W - 2 * kMargin, innerH = H - 2 * kMargin;
  if (!out.landscape) {
    Column col{out, kMargin, innerW, H - kMargin};
    col.nameRow();
    col.put("Message", col.next(kMessage), kMessage);
    const float gridH = innerH - kStack - kGap * kStackRows;
    fitGrid(out, UiRect{kMargin, col.next(gridH), innerW, gridH}, columns, rows, minCell);
    col.lower();
  } else {
    // The grid's box is square at most and leaves the panel room for its rows of controls.
    const float box = std::max(0.f, std::min(innerH, innerW * 0.5f));
    fitGrid(out, UiRect{kMargin, kMargin, box, innerH}, columns, rows, minCell);
    const float px = kMargin + box + 2 * kGap;
    Column col{out, px, W - kMargin - px, H - kMargin};
    col.nameRow();
    // The panel's spare height goes to the message, so the rows below stay where a thumb finds them.
    const float spare = std::max(0.f, innerH - kStack - kGap * (kStackRows - 1) - kMessage);
    col.put("Message", col.next(kMessage + spare), kMessage + spare);
    col.lower();
  }
  layoutRename(out, W, H);
  // Playing: the message at the top, BACK at the foot, the wall between.
  const float back = 120.f, backW = std::min(440.f, innerW);
  out.places.push_back({"PlayPanel/Back", UiRect{(W - backW) / 2.f, kMargin, backW, back}});
  out.playMessage = UiRect{kMargin, H - kMargin - kMessage, innerW, kMessage};
  const float top = out.playMessage.y - kGap, bottom = kMargin + back + kGap;
  out.playArea = UiRect{kMargin, bottom, innerW, std::max(0.f, top - bottom)};
  return out;
}

float fittingFontSize(const std::string& text, float width, float height, float maxSize) {
  // DejaVu Sans Bold: letters average well under 0.68 em; lines are 1.17 em apart.
  constexpr float kAdvance = 0.68f, kLine = 1.2f;
  const float letters = static_cast<float>(std::max<std::size_t>(text.size(), 1));
  for (float size = maxSize; size > 8.f; size -= 1.f) {
    const float perLine = std::floor(width / (kAdvance * size));
    if (perLine < 1.f) continue;
    // Wrapping at spaces wastes some of each line: count a fifth of a line more per line.
    const float lines = std::ceil(letters / perLine * 1.2f);
    if (lines * kLine * size <= height) return size;
  }
  return 8.f;
}

}  // namespace editor
