#include "editor/FixtureArt.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/Transform.h"

namespace editor {
namespace {

glm::vec3 vec3Of(const nlohmann::json& o, const char* key, glm::vec3 fallback) {
  const auto it = o.find(key);
  if (it == o.end() || !it->is_array() || it->size() != 3) return fallback;
  glm::vec3 v = fallback;
  for (int i = 0; i < 3; ++i)
    if ((*it)[static_cast<std::size_t>(i)].is_number())
      v[i] = (*it)[static_cast<std::size_t>(i)].get<float>();
  return v;
}

// Half the mesh's extent along each axis, before scale (the game's unit meshes).
bool halfExtent(const std::string& mesh, glm::vec3& half, bool& round) {
  round = mesh == "sphere" || mesh == "cylinder" || mesh == "disc" || mesh == "roundedBox";
  if (mesh == "cube" || mesh == "roundedBox" || mesh == "sphere" || mesh == "cylinder")
    half = {0.5f, 0.5f, 0.5f};
  else if (mesh == "quad")
    half = {0.5f, 0.f, 0.5f};
  else if (mesh == "disc")
    half = {0.4f, 0.01f, 0.4f};
  else
    return false;
  return true;
}

struct Placed {
  ArtPart part;
  float front;  // how far the part stands out from the wall
};

}  // namespace

std::vector<ArtPart> fixtureArt(const nlohmann::json& root, int sizeX, int sizeZ) {
  std::vector<Placed> placed;
  const auto kids = root.is_object() ? root.find("children") : root.end();
  if (!root.is_object() || kids == root.end() || !kids->is_array()) return {};
  const float area = static_cast<float>(sizeX) * static_cast<float>(sizeZ);
  for (const auto& child : *kids) {
    if (!child.is_object() || !child.contains("components") || !child["components"].is_array()) continue;
    for (const auto& c : child["components"]) {
      if (!c.is_object() || c.value("type", "") != "MeshRenderer" ||
          !c.value("mesh", nlohmann::json()).is_string())
        continue;
      glm::vec3 half;
      ArtPart part;
      if (!halfExtent(c["mesh"].get<std::string>(), half, part.round)) continue;
      const glm::vec3 at = vec3Of(child, "position", glm::vec3(0.f));
      const glm::vec3 scale = vec3Of(child, "scale", glm::vec3(1.f));
      const glm::quat turn = engine::quatFromEuler(vec3Of(child, "rotation", glm::vec3(0.f)));
      glm::vec3 lo(1e9f), hi(-1e9f);
      for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign{corner & 1 ? 1.f : -1.f, corner & 2 ? 1.f : -1.f, corner & 4 ? 1.f : -1.f};
        const glm::vec3 p = at + turn * (sign * half * scale);
        lo = glm::min(lo, p), hi = glm::max(hi, p);
      }
      part.box = {lo.x, lo.z, hi.x - lo.x, hi.z - lo.z};
      if (!(part.box.w > 1e-4f && part.box.h > 1e-4f)) continue;
      if (part.box.w * part.box.h >= 0.95f * area) continue;  // the backing plate
      const glm::vec4 white(1.f);
      const auto col = c.find("color");
      if (col != c.end() && col->is_array() && col->size() == 4)
        for (int i = 0; i < 4; ++i)
          part.colour[i] = (*col)[static_cast<std::size_t>(i)].is_number()
                               ? (*col)[static_cast<std::size_t>(i)].get<float>()
                               : white[i];
      placed.push_back({part, hi.y});
    }
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.front < b.front; });
  std::vector<ArtPart> out;
  for (const Placed& p : placed) out.push_back(p.part);
  return out;
}

}  // namespace editor
