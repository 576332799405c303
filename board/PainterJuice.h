#pragma once
// Stretch along a slide and squash on landing. Only the skin's inner pivot (its rotator) is
// deformed: the painter object's own move, turn and bounce stay exactly as the slide sets them.
#include <glm/vec3.hpp>

#include "board/KyBoderManager.h"
#include "board/KyManagerpoint.h"

namespace painterjuice {

inline constexpr int kStretchId = 2221120;
inline constexpr float kStretch = 1.22f;  // along the slide
inline constexpr float kThin = 0.86f;     // across it
inline constexpr float kSquashSeconds = 0.3f;

// The pivot that deforms: the skin's rotator; null for a skin without one.
engine::GameObject* pivotOf(KyManagerpoint& painter);
// The scale of the stretched pivot for a slide that way (skin axes: x across the wall, y up it).
glm::vec3 stretchedScale(const KyManagerpoint& painter, KyBoderManager::MOVE_SIDE side);
glm::vec3 squashedScale(const KyManagerpoint& painter, KyBoderManager::MOVE_SIDE side);

// Leans into the slide within its first part, and holds until the landing.
void stretch(KyManagerpoint& painter, KyBoderManager::MOVE_SIDE side, float slideSeconds);
// Flattens against the landing and springs back to rest.
void squash(KyManagerpoint& painter, KyBoderManager::MOVE_SIDE side);

inline constexpr float kTrailRate = 140.f;  // drops a second while sliding
// Thickens the painter's paint drops into a short trail for the slide, or back to their rest.
void trail(KyManagerpoint& painter, bool sliding);

inline constexpr float kWipeSeconds = 0.09f;
inline constexpr float kWipeFrom = 0.15f;  // of the tile's width, at the edge the paint comes from
// A freshly painted tile fills from the edge the painter came in by: it grows along the slide
// from that edge to its full size, ending exactly where and as large as it was.
void wipe(Ky_Tile_Manager& tile, KyBoderManager::MOVE_SIDE side);

}  // namespace painterjuice
