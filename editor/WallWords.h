#pragma once
// The editor's words and look for what a player builds: each fixture's name as a word, its
// colour and its mark on the grid, and what is wrong with a wall in a player's words.
#include <glm/vec4.hpp>
#include <string>

#include "puzzle/WallDraft.h"

namespace editor {

struct FixtureLook {
  const char* word;  // "door", "small window"
  bool plural;       // "shutters" stick out, a door sticks out
  const char* mark;  // drawn on the fixture, read without its colour
  glm::vec4 colour;
};

// The look of a fixture kind of puzzle::kPieceKinds; an unknown kind reads "fixture".
const FixtureLook& fixtureLook(int kind);
// "The door", capitalised for the start of a sentence.
std::string theFixture(int kind);

// "1 tile", "9 tiles".
std::string countOf(std::size_t n, const char* one, const char* many);

// Why the draft is not a wall the player can keep, in a player's words ("The door sticks out
// past the wall's edge"); empty when it is one. Safe for any corner an int holds.
std::string wallProblem(const puzzle::WallDraft& draft);

}  // namespace editor
