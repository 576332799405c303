#pragma once
// The built-in shapes, made in code and centred on the origin. Triangles wind so that the
// cross product of their edges points out of the shape: the renderer culls with that in mind.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace render {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
};

// "quad", "cube", "roundedBox", "cylinder", "disc", "sphere"; null for any other name.
const Mesh* builtinMesh(const std::string& name);
// Every name builtinMesh knows, for tests and tools.
const std::vector<std::string>& builtinMeshNames();

// A sphere whose longest axis in the world is shorter than this (a flower, a door knob, an eye;
// a tile is one unit) is drawn as smallSphere: the full sphere's facets would be a pixel or two
// wide on any screen the game fills, and such spheres held two thirds of a house's vertices.
inline constexpr float kSmallSphere = 0.25f;
// The sphere with a quarter of the full one's vertices (12 segments round, 6 rings).
const Mesh& smallSphere();

}  // namespace render
