// The wall file: what is written reads back as the same draft, and rows of text make a wall or
// say why they do not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/WallDraft.h"
#include "wallfile/ParTable.h"
#include "wallfile/WallFile.h"

namespace {

// A 5 by 4 wall with two fixtures. The sides are unlike, one odd and one even, so a width and
// height swapped on the way through the file would show up as a different draft.
puzzle::WallDraft sample() {
  puzzle::WallDraft d;
  d.width = 5, d.height = 4, d.startX = 2, d.startZ = 0;
  d.pieces = {{puzzle::pieceKindOf("Door_1x2"), 0, 0}, {puzzle::pieceKindOf("Window_2x2"), 3, 2}};
  return d;
}

TEST(WallFile, ADraftReadsBackAsWritten) {
  const puzzle::WallDraft d = sample();
  // The text is parsed as JSON before it is read, so this covers the whole way back from file text
  // to draft, not just the template object in memory.
  const auto back = wallfile::readWallTemplate(wallfile::WallJson::parse(wallfile::wallFileText(d)));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, d);
  // The board the game builds is the draft's size, centred on the wall.
  const auto j = wallfile::wallTemplate(d);
  EXPECT_EQ(j["children"][0]["scale"], wallfile::WallJson({5, 1, 4}));
  // The second child sits at minus half of each side: 5 wide gives -2.5 and 4 high gives -2.0.
  EXPECT_EQ(j["children"][1]["position"], wallfile::WallJson({-2.5, 0, -2.0}));
}

TEST(WallFile, TheFileTextIsTheTemplatesJsonOnOneLine) {
  // Odd and even sides (the tiles' corner is half the wall: -2.5, -5.0) and every fixture kind.
  std::vector<puzzle::WallDraft> drafts = {sample()};
  // Each size puts the start in the last column, halfway up: 7x12 starts at 6,6 and 1x1 at 0,0, so
  // the start stays on the wall at every size here.
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {4, 4}, {7, 12}, {16, 16}}) {
    puzzle::WallDraft d;
    d.width = w, d.height = h, d.startX = w - 1, d.startZ = h / 2;
    drafts.push_back(d);
  }
  puzzle::WallDraft every;
  every.width = 16, every.height = 16;
  // One piece of each kind, numbered by k. Kind 8 lands at x 8, z 2, since 8 % 7 is 1. Only the
  // text is compared here, so the pieces need not make a playable wall.
  for (int k = 0; k < puzzle::kPieceKindCount; ++k) every.pieces.push_back({k, k, 2 * (k % 7)});
  drafts.push_back(every);
  for (const auto& d : drafts)
    EXPECT_EQ(wallfile::wallFileText(d), wallfile::wallTemplate(d).dump() + "\n")
        << d.width << "x" << d.height;
}

TEST(WallFile, OtherShapesAreRefusedWithAReason) {
  struct Case {
    const char* what;
    const char* json;
    const char* reason;
  };
  // Each document gets past the checks that the ones before it fail, so the reason shows which
  // check refused it. The half-cell board, for one, is found first and only then turned down for
  // its 4.5.
  const std::vector<Case> cases = {
      {"no children", R"({"name":"Wall"})", "no children"},
      {"no board", R"({"children":[{"name":"Environment","children":[]}]})", "no board"},
      {"half a cell", R"({"children":[{"name":"Board","scale":[4.5,1,4]}]})",
       "the board's scale is not whole"},
      {"no start", R"({"children":[{"name":"Board","scale":[4,1,4]}]})", "no start marker"},
      {"unknown fixture",
       R"({"children":[{"name":"Board","scale":[4,1,4]},{"name":"Environment","children":[
           {"tag":"PainterStartPos","position":[0,0,0]},{"template":"Fixtures/Chimney_9x9","position":[1,0,1]}]}]})",
       "unknown fixture Fixtures/Chimney_9x9"},
      {"a one-cell block",
       R"({"children":[{"name":"Board","scale":[4,1,4]},{"name":"Environment","children":[
           {"tag":"PainterStartPos","position":[0,0,0]},{"name":"Block_1_1","position":[1,0,1]}]}]})",
       "an environment child that is no known fixture"},
  };
  for (const Case& c : cases) {
    // A new string for each case, so a reason left by the case before cannot pass for this one.
    std::string why;
    EXPECT_FALSE(wallfile::readWallTemplate(wallfile::WallJson::parse(c.json), &why)) << c.what;
    EXPECT_EQ(why, c.reason) << c.what;
  }
}

TEST(WallFile, RowsOfTextMakeAWallTopRowFirst) {
  const int vent = puzzle::pieceKindOf("Vent_1x1");
  std::string why;
  const auto d = wallfile::draftFromRows({"..#", "...", "S#."}, vent, &why);
  ASSERT_TRUE(d.has_value()) << why;
  EXPECT_EQ(d->width, 3);
  EXPECT_EQ(d->height, 3);
  EXPECT_EQ(d->startX, 0);
  EXPECT_EQ(d->startZ, 0);
  // The first row of text is the highest z. In three rows, the '#' of "..#" is x 2, z 2 and the
  // '#' of "S#." is x 1, z 0. The pieces are expected in reading order, top row first.
  EXPECT_EQ(d->pieces, (std::vector<puzzle::Piece>{{vent, 2, 2}, {vent, 1, 0}}));

  struct Bad {
    std::vector<std::string> rows;
    int kind;
    const char* reason;
  };
  const std::vector<Bad> bad = {
      {{"S..", ".."}, vent, "rows differ in length"},
      {{"...", "..."}, vent, "no start cell 'S'"},
      {{"S.S"}, vent, "more than one start cell 'S'"},
      {{"S.x"}, vent, "unknown cell 'x'"},
      {{"S.#"}, puzzle::pieceKindOf("Door_1x2"), "a blocked cell needs a one-cell fixture"},
      {{}, vent, "no rows"},
  };
  for (const Bad& b : bad) {
    // The same string takes every refusal, but no two cases expect the same reason, so a stale one
    // would fail the next line.
    EXPECT_FALSE(wallfile::draftFromRows(b.rows, b.kind, &why));
    EXPECT_EQ(why, b.reason);
  }
}

TEST(ParTable, SolutionLettersAndMovesAreOneCode) {
  using puzzle::Move;
  const std::vector<Move> moves = {Move::Right, Move::Left, Move::Up, Move::Down, Move::Up};
  EXPECT_EQ(wallfile::solutionLetters(moves), "RLUDU");
  EXPECT_EQ(wallfile::solutionMoves("RLUDU"), moves);
  // An entry is the par and then its solution, with one letter for each swipe: "RUL" goes with 3.
  const wallfile::ParTable table = {{"Walls/4x5/1", {3, "RUL"}}, {"Walls/4x5/2", {2, "DR"}}};
  EXPECT_EQ(wallfile::parseParTable(wallfile::parTableText(table)), table);
}

}  // namespace
