#pragma once
// The wall being built in the editor and what the solver says of it. Every change is checked
// before it is made, so the draft is always a wall; a change that cannot be made answers why and
// leaves the draft as it was. The verdict is worked out again after each change: at once, or, for
// a screen that must answer within a frame, what is quick at once and the fewest swipes over the
// frames that follow (see think).
#include <optional>
#include <string>
#include <vector>

#include "puzzle/WallDraft.h"
#include "puzzle/WallVerdict.h"

namespace editor {

class EditorModel {
 public:
  // The budget of the fewest-swipes search: a few tenths of a second at worst on a phone.
  static constexpr std::size_t kSearchBudget = 200'000;

  EditorModel();  // an empty 5x5 wall, start in the lower left

  const puzzle::WallDraft& draft() const { return draft_; }
  const puzzle::WallVerdict& verdict() const { return judge_.verdict(); }
  // Search steps a frame may take: a few milliseconds at most on this machine, so with the rest
  // of the frame it stays within 16 ms (bench/EditorBench.cpp).
  static constexpr std::size_t kStepsPerFrame = 12000;
  // With spread on, a change leaves the fewest-swipes search to think; off (as made), it finishes.
  void setSpread(bool spread) { spread_ = spread; }
  // Runs so many more steps of the search; true once the verdict is final.
  bool think(std::size_t steps = kStepsPerFrame) { return judge_.think(steps); }
  void finishVerdict() { judge_.think(static_cast<std::size_t>(-1)); }
  // Grows with every change, for views that redraw on change.
  int revision() const { return revision_; }
  // Changed since it was opened, made new or last kept (saved).
  bool dirty() const { return !(draft_ == kept_); }
  // The wall as it is now counts as kept: saved, or handed to the player as a draft.
  void markKept() { kept_ = draft_; }
  // The wall as last opened or kept.
  const puzzle::WallDraft& kept() const { return kept_; }

  // Sizes the catalogue draws walls in: rows 4 to 12, each with its own range of columns.
  static std::string sizeProblem(int width, int height);

  // Each returns empty when done, else why not (and nothing changes).
  std::string setSize(int width, int height);  // keeps the fixtures that still fit
  std::string newWall(int width, int height);  // empty, the start in the lower left
  std::string place(int kind, int x, int z);
  std::string removeAt(int x, int z);
  std::string move(int fromX, int fromZ, int toX, int toZ);  // the fixture covering (fromX, fromZ)
  std::string setStart(int x, int z);
  // Taps: on a fixture removes it, on a free tile places the kind there.
  std::string tap(int kind, int x, int z);
  // Replaces the draft with the code's wall; a bad code changes nothing.
  std::string openCode(const std::string& code);
  std::string openDraft(const puzzle::WallDraft& draft);
  // The same, but the wall opened counts as changed (a draft left unsaved).
  std::string reopenChanged(const puzzle::WallDraft& draft, const puzzle::WallDraft& kept);

  // The share code; empty with a reason when the wall cannot be painted and so cannot be shared.
  std::string code(std::string* why = nullptr) const;

 private:
  // Why (x, z) is no cell of the draft's wall; empty when it is one.
  std::string cellProblem(int x, int z) const;
  std::string commit(puzzle::WallDraft next);

  puzzle::WallDraft draft_;
  puzzle::WallDraft kept_;
  puzzle::WallJudge judge_;
  bool spread_ = false;
  int revision_ = 0;
};

}  // namespace editor
