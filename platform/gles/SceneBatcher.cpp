/*
 * Bakes the render items into shared world-space vertex and index arrays, grouped into chunks by
 * layer and texture, so that many shapes can be drawn together. Each update compares the items
 * with the slots kept from the previous one and rewrites in place those that changed but still fit
 * their chunk. The others are removed and appended again, which leaves dead vertices behind until
 * the chunk is compacted at the end of the same update. Dirty ranges gather what changed in each
 * chunk, and markUploaded clears them once the data has been sent.
 */
#include "platform/gles/SceneBatcher.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Log.h"

namespace render {

// What was last baked for one item key. The two offsets mean something only while chunk is set.
struct SceneBatcher::Slot {
  std::uint64_t key = 0;
  std::uint32_t version = 0;
  std::uint64_t seenPass = 0;
  // Set when compact copies the slot, so that a key listed twice in a chunk is copied once.
  std::uint64_t compactPass = 0;
  std::string meshName;
  const Mesh* mesh = nullptr;
  glm::mat4 world{1.f};
  engine::Material material;
  Chunk* chunk = nullptr;  // null while hidden
  std::uint32_t firstVertex = 0, firstIndex = 0;
  bool flipped = false;  // a mirroring matrix: triangles are written the other way round
};

namespace {
constexpr std::size_t kMaxRanges = 32;
// Counted in vertices or indices, not bytes.
constexpr std::uint32_t kMergeGap = 64;

// The negated comparison makes a NaN alpha count as hidden too.
bool isHidden(const engine::Material& m) { return !(m.color.w > 0.001f); }

std::uint8_t unitByte(float v) {
  if (!(v > 0.f)) return 0;
  if (v >= 1.f) return 255;
  return static_cast<std::uint8_t>(std::lround(v * 255.f));
}
// The scale is the same on both sides, so -1 gives -127 and -128 is never produced.
std::int8_t signedByte(float v) {
  return static_cast<std::int8_t>(std::lround(std::clamp(v, -1.f, 1.f) * 127.f));
}
// The longest of a matrix's axes: the world size of a shape in the unit cube.
float worldSize(const glm::mat4& world) {
  return std::max(
      {glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])), glm::length(glm::vec3(world[2]))});
}
}  // namespace

// Alpha is tested first, so a huge translucent shape is Translucent and not Backdrop.
Layer layerOf(const glm::mat4& world, const engine::Material& material) {
  if (material.color.w < 0.999f) return Layer::Translucent;
  return worldSize(world) > SceneBatcher::kBackdropSize ? Layer::Backdrop : Layer::Opaque;
}

// Ranges are half open. With [0, 100) listed, adding [150, 200) leaves the single range [0, 200),
// since the gap of 50 is within kMergeGap. One pass is enough: listed ranges lie more than the gap
// apart, so growing r over one of them cannot bring it within reach of one already passed over.
void addRange(std::vector<Range>& ranges, std::uint32_t begin, std::uint32_t end) {
  if (begin >= end) return;
  Range r{begin, end};
  // Swallow every range this one touches (with a small gap: one upload beats two tiny ones).
  auto it = ranges.begin();
  while (it != ranges.end()) {
    if (it->begin <= r.end + kMergeGap && r.begin <= it->end + kMergeGap) {
      r.begin = std::min(r.begin, it->begin);
      r.end = std::max(r.end, it->end);
      it = ranges.erase(it);
    } else {
      ++it;
    }
  }
  ranges.push_back(r);
  // Too many scattered ranges collapse into one that spans them all: more data to send, but a
  // bounded number of pieces.
  if (ranges.size() > kMaxRanges) {
    Range all = ranges.front();
    for (const Range& x : ranges) all = {std::min(all.begin, x.begin), std::max(all.end, x.end)};
    ranges.assign(1, all);
  }
}

SceneBatcher::SceneBatcher() = default;
SceneBatcher::~SceneBatcher() = default;

