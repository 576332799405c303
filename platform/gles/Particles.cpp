#include "platform/gles/Particles.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace render {
namespace {
constexpr float kPi = 3.14159265f;
constexpr float kGravity = 3.f;  // units a second squared
constexpr float kFront = 0.3f;   // units toward the camera

std::uint8_t unitByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
}  // namespace

float Particles::random01() {
  // xorshift: drops look the same from run to run, so screenshots can be compared.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void Particles::update(const std::vector<engine::EmitterItem>& emitters, float dt, glm::vec3 right,
                       glm::vec3 up) {
  dt = std::isfinite(dt) ? std::clamp(dt, 0.f, 1.f) : 0.f;
  std::unordered_map<std::uint64_t, long long> seen;
  for (const engine::EmitterItem& e : emitters) {
    auto it = seen_.find(e.key);
    // An emitter seen for the first time starts from what it has sent so far.
    const long long before = it == seen_.end() ? e.emitted : it->second;
    const long long fresh =
        std::min<long long>(std::max<long long>(e.emitted - before, 0), kMaxPerEmitterFrame);
    for (long long i = 0; i < fresh && live_.size() < kMaxLive; ++i) {
      const float a = 2 * kPi * random01();
      const float speed = 0.6f + 0.9f * random01();
      Drop d;
      // Sent out from the front of the painter, not from behind its body against the wall.
      d.position = e.position - glm::normalize(glm::cross(right, up)) * kFront;
      d.velocity = (right * std::cos(a) + up * std::sin(a)) * speed + up * 0.4f;
      d.color = e.startColor;
      d.age = 0.f;
      d.life = 0.4f + 0.35f * random01();
      d.size = 0.06f + 0.06f * random01();
      live_.push_back(d);
    }
    seen[e.key] = e.emitted;
  }
  seen_ = std::move(seen);

  for (Drop& d : live_) {
    d.age += dt;
    d.velocity.y -= kGravity * dt;
    d.position += d.velocity * dt;
  }
  live_.erase(std::remove_if(live_.begin(), live_.end(), [](const Drop& d) { return d.age >= d.life; }),
              live_.end());

  vertices_.clear();
  const glm::vec3 facing = glm::normalize(glm::cross(right, up));  // the camera's forward
  for (const Drop& d : live_) {
    const float left = 1.f - d.age / d.life;
    const float r = d.size * (0.4f + 0.6f * left);
    BakedVertex v{};
    v.normal[0] = static_cast<std::int8_t>(std::lround(-facing.x * 127));
    v.normal[1] = static_cast<std::int8_t>(std::lround(-facing.y * 127));
    v.normal[2] = static_cast<std::int8_t>(std::lround(-facing.z * 127));
    v.color[0] = unitByte(d.color.x);
    v.color[1] = unitByte(d.color.y);
    v.color[2] = unitByte(d.color.z);
    v.color[3] = unitByte(d.color.w * std::min(1.f, left * 2.f));
    auto at = [&](glm::vec3 p) {
      BakedVertex out = v;
      out.position[0] = p.x;
      out.position[1] = p.y;
      out.position[2] = p.z;
      return out;
    };
    for (int k = 0; k < kSides; ++k) {
      const float a0 = 2 * kPi * static_cast<float>(k) / kSides,
                  a1 = 2 * kPi * static_cast<float>(k + 1) / kSides;
      const glm::vec3 p0 = d.position + (right * std::cos(a0) + up * std::sin(a0)) * r;
      const glm::vec3 p1 = d.position + (right * std::cos(a1) + up * std::sin(a1)) * r;
      // Wound so the edge cross product points back at the camera, as the renderer's culling wants.
      vertices_.push_back(at(d.position));
      vertices_.push_back(at(p1));
      vertices_.push_back(at(p0));
    }
  }
}

}  // namespace render
