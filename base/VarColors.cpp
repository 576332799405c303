// The colour and character tables of the level's look.
#include "base/Var.h"
#include "kit/KyMoCA.h"

std::array<Var::WALL_PAINT, 6> Var::levelColorSequence() { return {PURPLE, RED, PINK, GREEN, BLUE, YELLOW}; }

Var::WALL_PAINT Var::getEnviromentColor() {
  const int level = getShownLevel();
  const auto sequence = levelColorSequence();
  // Levels cycle through the six colours by remainder: level 1 is RED, 5 is YELLOW, 6 wraps to
  // index 0, PURPLE, and 7 is RED again.
  int index = level < 6 ? level : level % 6;
  // A level number below 0 cannot come from play; keep it on the table rather than off its end.
  if (index < 0) index = ((index % 6) + 6) % 6;
  return sequence[static_cast<std::size_t>(index)];
}

glm::vec4 Var::getWallColor(WALL_PAINT type) {
  glm::vec4 c;
  switch (type) {
    case PINK:
      c = {248, 97, 169, 255};
      break;
    case BLUE:
      c = {72, 177, 241, 255};
      break;
    case RED:
      c = {255, 102, 96, 255};
      break;
    case PURPLE:
      c = {135, 111, 219, 255};
      break;
    case GREEN:
      c = {76, 188, 90, 255};
      break;
    case YELLOW:
      c = {248, 194, 72, 255};
      break;
    default:
      // The enum is backed by int, so a stored number can match no case; it still gets an opaque
      // colour.
      c = {255, 80, 80, 255};
      break;
  }
  // The table holds 0..255 channels; dividing all four gives 0..1, with alpha 1.
  return c / 255.f;
}

glm::vec4 Var::getPainterColor(WALL_PAINT type) { return getWallColor(type); }

Var::CHARACTER_TYPE Var::getCurrentCharacterType() {
  // These numbers are not CHARACTER_TYPE values, so a cast would be wrong: 3 means BUCKED here,
  // while BALL is 3 in the enum.
  switch (KyMoCA::GetRollerType()) {
    case 2:
      return ROLLER;
    case 3:
      return BUCKED;
    case 4:
      return BALL;
    default:
      return SPONGE;
  }
}

// Offsets step by kAtlasCellScale: four paints fill the row at 0.75, the other two start the row
// at 0.5.
glm::vec2 Var::getAtlasOffset(WALL_PAINT type) {
  switch (type) {
    case PINK:
      return {0.f, 0.75f};
    case BLUE:
      return {0.25f, 0.75f};
    case RED:
      return {0.5f, 0.75f};
    case PURPLE:
      return {0.75f, 0.75f};
    case GREEN:
      return {0.f, 0.5f};
    case YELLOW:
      return {0.25f, 0.5f};
  }
  return {0.f, 0.f};
}

const char* Var::getCharacterPath(CHARACTER_TYPE type) {
  switch (type) {
    case BUCKED:
      return "Characters/Character_Bucked";
    case SPONGE:
      return "Characters/Character_Sponge";
    case ROLLER:
      return "Characters/Character_Roller";
    case BALL:
      return "Characters/Character_Ball";
  }
  // Only a value outside the enum gets here; callers must check for null before making a string of
  // it.
  return nullptr;
}
