#pragma once
// The house's corner posts: one up each vertical edge of the box, standing proud of both walls
// by more than any fixture reaches out of its wall, so that from no side is a fixture seen
// sticking out past a corner of the house.
#include "engine/scene/GameObject.h"

namespace level {

// How far a post stands out of each of its two walls; the deepest fixture stays within it.
inline constexpr float kCornerPostDepth = 0.42f;

// Sizes and places the posts under the root's "Corners" child for a box of the root's scale (C1
// wide, R high, C2 deep), from the foot of the base under the box (`below` under its bottom) to
// the box's top. Nothing when there are none.
void placeCornerPosts(engine::GameObject& root, float below);

}  // namespace level