const Mesh& SceneBatcher::meshFor(const std::string& name) {
  if (const Mesh* m = builtinMesh(name)) return *m;
  // Remembering the name keeps the warning to one per mesh name instead of one per lookup.
  if (std::find(unknownMeshes_.begin(), unknownMeshes_.end(), name) == unknownMeshes_.end()) {
    unknownMeshes_.push_back(name);
    engine::Log::warning("renderer: no mesh '" + name + "'; drawing a cube");
  }
  return *builtinMesh("cube");
}

// Picks the sphere's detail by size, with a dead band around kSmallSphere. A sphere 1.1 times that
// size keeps whichever mesh it has now; it changes to the small one below 0.8 times and back above
// 1.25 times. Without the band, a sphere pulsing around the limit would keep moving in and out of
// chunks. A null now means no earlier choice, and the plain limit decides.
const Mesh& SceneBatcher::meshFor(const engine::RenderItem& item, const Mesh* now) {
  const Mesh& named = meshFor(item.mesh);
  if (item.mesh != "sphere") return named;
  const Mesh& small = smallSphere();
  const float size = worldSize(item.world);
  if (now == &small) return size > 1.25f * kSmallSphere ? named : small;
  if (now == &named) return size < kSmallSphere / 1.25f ? small : named;
  return size < kSmallSphere ? small : named;
}

Chunk& SceneBatcher::chunkFor(Layer layer, const std::string& texture, std::size_t vertices) {
  for (auto it = chunks_.rbegin(); it != chunks_.rend(); ++it) {
    Chunk& c = **it;
    if (c.layer != layer) continue;
    if (!texture.empty() && !c.texture.empty() && c.texture != texture) continue;
    // Only existing chunks are held to the limit: a mesh larger than kChunkVertices still gets a
    // new chunk to itself.
    if (c.vertices.size() + vertices > kChunkVertices) continue;
    // An untextured chunk takes the texture of the first textured shape to join it; untextured
    // shapes fit in with any texture.
    if (!texture.empty() && c.texture.empty()) c.texture = texture;
    return c;
  }
  auto made = std::make_unique<Chunk>();
  made->id = nextChunkId_++;
  made->layer = layer;
  made->translucent = layer == Layer::Translucent;
  made->texture = texture;
  // Chunks stay in drawing order: a new one goes after the last of its layer.
  auto pos =
      std::find_if(chunks_.begin(), chunks_.end(), [layer](const auto& c) { return c->layer > layer; });
  // Inserting moves the owning pointers and not the chunks, so the chunk pointers held by slots
  // stay valid.
  return **chunks_.insert(pos, std::move(made));
}

// Indices count from the start of the chunk. With firstVertex 100, triangle 0, 1, 2 becomes 100,
// 101, 102, or 100, 102, 101 when flipped, which keeps its front side outward under a mirroring
// matrix.
void SceneBatcher::writeIndices(Slot& s) {
  Chunk& c = *s.chunk;
  const Mesh& m = *s.mesh;
  std::uint32_t* out = c.indices.data() + s.firstIndex;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    out[i] = s.firstVertex + m.indices[i];
    out[i + 1] = s.firstVertex + m.indices[s.flipped ? i + 2 : i + 1];
    out[i + 2] = s.firstVertex + m.indices[s.flipped ? i + 1 : i + 2];
  }
  addRange(c.dirtyIndices, s.firstIndex, s.firstIndex + static_cast<std::uint32_t>(m.indices.size()));
}

