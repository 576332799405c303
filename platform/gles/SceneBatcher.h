#pragma once
// Turns the engine's render list into a few big vertex arrays in world space, one per chunk.
// Nothing here touches the graphics API: the renderer uploads what each chunk says is dirty.
// Items that did not change cost a look-up; a colour or a move rewrites only that item's
// vertices; items coming or going rebuild only the chunk they are in.
#include <cstddef>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderList.h"
#include "platform/gles/Meshes.h"

namespace render {

struct BakedVertex {
  float position[3];
  // w is 127 where the texture applies; on untextured shapes it is minus their gloss (0 to -127).
  std::int8_t normal[4];
  std::uint8_t color[4];
  float uv[2];
};
static_assert(sizeof(BakedVertex) == 28, "the vertex layout the shaders read");

// Half-open range of elements.
struct Range {
  std::uint32_t begin = 0, end = 0;
};

// The order chunks draw in. Backdrops (the ground, anything far larger than the house) go after
// the rest of the opaque world, so the depth test spares the pixels the house covers.
enum class Layer { Opaque = 0, Backdrop = 1, Translucent = 2 };

struct Chunk {
  std::uint64_t id = 0;  // stable while the chunk lives; the renderer keys its buffers on it
  Layer layer = Layer::Opaque;
  bool translucent = false;  // drawn after the opaque chunks, blended, without depth writes
  std::string texture;       // the one texture its textured members use; empty until one joins
  std::vector<BakedVertex> vertices;
  std::vector<std::uint32_t> indices;  // into this chunk's vertices
  std::vector<std::uint64_t> members;  // render keys, in the order their vertices lie
  // What the renderer has not uploaded yet. `whole` means everything.
  bool whole = true;
  std::vector<Range> dirtyVertices;
  std::vector<Range> dirtyIndices;
  bool compactPending = false;  // a member left: its vertices go at the end of the update
  // A world box round every vertex written since the chunk was last compacted: it may hold room
  // where a member was, never less than the members are (empty while lo > hi).
  glm::vec3 lo{1e30f}, hi{-1e30f};
};

struct BatchStats {
  std::size_t items = 0;          // baked items
  std::size_t hidden = 0;         // items not drawn: fully transparent
  std::size_t vertices = 0;       // in all chunks
  std::size_t rewritten = 0;      // items whose vertices were rewritten in the last update
  std::size_t added = 0;          // items added in the last update
  std::size_t chunksRebuilt = 0;  // chunks compacted in the last update
};

class SceneBatcher {
 public:
  static constexpr std::size_t kChunkVertices = 65536;
  // An opaque item whose world size passes this (in units) is a backdrop.
  static constexpr float kBackdropSize = 60.f;

  SceneBatcher();
  ~SceneBatcher();
  SceneBatcher(const SceneBatcher&) = delete;
  SceneBatcher& operator=(const SceneBatcher&) = delete;

  // Brings the chunks up to date with this gather. Items missing from the list are dropped.
  // Calling it again with the same list changes nothing.
  void update(const std::vector<engine::RenderItem>& items);

  const std::vector<std::unique_ptr<Chunk>>& chunks() const { return chunks_; }
  // After the renderer has uploaded: nothing is dirty any more.
  void markUploaded();
  const BatchStats& stats() const { return stats_; }
  // Mesh names the list used that no built-in shape answers (each drawn as a cube).
  const std::vector<std::string>& unknownMeshes() const { return unknownMeshes_; }

 private:
  struct Slot;
  Chunk& chunkFor(Layer layer, const std::string& texture, std::size_t vertices);
  void add(Slot& slot, const engine::RenderItem& item);
  void remove(Slot& slot);
  void bake(Slot& slot);
  void writeIndices(Slot& slot);
  void compact(Chunk& chunk);
  const Mesh& meshFor(const std::string& name);
  // The shape drawn for an item: the sphere of fewer facets for a small sphere. `now` is the
  // item's shape so far, kept until the size passes the line by a quarter, so a squash or a
  // scale tween about the line does not rebuild a chunk each frame.
  const Mesh& meshFor(const engine::RenderItem& item, const Mesh* now);

  std::unordered_map<std::uint64_t, std::unique_ptr<Slot>> slots_;
  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<std::string> unknownMeshes_;
  std::uint64_t nextChunkId_ = 1;
  std::uint64_t pass_ = 0;
  BatchStats stats_;
};

// Where an item with this matrix and material draws.
Layer layerOf(const glm::mat4& world, const engine::Material& material);

// Adds [begin, end) to a list of dirty ranges, merging it with ranges it touches or nearly
// touches, and folding everything into one range when the list grows long.
void addRange(std::vector<Range>& ranges, std::uint32_t begin, std::uint32_t end);

}  // namespace render
