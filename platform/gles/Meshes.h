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

}  // namespace render