// Overwrites the slot's vertices, for which add has already made room. The chunk's bounds only
// grow here; compact works them out afresh.
void SceneBatcher::bake(Slot& s) {
  Chunk& c = *s.chunk;
  const Mesh& m = *s.mesh;
  const glm::mat3 linear(s.world);
  // Normals go through the cofactor matrix: the inverse transpose up to a scale, and still
  // defined when an object is scaled flat (popping in from nothing).
  glm::mat3 cof(glm::cross(linear[1], linear[2]), glm::cross(linear[2], linear[0]),
                glm::cross(linear[0], linear[1]));
  // The cofactor matrix carries the determinant's sign, so under mirroring the normals would point
  // inward without this.
  if (glm::determinant(linear) < 0.f) cof = -cof;
  const engine::Material& mat = s.material;
  const bool textured = !mat.texture.empty();
  // One byte says both: a textured shape samples its texture, an untextured one may be glossy.
  const float gloss = mat.gloss > 0.f ? std::min(mat.gloss, 1.f) : 0.f;  // NaN and below 0: none
  // Textured gives 127, untextured gives 0 down to -127: a gloss of 0.5 is stored as -64.
  const std::int8_t flags = textured ? std::int8_t{127} : static_cast<std::int8_t>(-signedByte(gloss));
  const std::uint8_t rgba[4] = {unitByte(mat.color.x), unitByte(mat.color.y), unitByte(mat.color.z),
                                unitByte(mat.color.w)};
  BakedVertex* out = c.vertices.data() + s.firstVertex;
  for (const MeshVertex& v : m.vertices) {
    const glm::vec4 p = s.world * glm::vec4(v.position, 1.f);
    c.lo = glm::min(c.lo, glm::vec3(p));
    c.hi = glm::max(c.hi, glm::vec3(p));
    glm::vec3 n = cof * v.normal;
    const float len = glm::length(n);
    n = len > 1e-20f ? n / len : glm::vec3(0.f, 1.f, 0.f);
    BakedVertex& o = *out++;
    o.position[0] = p.x;
    o.position[1] = p.y;
    o.position[2] = p.z;
    o.normal[0] = signedByte(n.x);
    o.normal[1] = signedByte(n.y);
    o.normal[2] = signedByte(n.z);
    o.normal[3] = flags;
    std::copy(rgba, rgba + 4, o.color);
    o.uv[0] = mat.textureOffset.x + v.uv.x * mat.textureScale.x;
    o.uv[1] = mat.textureOffset.y + v.uv.y * mat.textureScale.y;
  }
  addRange(c.dirtyVertices, s.firstVertex, s.firstVertex + static_cast<std::uint32_t>(m.vertices.size()));
}

// Expects a slot without a chunk: a new one, or one that has just been through remove.
void SceneBatcher::add(Slot& s, const engine::RenderItem& item) {
  // The old mesh is passed on only under the same name, so this must come before meshName is
  // overwritten.
  s.mesh = &meshFor(item, s.meshName == item.mesh ? s.mesh : nullptr);
  s.meshName = item.mesh;
  s.world = item.world;
  s.material = item.material;
  s.flipped = glm::determinant(glm::mat3(item.world)) < 0.f;
  // The state is recorded even for a hidden item, so update can tell when it next changes.
  if (isHidden(item.material)) return;
  Chunk& c = chunkFor(layerOf(item.world, item.material), item.material.texture, s.mesh->vertices.size());
  s.chunk = &c;
  s.firstVertex = static_cast<std::uint32_t>(c.vertices.size());
  s.firstIndex = static_cast<std::uint32_t>(c.indices.size());
  c.vertices.resize(c.vertices.size() + s.mesh->vertices.size());
  c.indices.resize(c.indices.size() + s.mesh->indices.size());
  c.members.push_back(s.key);
  writeIndices(s);
  bake(s);
  ++stats_.added;
}

void SceneBatcher::remove(Slot& s) {
  // Its vertices stay until the chunk is compacted at the end of the update.
  if (s.chunk) s.chunk->compactPending = true;
  s.chunk = nullptr;
}

