#pragma once
// A prepared board as the wall model sees it: its used tiles blocked, its painter's cell the
// start. The automation's solve, the catalogue checker and the level's wall check read boards
// through this one function.
#include <optional>

#include "board/KyBoderManager.h"
#include "puzzle/Layout.h"

// Empty when the board has no painter (its layout names no start) or no cells.
std::optional<puzzle::Layout> boardLayout(const KyBoderManager& board);
