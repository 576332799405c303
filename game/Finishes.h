#pragma once
// What marks a finish: a finished wall flashes and bursts with its paint, a finished level
// throws confetti of every paint over the house. Pure show: no flag, timer or sequence of the
// completion flow waits on them.
#include <glm/vec4.hpp>

#include "board/Ky_Wall_Manager.h"
#include "engine/scene/GameObject.h"

namespace finishes {

inline constexpr float kFlashSeconds = 0.45f;
inline const glm::vec4 kFlashColor{1.f, 0.98f, 0.9f, 1.f};  // the seams' glow
inline constexpr int kBurstDrops = 24;                      // per burst point
inline constexpr int kBurstPoints = 8;
inline constexpr float kBurstDelay = 0.03f;
inline constexpr float kBurstLighten = 0.4f;  // the drops, a lighter paint, read against the wall
inline constexpr float kConfettiSeconds = 2.6f;
inline constexpr float kConfettiRate = 40.f;  // drops a second per colour
inline constexpr const char* kBurstName = "WallBurst";
inline constexpr const char* kConfettiName = "Confetti";

glm::vec4 burstColour(const glm::vec4& paint);
void celebrateWall(Ky_Wall_Manager& wall);
// Over the house whose root is given; the box spans -0.5 .. 0.5 under it.
void celebrateLevel(engine::GameObject& houseRoot);

}  // namespace finishes
