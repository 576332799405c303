/*
 * Holds the wall being edited as a draft and changes it by copy: an edit alters a copy and hands
 * it to commit, which checks it and swaps it in whole, so a refused edit leaves the wall alone.
 * Results are sentences for the player, and an empty string means success. The judge is rebuilt
 * with the draft, so the verdict and the share code follow the current wall. A second copy, kept_,
 * is the wall as last opened or begun.
 */
#include "editor/EditorModel.h"

#include "editor/WallWords.h"
#include "level/HouseTables.h"
#include "puzzle/WallCode.h"

namespace editor {

// Sets the draft without commit, so this starting size has to be a valid one by itself.
EditorModel::EditorModel() {
  draft_.width = draft_.height = 5;
  kept_ = draft_;
  judge_ = puzzle::WallJudge(draft_.layout(), kSearchBudget);
  finishVerdict();
}

// Height goes first because the allowed widths depend on it; widthsFor is asked only about 4 to 12
// rows.
std::string EditorModel::sizeProblem(int width, int height) {
  if (height < 4 || height > 12) return "A wall is 4 to 12 rows tall";
  const houses::WidthRange r = houses::widthsFor(height);
  if (width < r.lo || width > r.hi)
    return "A wall of " + std::to_string(height) + " rows is " + std::to_string(r.lo) + " to " +
           std::to_string(r.hi) + " columns wide";
  return {};
}

std::string EditorModel::cellProblem(int x, int z) const {
  // Checked before any sum: a coordinate from the driver or a link may be anything an int holds.
  if (x < 0 || z < 0 || x >= draft_.width || z >= draft_.height)
    return "(" + std::to_string(x) + ", " + std::to_string(z) + ") lies off the " +
           std::to_string(draft_.width) + "x" + std::to_string(draft_.height) + " wall";
  return {};
}

std::string EditorModel::commit(puzzle::WallDraft next) {
  if (std::string why = sizeProblem(next.width, next.height); !why.empty()) return why;
  if (std::string why = wallProblem(next); !why.empty()) return why;
  if (std::string why = puzzle::draftProblem(next); !why.empty()) return why;
  // Sorted before the comparison, so the order in which fixtures were placed makes no difference.
  // An equal draft returns early, with no new search and the same revision.
  next.sortPieces();
  if (next == draft_) return {};
  draft_ = std::move(next);
  judge_ = puzzle::WallJudge(draft_.layout(), kSearchBudget);
  // With spread_ set, the new judge is left unfinished here for later calls to complete.
  if (!spread_) finishVerdict();
  ++revision_;
  return {};
}

std::string EditorModel::setSize(int width, int height) {
  if (std::string why = sizeProblem(width, height); !why.empty()) return why;
  puzzle::WallDraft next = draft_;
  next.width = width, next.height = height;
  next.pieces.clear();
  for (const puzzle::Piece& p : draft_.pieces) {
    if (p.fits(width, height)) next.pieces.push_back(p);
  }
  if (next.startX >= width || next.startZ >= height) {
    // A start cut off by the new size, such as (6, 2) on 5 columns, goes to the corner, and a
    // fixture covering that corner is dropped to make room.
    next.startX = next.startZ = 0;
    if (next.pieceAt(0, 0) >= 0) next.pieces.erase(next.pieces.begin() + next.pieceAt(0, 0));
  }
  return commit(std::move(next));
}

std::string EditorModel::newWall(int width, int height) {
  puzzle::WallDraft next;
  next.width = width, next.height = height;
  std::string why = commit(std::move(next));
  // Also reached when the new wall equals the current one, since commit reports success for that
  // too.
  if (why.empty()) kept_ = draft_;
  return why;
}

std::string EditorModel::place(int kind, int x, int z) {
  if (std::string why = cellProblem(x, z); !why.empty()) return why;
  puzzle::WallDraft next = draft_;
  next.pieces.push_back({kind, x, z});
  return commit(std::move(next));
}

std::string EditorModel::removeAt(int x, int z) {
  if (std::string why = cellProblem(x, z); !why.empty()) return why;
  const int i = draft_.pieceAt(x, z);
  if (i < 0) return "There is no fixture there to remove";
  puzzle::WallDraft next = draft_;
  next.pieces.erase(next.pieces.begin() + i);
  return commit(std::move(next));
}

std::string EditorModel::move(int fromX, int fromZ, int toX, int toZ) {
  if (std::string why = cellProblem(fromX, fromZ); !why.empty()) return why;
  if (std::string why = cellProblem(toX, toZ); !why.empty()) return why;
  const int i = draft_.pieceAt(fromX, fromZ);
  if (i < 0) return "There is no fixture there to move";
  puzzle::WallDraft next = draft_;
  // Where it is held moves to where it is let go.
  next.pieces[static_cast<std::size_t>(i)].x += toX - fromX;
  // The piece shifts by the drag's offset, not to the target cell: held at (3, 2) and let go at
  // (5, 1), a piece at (2, 2) goes to (4, 1).
  next.pieces[static_cast<std::size_t>(i)].z += toZ - fromZ;
  return commit(std::move(next));
}

std::string EditorModel::setStart(int x, int z) {
  if (std::string why = cellProblem(x, z); !why.empty()) return why;
  puzzle::WallDraft next = draft_;
  next.startX = x, next.startZ = z;
  return commit(std::move(next));
}

std::string EditorModel::tap(int kind, int x, int z) {
  // On a taken cell, kind is ignored.
  return draft_.pieceAt(x, z) >= 0 ? removeAt(x, z) : place(kind, x, z);
}

std::string EditorModel::openCode(const std::string& text) {
  const puzzle::DecodedWall d = puzzle::decodeWall(text);
  if (!d.wall) return d.error;
  return openDraft(*d.wall);
}

std::string EditorModel::openDraft(const puzzle::WallDraft& draft) {
  std::string why = commit(draft);
  if (why.empty()) kept_ = draft_;
  return why;
}

// Takes the kept wall separately, so a draft with unsaved changes can come back still differing
// from it.
std::string EditorModel::reopenChanged(const puzzle::WallDraft& draft, const puzzle::WallDraft& kept) {
  std::string why = commit(draft);
  if (why.empty()) kept_ = kept;
  return why;
}

std::string EditorModel::code(std::string* why) const {
  if (!verdict().shareable()) {
    if (why) *why = "Only a wall that can be painted to the last tile can be shared";
    return {};
  }
  return puzzle::encodeWall(draft_);
}

}  // namespace editor
