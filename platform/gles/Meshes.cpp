#include "platform/gles/Meshes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>

namespace render {
namespace {
constexpr float kPi = 3.14159265358979f;

void addVertex(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) { m.vertices.push_back({p, n, uv}); }

void addTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A grid over one face: points c + u*s + v*t for s, t in coords. cross(u, v) must be the
// face's outward normal; place() may move each point and give its normal.
template <class Place>
void addFace(Mesh& m, glm::vec3 c, glm::vec3 u, glm::vec3 v, const std::vector<float>& coords, Place place) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  const auto n = static_cast<std::uint32_t>(coords.size());
  for (std::uint32_t j = 0; j < n; ++j)
    for (std::uint32_t i = 0; i < n; ++i) {
      const glm::vec3 p = c + u * coords[i] + v * coords[j];
      glm::vec3 pos, normal;
      place(p, pos, normal);
      addVertex(m, pos, normal, {coords[i] + 0.5f, coords[j] + 0.5f});
    }
  for (std::uint32_t j = 0; j + 1 < n; ++j)
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
      const std::uint32_t a = base + j * n + i, b = a + 1, d = a + n, e = d + 1;
      // a->b runs along u and a->d along v, so (a, b, d) turns out of the face.
      addTriangle(m, a, b, d);
      addTriangle(m, b, e, d);
    }
}

struct FaceAxes {
  glm::vec3 n, u, v;
};
// cross(u, v) == n for each.
const FaceAxes kCubeFaces[6] = {
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

Mesh makeQuad() {
  Mesh m;
  // Texture u follows x and v follows z, so a wall stood up by -90 about x reads upright.
  addVertex(m, {-0.5f, 0, -0.5f}, {0, 1, 0}, {0, 0});
  addVertex(m, {0.5f, 0, -0.5f}, {0, 1, 0}, {1, 0});
  addVertex(m, {-0.5f, 0, 0.5f}, {0, 1, 0}, {0, 1});
  addVertex(m, {0.5f, 0, 0.5f}, {0, 1, 0}, {1, 1});
  addTriangle(m, 0, 2, 1);
  addTriangle(m, 1, 2, 3);
  return m;
}

Mesh makeCube() {
  Mesh m;
  for (const auto& f : kCubeFaces)
    addFace(m, f.n * 0.5f, f.u, f.v, {-0.5f, 0.5f}, [&](glm::vec3 p, glm::vec3& pos, glm::vec3& normal) {
      pos = p;
      normal = f.n;
    });
  return m;
}

Mesh makeRoundedBox() {
  constexpr float h = 0.5f, r = 0.1f;
  constexpr int steps = 3;  // rows across each rounded edge of a face
  // Rows bunched into the rounded band so the edge turns in even angles.
  std::vector<float> coords;
  for (int k = steps; k >= 1; --k)
    coords.push_back(-h + r - r * std::tan(static_cast<float>(k) / steps * kPi / 4));
  coords.push_back(-h + r);
  coords.push_back(h - r);
  for (int k = 1; k <= steps; ++k)
    coords.push_back(h - r + r * std::tan(static_cast<float>(k) / steps * kPi / 4));
  Mesh m;
  for (const auto& f : kCubeFaces)
    addFace(m, f.n * h, f.u, f.v, coords, [&](glm::vec3 p, glm::vec3& pos, glm::vec3& normal) {
      const glm::vec3 inner = glm::clamp(p, glm::vec3(-h + r), glm::vec3(h - r));
      normal = glm::normalize(p - inner);
      pos = inner + normal * r;
    });
  return m;
}

Mesh makeCylinder(float radius, float halfHeight, int segments) {
  Mesh m;
  auto ring = [&](int i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    return glm::vec2(std::cos(a), std::sin(a));
  };
  // Side: one ring at the bottom, one at the top.
  for (int i = 0; i <= segments; ++i) {
    const glm::vec2 d = ring(i);
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    addVertex(m, {d.x * radius, -halfHeight, d.y * radius}, {d.x, 0, d.y}, {u, 0});
    addVertex(m, {d.x * radius, halfHeight, d.y * radius}, {d.x, 0, d.y}, {u, 1});
  }
  for (int i = 0; i < segments; ++i) {
    const auto b0 = static_cast<std::uint32_t>(2 * i), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    addTriangle(m, b0, t0, b1);
    addTriangle(m, t0, t1, b1);
  }
  for (float side : {1.f, -1.f}) {
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    addVertex(m, {0, side * halfHeight, 0}, {0, side, 0}, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
      const glm::vec2 d = ring(i);
      addVertex(m, {d.x * radius, side * halfHeight, d.y * radius}, {0, side, 0},
                {0.5f + d.x / 2, 0.5f + d.y / 2});
    }
    for (int i = 0; i < segments; ++i) {
      const auto a = centre + 1 + static_cast<std::uint32_t>(i);
      if (side > 0)
        addTriangle(m, centre, a + 1, a);
      else
        addTriangle(m, centre, a, a + 1);
    }
  }
  return m;
}

Mesh makeSphere(int rings, int segments) {
  Mesh m;
  for (int i = 0; i <= rings; ++i) {
    const float phi = kPi * static_cast<float>(i) / static_cast<float>(rings);
    for (int j = 0; j <= segments; ++j) {
      const float theta = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
      const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      addVertex(m, n * 0.5f, n,
                {static_cast<float>(j) / static_cast<float>(segments),
                 1.f - static_cast<float>(i) / static_cast<float>(rings)});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      const std::uint32_t a = static_cast<std::uint32_t>(i) * row + static_cast<std::uint32_t>(j);
      const std::uint32_t c = a + 1, b = a + row, d = b + 1;
      // The rows at the poles close to a point: leave out the triangle that has no area.
      if (i != 0) addTriangle(m, a, c, b);
      if (i != rings - 1) addTriangle(m, c, d, b);
    }
  return m;
}

const std::map<std::string, Mesh>& meshes() {
  static const std::map<std::string, Mesh> all = {
      {"quad", makeQuad()},
      {"cube", makeCube()},
      {"roundedBox", makeRoundedBox()},
      {"cylinder", makeCylinder(0.5f, 0.5f, 24)},
      {"disc", makeCylinder(0.4f, 0.01f, 32)},
      {"sphere", makeSphere(12, 24)},
  };
  return all;
}
}  // namespace

const Mesh* builtinMesh(const std::string& name) {
  const auto& all = meshes();
  auto it = all.find(name);
  return it == all.end() ? nullptr : &it->second;
}

const Mesh& smallSphere() {
  static const Mesh m = makeSphere(6, 12);
  return m;
}

const std::vector<std::string>& builtinMeshNames() {
  static const std::vector<std::string> names = {"quad", "cube", "roundedBox", "cylinder", "disc", "sphere"};
  return names;
}

}  // namespace render
