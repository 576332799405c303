// The editor's model: catalogue walls rebuilt fixture by fixture get the solver's verdict, and a
// change that cannot be made leaves the wall as it was.
#include <gtest/gtest.h>

#include <limits>

#include "editor/EditorModel.h"
#include "puzzle/Solver.h"
#include "puzzle/WallCode.h"
#include "support/CatalogueDrafts.h"

namespace {

using editor::EditorModel;

TEST(EditorModel, CatalogueWallsRebuiltInTheEditorGetTheSolversVerdict) {
  puzzle::Options options;
  options.rateFirstMoves = false;
  options.maxStates = EditorModel::kSearchBudget;
  int rebuilt = 0;
  for (const auto& c : testsupport::catalogueDrafts()) {
    if (rebuilt++ % 3 != 0) continue;
    EditorModel m;
    ASSERT_EQ(m.setSize(c.draft.width, c.draft.height), "") << c.path;
    // The start first where no fixture will be; fixtures then in the catalogue's order.
    ASSERT_EQ(m.setStart(c.draft.startX, c.draft.startZ), "") << c.path;
    for (const auto& p : c.draft.pieces) ASSERT_EQ(m.place(p.kind, p.x, p.z), "") << c.path;
    EXPECT_EQ(m.draft().layout().rows(), c.draft.layout().rows()) << c.path;
    const puzzle::Report r = puzzle::analyse(c.draft.layout(), options);
    const auto& v = m.verdict();
    EXPECT_EQ(v.paintable, r.paintable) << c.path;
    EXPECT_EQ(v.deadEnd, r.hasDeadEnd) << c.path;
    EXPECT_EQ(v.fewestSwipes, r.fewestSwipes) << c.path;
    // Every catalogue wall can be shared, and its code opens the same wall.
    const std::string code = m.code();
    ASSERT_FALSE(code.empty()) << c.path;
    EditorModel other;
    ASSERT_EQ(other.openCode(code), "") << c.path;
    EXPECT_EQ(other.draft(), m.draft()) << c.path;
  }
}

TEST(EditorModel, RefusedChangesLeaveTheWallAlone) {
  EditorModel m;
  ASSERT_EQ(m.place(13, 1, 1), "");  // Window_2x2 over (1..2, 1..2)
  const puzzle::WallDraft before = m.draft();
  const int revision = m.revision();
  struct Case {
    const char* what;
    std::string error;
  };
  const Case cases[] = {
      {"overlap", m.place(10, 2, 2)},
      {"off the wall", m.place(13, 4, 4)},
      {"start under a fixture", m.setStart(1, 2)},
      {"start off the wall", m.setStart(5, 0)},
      {"unknown kind", m.place(99, 0, 4)},
      {"nothing to remove", m.removeAt(4, 4)},
      {"move onto the start", m.move(1, 1, 0, 0)},
      {"size the catalogue never draws", m.setSize(3, 5)},
      {"too tall", m.setSize(7, 13)},
      {"bad code", m.openCode("AAAA")},
  };
  for (const Case& c : cases) EXPECT_FALSE(c.error.empty()) << c.what;
  EXPECT_EQ(m.draft(), before);
  EXPECT_EQ(m.revision(), revision);
}

// Coordinates and sizes from the driver may be anything an int holds; each far one is refused
// before any sum is made, and the wall stays as it was.
TEST(EditorModel, CoordinatesAndSizesAtTheIntLimitsAreRefused) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  EditorModel m;
  ASSERT_EQ(m.place(12, 1, 1), "");  // Window_2x1 over (1..2, 1)
  const puzzle::WallDraft before = m.draft();
  const int revision = m.revision();
  struct Case {
    const char* what;
    std::string error;
  };
  const Case cases[] = {
      {"place at the largest column", m.place(10, kMax, 0)},
      {"place at the largest row", m.place(10, 0, kMax)},
      {"place a wide fixture at the largest column", m.place(13, kMax - 1, 0)},
      {"place at the smallest column", m.place(10, kMin, 0)},
      {"move from the largest column", m.move(kMax, 1, 0, 3)},
      {"move to the largest column", m.move(2, 1, kMax, 1)},
      {"move to the smallest row", m.move(1, 1, 1, kMin)},
      {"move by the whole int range", m.move(1, 1, kMin, kMax)},
      {"start at the largest column", m.setStart(kMax, 0)},
      {"start at the smallest row", m.setStart(0, kMin)},
      {"remove at the smallest column", m.removeAt(kMin, kMin)},
      {"tap at the largest cell", m.tap(10, kMax, kMax)},
      {"the largest size", m.setSize(kMax, kMax)},
      {"the smallest size", m.setSize(kMin, kMin)},
      {"a new wall of the largest size", m.newWall(kMax, 5)},
      {"a new wall of the smallest size", m.newWall(5, kMin)},
  };
  for (const Case& c : cases) EXPECT_NE(c.error, "") << c.what;
  EXPECT_EQ(m.place(10, kMax, 0), "(2147483647, 0) lies off the 5x5 wall");
  EXPECT_EQ(m.draft(), before);
  EXPECT_EQ(m.revision(), revision);
}

TEST(EditorModel, TapsDragsAndSizes) {
  EditorModel m;
  ASSERT_EQ(m.tap(10, 3, 3), "");
  EXPECT_EQ(m.draft().pieceAt(3, 3), 0);
  // Held on the fixture's cell, let go two to the left: the fixture moves with it.
  ASSERT_EQ(m.move(3, 3, 1, 3), "");
  EXPECT_EQ(m.draft().pieceAt(3, 3), -1);
  EXPECT_EQ(m.draft().pieceAt(1, 3), 0);
  ASSERT_EQ(m.tap(10, 1, 3), "");  // a tap on a fixture removes it
  EXPECT_TRUE(m.draft().pieces.empty());
  // Shrinking drops the fixtures that no longer fit and keeps the rest.
  ASSERT_EQ(m.setSize(9, 8), "");
  ASSERT_EQ(m.place(13, 7, 6), "");
  ASSERT_EQ(m.place(10, 2, 2), "");
  ASSERT_EQ(m.setSize(6, 6), "");
  ASSERT_EQ(m.draft().pieces.size(), 1u);
  EXPECT_EQ(m.draft().pieces[0].x, 2);
  ASSERT_EQ(m.newWall(7, 4), "");
  EXPECT_TRUE(m.draft().pieces.empty());
  EXPECT_EQ(m.draft().width, 7);
  EXPECT_EQ(EditorModel::sizeProblem(10, 5), "");
  EXPECT_EQ(EditorModel::sizeProblem(11, 5), "A wall of 5 rows is 5 to 10 columns wide");
}

TEST(EditorModel, AWallThatCannotBePaintedHasNoCode) {
  EditorModel m;  // an open 5x5 wall: the middle is out of reach
  std::string why;
  EXPECT_EQ(m.code(&why), "");
  EXPECT_EQ(why, "Only a wall that can be painted to the last tile can be shared");
  EXPECT_FALSE(m.verdict().unreachable.empty());
}

}  // namespace