void SceneBatcher::compact(Chunk& c) {
  const std::uint64_t pass = pass_;
  std::vector<BakedVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<std::uint64_t> members;
  vertices.reserve(c.vertices.size());
  indices.reserve(c.indices.size());
  for (std::uint64_t key : c.members) {
    auto it = slots_.find(key);
    if (it == slots_.end()) continue;
    Slot& s = *it->second;
    // Skips keys that have moved to another chunk or become hidden. A slot that left and came back
    // within one update is listed twice, but its offsets already point to the newer copy, so the
    // first meeting copies the right data.
    if (s.chunk != &c || s.compactPass == pass) continue;
    s.compactPass = pass;
    const auto nv = s.mesh->vertices.size(), ni = s.mesh->indices.size();
    const auto newFirst = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), c.vertices.begin() + s.firstVertex,
                    c.vertices.begin() + s.firstVertex + nv);
    // Rebases each index: 105 with an old firstVertex of 100 and a new one of 40 becomes 45. The
    // slot's offsets may change only after this.
    for (std::size_t i = 0; i < ni; ++i)
      indices.push_back(c.indices[s.firstIndex + i] - s.firstVertex + newFirst);
    s.firstVertex = newFirst;
    s.firstIndex = static_cast<std::uint32_t>(indices.size() - ni);
    members.push_back(key);
  }
  c.vertices = std::move(vertices);
  c.indices = std::move(indices);
  c.members = std::move(members);
  c.lo = glm::vec3(1e30f);
  c.hi = glm::vec3(-1e30f);
  for (const BakedVertex& v : c.vertices) {
    const glm::vec3 p(v.position[0], v.position[1], v.position[2]);
    c.lo = glm::min(c.lo, p);
    c.hi = glm::max(c.hi, p);
  }
  // Offsets have shifted throughout, so the partial ranges no longer describe the change and whole
  // replaces them.
  c.whole = true;
  c.compactPending = false;
  c.dirtyVertices.clear();
  c.dirtyIndices.clear();
  ++stats_.chunksRebuilt;
}

void SceneBatcher::update(const std::vector<engine::RenderItem>& items) {
  ++pass_;
  stats_.rewritten = stats_.added = stats_.chunksRebuilt = 0;
  for (const engine::RenderItem& item : items) {
    auto& owned = slots_[item.key];
    if (!owned) {
      owned = std::make_unique<Slot>();
      owned->key = item.key;
      owned->seenPass = pass_;
      owned->version = item.version;
      add(*owned, item);
      continue;
    }
    Slot& s = *owned;
    s.seenPass = pass_;
    // The cheap way out for items that did not change; the full comparison below catches those
    // marked as changed but equal.
    if (s.version == item.version && !item.changed) continue;
    s.version = item.version;
    if (s.meshName == item.mesh && s.world == item.world && s.material == item.material) continue;

    // Rewriting in place needs the same mesh, and so the same vertex count, as well as the same
    // layer and a texture the chunk can take. A shape fading from alpha 1 to 0.5 fails on the
    // layer and moves to a translucent chunk.
    const bool stays = s.chunk && s.meshName == item.mesh &&
                       (item.mesh != "sphere" || &meshFor(item, s.mesh) == s.mesh) &&
                       !isHidden(item.material) && s.chunk->layer == layerOf(item.world, item.material) &&
                       (item.material.texture.empty() || s.chunk->texture.empty() ||
                        s.chunk->texture == item.material.texture);
    if (!stays) {
      remove(s);
      add(s, item);
      continue;
    }
    if (!item.material.texture.empty() && s.chunk->texture.empty()) s.chunk->texture = item.material.texture;
    s.world = item.world;
    s.material = item.material;
    const bool flipped = glm::determinant(glm::mat3(item.world)) < 0.f;
    // Vertex positions don't affect the indices, so they are written again only when mirroring
    // starts or ends.
    if (flipped != s.flipped) {
      s.flipped = flipped;
      writeIndices(s);
    }
    bake(s);
    ++stats_.rewritten;
  }

  // Slots whose key was not in this list go before compaction, which then finds no slot for them
  // and drops their vertices.
  for (auto it = slots_.begin(); it != slots_.end();) {
    if (it->second->seenPass != pass_) {
      remove(*it->second);
      it = slots_.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& c : chunks_)
    if (c->compactPending) compact(*c);
  chunks_.erase(
      std::remove_if(chunks_.begin(), chunks_.end(), [](const auto& c) { return c->vertices.empty(); }),
      chunks_.end());

  stats_.items = stats_.hidden = stats_.vertices = 0;
  for (const auto& [key, s] : slots_) (s->chunk ? stats_.items : stats_.hidden)++;
  for (const auto& c : chunks_) stats_.vertices += c->vertices.size();
}

// Call after the chunks have been uploaded: changes not yet sent would be forgotten. Until then,
// ranges from several updates add up.
void SceneBatcher::markUploaded() {
  for (const auto& c : chunks_) {
    c->whole = false;
    c->dirtyVertices.clear();
    c->dirtyIndices.clear();
  }
}

}  // namespace render
