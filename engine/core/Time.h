#pragma once
// Frame clock: what a frame's code reads as "now". The platform feeds the step; tests use a fixed one.

namespace engine {

struct Time {
  static constexpr float kMaxDeltaTime = 1.f / 3.f;

  float deltaTime = 0.f;     // this frame's step, clamped to kMaxDeltaTime
  double time = 0.0;         // game time since start, sum of the steps
  long long frameCount = 0;  // frames begun since start
  int targetFrameRate = -1;  // what the game asked for; the platform honours it if it can
};

}  // namespace engine
