/*
 * Looks up the built-in shapes by name and checks their geometry against a table of expected
 * extents: size, winding, normals and, for the quad, texture coordinates. The extent table drives
 * the first two tests, so a shape added there gets both.
 */
#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/gles/Meshes.h"

namespace {
using render::builtinMesh;

struct Extent {
  const char* name;
  glm::vec3 lo, hi;
};

// Every shape as content/README.md documents it.
const Extent kExtents[] = {
    {"quad", {-0.5f, 0.f, -0.5f}, {0.5f, 0.f, 0.5f}},
    {"cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"roundedBox", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"cylinder", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"disc", {-0.4f, -0.01f, -0.4f}, {0.4f, 0.01f, 0.4f}},
    {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
};

TEST(Meshes, ShapesFillTheirDocumentedExtent) {
  for (const Extent& e : kExtents) {
    const render::Mesh* m = builtinMesh(e.name);
    ASSERT_NE(m, nullptr) << e.name;
    // Starts inside out, so the first vertex sets both corners.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : m->vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    for (int a = 0; a < 3; ++a) {
      // Checked from both sides, so a shape that is too small fails as well as one that is too
      // large.
      EXPECT_NEAR(lo[a], e.lo[a], 2e-3f) << e.name << " axis " << a;
      EXPECT_NEAR(hi[a], e.hi[a], 2e-3f) << e.name << " axis " << a;
    }
  }
}

// The renderer culls assuming each triangle's edge cross product points out of the shape,
// the same way as its vertex normals; a triangle wound the other way would vanish.
TEST(Meshes, TrianglesWindOutwardAndNormalsAreUnit) {
  for (const Extent& e : kExtents) {
    const render::Mesh& m = *builtinMesh(e.name);
    ASSERT_EQ(m.indices.size() % 3, 0u) << e.name;
    ASSERT_FALSE(m.indices.empty()) << e.name;
    for (const auto& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f) << e.name;
    int wrong = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      // Must come before the vertex reads below, which trust these indices.
      for (int k = 0; k < 3; ++k) ASSERT_LT(m.indices[i + k], m.vertices.size()) << e.name;
      const auto& a = m.vertices[m.indices[i]];
      const auto& b = m.vertices[m.indices[i + 1]];
      const auto& c = m.vertices[m.indices[i + 2]];
      // For corners (-0.5, 0, -0.5), (-0.5, 0, 0.5), (0.5, 0, 0.5) the edges are (0, 0, 1) and (1,
      // 0, 1), and the product is (0, 1, 0), pointing up.
      const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      ASSERT_GT(glm::length(face), 1e-9f) << e.name << ": a triangle without area at " << i;
      // The corners of a curved surface have different normals, so their sum stands for the
      // triangle. Only the sign of the dot product counts, so it is not normalised.
      const glm::vec3 n = a.normal + b.normal + c.normal;
      if (glm::dot(face, n) <= 0.f) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << e.name;
  }
}

TEST(Meshes, QuadFacesUpWithTextureAlongXAndZ) {
  const render::Mesh& q = *builtinMesh("quad");
  ASSERT_EQ(q.vertices.size(), 4u);
  for (const auto& v : q.vertices) {
    EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    // The corner at x = -0.5 gets 0 and the one at x = 0.5 gets 1.
    EXPECT_FLOAT_EQ(v.uv.x, v.position.x + 0.5f);
    EXPECT_FLOAT_EQ(v.uv.y, v.position.z + 0.5f);
  }
}

TEST(Meshes, UnknownNamesHaveNoMesh) {
  EXPECT_EQ(builtinMesh("teapot"), nullptr);
  EXPECT_EQ(builtinMesh(""), nullptr);
  // Each listed name must lead to a mesh, so the list and the lookup cannot drift apart.
  for (const auto& name : render::builtinMeshNames()) EXPECT_NE(builtinMesh(name), nullptr) << name;
}

}  // namespace
