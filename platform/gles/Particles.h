#pragma once
// Paint drops from the render list's emitters: each particle an emitter sends out is a small
// round drop that flies off, falls a little and shrinks away. They live in world space, so a
// moving painter leaves a short trail. Baked each frame into triangles for the scene shader.
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderList.h"
#include "platform/gles/SceneBatcher.h"

namespace render {

class Particles {
 public:
  static constexpr int kMaxPerEmitterFrame = 32;  // a long stall does not come back as a burst
  static constexpr std::size_t kMaxLive = 2000;
  static constexpr int kSides = 6;  // each drop a hexagon

  // Spawns what each emitter sent out since the last update, ages everything by dt, and bakes
  // the drops facing a camera with these axes.
  void update(const std::vector<engine::EmitterItem>& emitters, float dt, glm::vec3 right, glm::vec3 up);
  const std::vector<BakedVertex>& vertices() const { return vertices_; }
  std::size_t live() const { return live_.size(); }

 private:
  struct Drop {
    glm::vec3 position, velocity;
    glm::vec4 color;
    float age, life, size;
  };
  float random01();

  std::unordered_map<std::uint64_t, long long> seen_;  // emitter key: particles already spawned
  std::vector<Drop> live_;
  std::vector<BakedVertex> vertices_;
  std::uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace render
