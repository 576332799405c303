// The editor speaks to a player: what is wrong with a wall, and what to do next, in words.
#include <gtest/gtest.h>

#include <climits>

#include "editor/EditorModel.h"
#include "editor/VerdictText.h"
#include "editor/WallWords.h"

namespace {

using editor::wallProblem;
using puzzle::WallDraft;

constexpr int kDoor = 1, kDoubleDoor = 2, kLamp = 5, kShutters = 7, kSmallWindow = 10;

TEST(WallWords, WhatIsWrongWithAWall) {
  struct Case {
    WallDraft draft;
    const char* words;
  };
  const Case cases[] = {
      {{5, 5, 0, 0, {{kDoor, 4, 4}}}, "The door sticks out past the wall's edge"},
      {{5, 5, 0, 0, {{kShutters, 0, 4}}}, "The shutters stick out past the wall's edge"},
      {{5, 5, 0, 0, {{kDoubleDoor, -1, 2}}}, "The double door sticks out past the wall's edge"},
      {{5, 5, 0, 0, {{kLamp, INT_MAX, INT_MAX}}}, "The lamp sticks out past the wall's edge"},
      {{5, 5, 0, 0, {{kDoubleDoor, INT_MAX - 1, 0}}}, "The double door sticks out past the wall's edge"},
      {{5, 5, 0, 0, {{kSmallWindow, 2, 2}, {kLamp, 2, 2}}}, "The lamp would overlap the small window"},
      {{5, 5, 2, 3, {{kDoor, 2, 2}}}, "The start can't be under the door"},
      {{5, 5, 5, 0, {}}, "The start must be on the wall"},
      {{5, 5, 0, 0, {{99, 1, 1}}}, "That fixture is not one the editor knows"},
      {{5, 5, 0, 0, {{kDoor, 3, 3}, {kLamp, 1, 1}}}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(wallProblem(c.draft), c.words);
}

TEST(WallWords, EveryKindHasAWordAMarkAndItsOwnColour) {
  for (int a = 0; a < puzzle::kPieceKindCount; ++a) {
    const auto& look = editor::fixtureLook(a);
    EXPECT_STRNE(look.word, "fixture");
    EXPECT_NE(std::string(look.word).find_first_of("_0123456789"), 0u);
    EXPECT_STRNE(look.mark, "");
    for (int b = 0; b < a; ++b) EXPECT_NE(look.colour, editor::fixtureLook(b).colour) << look.word;
  }
  EXPECT_EQ(editor::theFixture(kDoubleDoor), "The double door");
}

TEST(WallWords, TheVerdictsFirstWordIsWhatToDoNext) {
  editor::EditorModel m;  // a new, empty wall: its middle is out of reach
  const auto& v = m.verdict();
  ASSERT_EQ(v.unreachable.size(), 9u);
  EXPECT_EQ(editor::verdictText(v, false),
            "ADD fixtures to stop the painter: 9 tiles can't be reached from the start");
  // Walls/5x5/1 of the catalogue; a door in a corner leaves one tile out of reach.
  ASSERT_EQ(m.setStart(1, 0), "");
  for (auto [kind, x, z] :
       {std::tuple{kDoor, 0, 0}, {kSmallWindow, 2, 1}, {kSmallWindow, 4, 1}, {kSmallWindow, 4, 4}})
    ASSERT_EQ(m.place(kind, x, z), "");
  EXPECT_EQ(editor::verdictText(m.verdict(), true).rfind("PLAY it: it can be painted in ", 0), 0u)
      << editor::verdictText(m.verdict(), true);
  // One lamp in the middle of an empty wall: the ring round it still cannot be reached.
  editor::EditorModel lamp;
  ASSERT_EQ(lamp.place(kLamp, 2, 2), "");
  ASSERT_FALSE(lamp.verdict().paintable);
  EXPECT_EQ(editor::verdictText(lamp.verdict(), true),
            "MOVE or ADD fixtures: " + editor::countOf(lamp.verdict().unreachable.size(), "tile", "tiles") +
                " can't be reached from the start");
  EXPECT_EQ(editor::countOf(1, "tile", "tiles"), "1 tile");
  EXPECT_EQ(editor::countOf(0, "tile", "tiles"), "0 tiles");
}

}  // namespace
