#include "editor/FixtureArt.h"

#include <algorithm>

namespace editor {
namespace {

// Half the mesh's extent along each axis, before scale (the game's unit meshes); false for a
// mesh the grid does not know.
bool halfExtent(const std::string& mesh, glm::vec3& half, bool& round) {
  round = mesh == "sphere" || mesh == "cylinder" || mesh == "disc" || mesh == "roundedBox";
  if (mesh == "quad")
    half = {0.5f, 0.f, 0.5f};
  else if (mesh == "disc")
    half = {0.4f, 0.01f, 0.4f};
  else if (round || mesh == "cube")
    half = glm::vec3(0.5f);
  else
    return false;
  return true;
}

}  // namespace

std::vector<ArtPart> fixtureArt(const std::vector<ModelPart>& parts, int sizeX, int sizeZ) {
  std::vector<std::pair<float, ArtPart>> placed;  // how far each stands out from the wall
  const float area = static_cast<float>(sizeX) * static_cast<float>(sizeZ);
  for (const ModelPart& m : parts) {
    glm::vec3 half;
    ArtPart part;
    if (!halfExtent(m.mesh, half, part.round)) continue;
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 sign{corner & 1 ? 1.f : -1.f, corner & 2 ? 1.f : -1.f, corner & 4 ? 1.f : -1.f};
      const glm::vec3 p = m.position + m.rotation * (sign * half * m.scale);
      lo = glm::min(lo, p), hi = glm::max(hi, p);
    }
    part.box = {lo.x, lo.z, hi.x - lo.x, hi.z - lo.z};
    part.colour = m.colour;
    if (!(part.box.w > 1e-4f && part.box.h > 1e-4f)) continue;
    if (part.box.w * part.box.h >= 0.95f * area) continue;  // the backing plate
    placed.push_back({hi.y, part});
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ArtPart> out;
  for (const auto& p : placed) out.push_back(p.second);
  return out;
}

}  // namespace editor
