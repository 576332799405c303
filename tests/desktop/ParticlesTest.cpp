/*
 * Feeds emitters to Particles::update frame by frame and checks how drops are born, capped,
 * coloured, aged and removed. Each call takes the emitters now present, the time passed and the
 * camera's right and up axes. Births come from the growth of an emitter's running count since the
 * call before, so an emitter needs one update as a baseline before it shows a drop. The results
 * are read back from live() and the triangles in vertices().
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/gles/Particles.h"

namespace {
using engine::EmitterItem;
using render::Particles;

// emitted is a running total, not a count for this frame: 500 followed by 503 under the same key
// means three new drops.
EmitterItem emitter(std::uint64_t key, long long emitted, glm::vec3 at = glm::vec3(0.f)) {
  EmitterItem e;
  e.key = key;
  e.position = at;
  e.startColor = {1.f, 0.4f, 0.376f, 1.f};
  e.emitting = true;
  e.emitted = emitted;
  return e;
}

const glm::vec3 kRight(1, 0, 0), kUp(0, 1, 0);  // a camera looking along +z

TEST(Particles, EachParticleSentOutBecomesADropThatAgesAway) {
  Particles p;
  // What an emitter sent before it was first seen is not shown as a burst.
  p.update({emitter(1, 500)}, 1.f / 60, kRight, kUp);
  EXPECT_EQ(p.live(), 0u);
  p.update({emitter(1, 503)}, 1.f / 60, kRight, kUp);
  EXPECT_EQ(p.live(), 3u);
  EXPECT_EQ(p.vertices().size(), 3u * Particles::kSides * 3);
  p.update({emitter(1, 503), emitter(2, 0)}, 1.f / 60, kRight, kUp);
  EXPECT_EQ(p.live(), 3u);
  p.update({emitter(1, 10000)}, 1.f / 60, kRight, kUp);
  EXPECT_EQ(p.live(), 3u + Particles::kMaxPerEmitterFrame) << "a stall does not come back as a burst";
  for (int i = 0; i < 60; ++i) p.update({emitter(1, 10000)}, 1.f / 60, kRight, kUp);
  EXPECT_EQ(p.live(), 0u) << "a second later every drop is gone";
  EXPECT_TRUE(p.vertices().empty());
}

TEST(Particles, DropsFaceTheCameraInThePaintColourAndFade) {
  Particles p;
  // This call only records the count 0. The next raises it to 1, and with no time passed the drop
  // is still at full size and alpha.
  p.update({emitter(1, 0, {2, 3, 4})}, 0.f, kRight, kUp);
  p.update({emitter(1, 1, {2, 3, 4})}, 0.f, kRight, kUp);
  ASSERT_EQ(p.live(), 1u);
  const auto& v = p.vertices();
  ASSERT_EQ(v.size(), static_cast<std::size_t>(Particles::kSides * 3));
  for (std::size_t i = 0; i < v.size(); i += 3) {
    auto pos = [&](std::size_t k) {
      return glm::vec3(v[i + k].position[0], v[i + k].position[1], v[i + k].position[2]);
    };
    // Out of the painter toward the camera, and wound to face it.
    EXPECT_LT(pos(0).z, 4.f);
    // The camera looks along +z, so a triangle facing it has its normal along -z, stored as -127
    // in a signed byte.
    EXPECT_LT(glm::cross(pos(1) - pos(0), pos(2) - pos(0)).z, 0.f);
    EXPECT_EQ(v[i].normal[2], -127);
    EXPECT_EQ(v[i].color[0], 255);
    EXPECT_EQ(v[i].color[1], 102);
  }
  auto radius = [&p] {
    const auto& c = p.vertices()[0];
    const auto& rim = p.vertices()[1];
    return glm::length(glm::vec3(rim.position[0] - c.position[0], rim.position[1] - c.position[1], 0.f));
  };
  const float before = radius();
  EXPECT_EQ(v[0].color[3], 255);
  // Past half its life (every drop lives 0.4 s at least): smaller and fading.
  p.update({emitter(1, 1, {2, 3, 4})}, 0.38f, kRight, kUp);
  ASSERT_EQ(p.live(), 1u);
  EXPECT_LT(p.vertices()[0].color[3], 255);
  EXPECT_LT(radius(), before);
}

}  // namespace
