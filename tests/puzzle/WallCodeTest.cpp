// The share code: every catalogue wall comes back as itself, and every kind of bad code is turned
// away with its own message.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "puzzle/WallCode.h"
#include "support/CatalogueDrafts.h"

namespace {

using puzzle::decodeWall;
using puzzle::encodeWall;
using puzzle::WallDraft;

// Round trip over the whole catalogue: a draft is encoded, decoded and compared both as a draft
// and as a layout, so a loss in either form shows up with the path of the wall.
TEST(WallCode, EveryCatalogueWallRoundTrips) {
  const auto drafts = testsupport::catalogueDrafts();
  // Without a lower bound, a wrong content folder holding few walls would let the loop pass while
  // checking next to nothing.
  ASSERT_GT(drafts.size(), 900u);
  std::set<std::string> codes;
  for (const auto& c : drafts) {
    ASSERT_TRUE(c.problem.empty()) << c.path << ": " << c.problem;
    ASSERT_EQ(puzzle::draftProblem(c.draft), "") << c.path;
    const std::string code = encodeWall(c.draft);
    const auto back = decodeWall(code);
    // ASSERT, not EXPECT, because the lines below dereference back.wall.
    ASSERT_TRUE(back.wall) << c.path << ": " << back.error;
    WallDraft want = c.draft;
    // Decoding yields the pieces in sorted order, while the catalogue file may list them in
    // another. The copy is sorted first so that the comparison does not fail on order alone.
    want.sortPieces();
    EXPECT_EQ(*back.wall, want) << c.path;
    // Compared with the unsorted draft on purpose: the order of the pieces must not change the
    // layout.
    EXPECT_EQ(back.wall->layout().rows(), c.draft.layout().rows()) << c.path;
    codes.insert(code);
    // Short enough to paste into a chat line.
    EXPECT_LE(code.size(), 90u) << c.path;
  }
  // Different walls, different codes (the catalogue holds no two equal walls of one size... or the
  // same wall in two folders, which would still give one code).
  EXPECT_GT(codes.size(), drafts.size() * 9 / 10);
}

TEST(WallCode, OneWallOneCodeWhateverTheFixtureOrder) {
  WallDraft a{5, 5, 0, 0, {{10, 2, 2}, {1, 4, 0}, {13, 0, 3}}};
  WallDraft b = a;
  // Reversing three pieces swaps the first and the last, so the two drafts really differ in order
  // before they are encoded.
  std::reverse(b.pieces.begin(), b.pieces.end());
  EXPECT_EQ(encodeWall(a), encodeWall(b));
  // Blanks in front, a leading '#' and a line break at the end must all be tolerated, as pasted
  // text may carry them.
  EXPECT_EQ(decodeWall("  #" + encodeWall(a) + "\n").error, "");
}

TEST(WallCode, EverySingleMistypedCharacterIsCaught) {
  const std::string code = encodeWall({6, 5, 1, 0, {{2, 0, 2}, {5, 3, 1}, {12, 4, 4}}});
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  // Each place is tried with the 63 other characters of the alphabet. Only one character is
  // replaced at a time, so swaps and double errors are not covered here.
  for (std::size_t i = 0; i < code.size(); ++i)
    for (char c : alphabet) {
      // The unchanged character would give back the good code, which rightly decodes.
      if (c == code[i]) continue;
      std::string bad = code;
      bad[i] = c;
      EXPECT_FALSE(decodeWall(bad).wall) << "place " << i << " as " << c;
    }
}

struct BadCode {
  const char* what;
  std::string code;
  std::string message;
};

// Packs hand-written bytes into a code that passes the checksum, so the cases below reach the
// later checks on version, size, start and fixtures.
std::string bytes(std::vector<std::uint8_t> b) { return puzzle::codeOfBytes(std::move(b)); }

TEST(WallCode, BadCodesGetTheirOwnMessage) {
  const std::string good = encodeWall({5, 5, 0, 0, {{10, 2, 2}}});
  std::string flipped = good;
  // Picks a replacement that differs from whatever stands there, so the code is changed for
  // certain.
  flipped[3] = flipped[3] == 'A' ? 'B' : 'A';
  // Bytes are version, size, start, fixture count, then kind and place per fixture. Size and place
  // hold x in the high four bits and z in the low four, the size less one: 0x44 is 5x5, 0x60 is
  // (6, 0). A 2x2 window (13) at 0x42 covers columns 4 and 5, but the last column is 4.
  const BadCode cases[] = {
      {"empty", "   ", "the code is empty"},
      {"a stray character", good.substr(0, 4) + "!" + good.substr(5),
       "the code has a character that cannot be in one at place 5 (only letters, digits, '-' and '_')"},
      {"a character lost", good.substr(0, good.size() - 1),
       "the code is cut short or has a character too many"},
      {"a character too many", good + "A",
       "the code does not check out: a character was mistyped, lost or added"},
      {"wrong checksum", flipped, "the code does not check out: a character was mistyped, lost or added"},
      {"too short", bytes({1, 0x44}), "the code is too short to hold a wall"},
      {"unknown version", bytes({2, 0x44, 0x00, 0}),
       "the code is of version 2, which this game does not know (it reads 1)"},
      {"fixtures missing", bytes({1, 0x44, 0x00, 2, 10, 0x22}),
       "the code's length does not match the 2 fixtures it names"},
      {"size out of range", bytes({1, 0xFF, 0x00, 0}),
       "the wall's size 16x16 is out of range (1 to 16 tiles a side, at most 144 tiles)"},
      {"start off the wall", bytes({1, 0x44, 0x60, 0}), "the start (6, 0) lies off the wall"},
      {"unknown fixture", bytes({1, 0x44, 0x00, 1, 14, 0x22}), "fixture 1 is of an unknown kind (14)"},
      {"fixture off the wall", bytes({1, 0x44, 0x00, 1, 13, 0x42}),
       "fixture 1 (Window_2x2) at (4, 2) reaches off the wall"},
      {"fixtures overlap", bytes({1, 0x44, 0x00, 2, 13, 0x22, 10, 0x33}),
       "fixture 2 (Window_1x1) at (3, 3) overlaps fixture 1"},
      {"start under a fixture", bytes({1, 0x44, 0x33, 1, 13, 0x22}),
       "the start (3, 3) lies under fixture 1 (Window_2x2)"},
  };
  for (const BadCode& c : cases) {
    const auto got = decodeWall(c.code);
    // EXPECT in both checks lets the remaining cases run after one fails, and the label tells
    // which it was.
    EXPECT_FALSE(got.wall) << c.what;
    EXPECT_EQ(got.error, c.message) << c.what;
  }
}

// The fixture table the code numbers by must match the fixtures the game builds walls from.
TEST(WallCode, PieceTableMatchesTheFixtureTemplates) {
  int seen = 0;
  for (const auto& f : std::filesystem::directory_iterator(testsupport::contentFolder() / "Fixtures")) {
    std::ifstream in(f.path());
    const auto j = nlohmann::json::parse(in);
    const int kind = puzzle::pieceKindOf(j.at("name").get<std::string>());
    // Must stop the test here, since a negative kind would index outside kPieceKinds below.
    ASSERT_GE(kind, 0) << f.path();
    const auto& c = j.at("components")[0];
    EXPECT_EQ(c.at("size_x").get<int>(), puzzle::kPieceKinds[kind].sizeX) << f.path();
    // The template's size_y is the table's sizeZ: a wall's second axis is z.
    EXPECT_EQ(c.at("size_y").get<int>(), puzzle::kPieceKinds[kind].sizeZ) << f.path();
    ++seen;
  }
  // The loop only checks kinds that have a template. The count also catches a table entry left
  // without one.
  EXPECT_EQ(seen, puzzle::kPieceKindCount);
}

}  // namespace
