/*
 * Checks how a list of render items is baked into shared vertex and index chunks, and how little
 * is rewritten when the list changes. The tests pass items to update(), then read the chunks,
 * their dirty ranges and the stats of that update. To look at one change alone, a test calls
 * markUploaded() to clear what is waiting to be sent and settle() to clear the items' changed
 * flags, then alters an item and calls touch() on it before the next update(). The last test takes
 * its items from the engine's render list instead of building them by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <set>

#include "engine/render/RenderComponents.h"
#include "engine/render/RenderList.h"
#include "platform/gles/SceneBatcher.h"
#include "support/EngineFixture.h"

namespace {
using engine::RenderItem;
using render::Chunk;
using render::SceneBatcher;

// Makes an item as a first gather would show it: changed, at version 1. The key is what the
// batcher knows an item by from one update to the next, so it must be unique within a list.
RenderItem item(std::uint64_t key, const std::string& mesh, glm::vec3 at, glm::vec4 color = glm::vec4(1.f)) {
  RenderItem it;
  it.key = key;
  it.objectId = key;
  it.mesh = mesh;
  it.world = glm::translate(glm::mat4(1.f), at);
  it.material.color = color;
  it.changed = true;
  it.version = 1;
  return it;
}

// What the next gather says about an item that changed.
void touch(RenderItem& it) {
  // Both must move. An item that says changed but carries a version already baked is skipped, as
  // TheSameGatherTwiceChangesNothing shows.
  it.changed = true;
  ++it.version;
}
// Clears only the flag; the version stays, so it goes on matching what was baked.
void settle(std::vector<RenderItem>& items) {
  for (auto& it : items) it.changed = false;
}

std::vector<glm::vec3> positions(const Chunk& c) {
  std::vector<glm::vec3> out;
  for (const auto& v : c.vertices) out.emplace_back(v.position[0], v.position[1], v.position[2]);
  return out;
}

// Ranges are half open, so 80 to 84 counts four vertices. Ranges that overlapped would be counted
// twice.
std::size_t dirtyVertices(const Chunk& c) {
  std::size_t n = 0;
  for (const auto& r : c.dirtyVertices) n += r.end - r.begin;
  return n;
}

// Tile i has key i + 1 and stands at x = i. A quad has four vertices, so in a freshly baked chunk
// tile i starts at vertex 4 * i; many checks below rely on this.
std::vector<RenderItem> tiles(int n) {
  std::vector<RenderItem> items;
  for (int i = 0; i < n; ++i)
    items.push_back(item(static_cast<std::uint64_t>(i + 1), "quad", {static_cast<float>(i), 0, 0}));
  return items;
}

TEST(SceneBatcher, BakesItemsIntoOneChunkInWorldSpace) {
  auto items = tiles(3);
  items.push_back(item(4, "cube", {0, 5, 0}, {1, 0, 0, 1}));
  SceneBatcher b;
  b.update(items);
  ASSERT_EQ(b.chunks().size(), 1u);
  const Chunk& c = *b.chunks()[0];
  EXPECT_TRUE(c.whole);
  // A quad brings 4 vertices and 6 indices, a cube 24 and 36, since each of its six faces has its
  // own four corners.
  EXPECT_EQ(c.vertices.size(), 3 * 4 + 24u);
  EXPECT_EQ(c.indices.size(), 3 * 6 + 36u);
  EXPECT_EQ(c.members, (std::vector<std::uint64_t>{1, 2, 3, 4}));
  // The second tile sits one unit along x; the cube five up, red.
  const auto& v = c.vertices[4];
  EXPECT_FLOAT_EQ(v.position[0], 1.f - 0.5f);
  // Three tiles take vertices 0 to 11, so the cube starts at 12. Its half side is 0.5, hence the
  // 0.51 around its centre at y = 5.
  const auto& cube = c.vertices[12];
  EXPECT_NEAR(cube.position[1], 5.f, 0.51f);
  EXPECT_EQ(cube.color[0], 255);
  EXPECT_EQ(cube.color[1], 0);
  // Indices count from the start of the chunk, not of the mesh, so each must stay below the
  // chunk's own vertex count.
  for (std::uint32_t idx : c.indices) EXPECT_LT(idx, c.vertices.size());
  EXPECT_EQ(b.stats().items, 4u);
  EXPECT_EQ(b.stats().added, 4u);
}

TEST(SceneBatcher, AColourChangeRewritesOnlyThatItem) {
  auto items = tiles(50);
  SceneBatcher b;
  b.update(items);
  b.markUploaded();
  settle(items);
  // A copy, because the next update writes into the chunk's vertices in place.
  const auto before = positions(*b.chunks()[0]);

  // Colours are rounded to bytes: 0.4 * 255 is 102 and 0.376 * 255 is 95.88, so 96. Tile 20 owns
  // vertices 80 to 83, and 79 is the last one of its neighbour.
  items[20].material.color = {1.f, 0.4f, 0.376f, 1.f};
  touch(items[20]);
  b.update(items);
  const Chunk& c = *b.chunks()[0];
  EXPECT_FALSE(c.whole) << "a colour is no reason to send the whole buffer";
  ASSERT_EQ(c.dirtyVertices.size(), 1u);
  EXPECT_EQ(c.dirtyVertices[0].begin, 20u * 4);
  EXPECT_EQ(c.dirtyVertices[0].end, 21u * 4);
  EXPECT_TRUE(c.dirtyIndices.empty());
  EXPECT_EQ(c.vertices[80].color[0], 255);
  EXPECT_EQ(c.vertices[80].color[1], 102);
  EXPECT_EQ(c.vertices[80].color[2], 96);
  EXPECT_EQ(c.vertices[79].color[1], 255) << "the tile before keeps its colour";
  EXPECT_EQ(positions(c), before);
  EXPECT_EQ(b.stats().rewritten, 1u);
  EXPECT_EQ(b.stats().chunksRebuilt, 0u);
}

TEST(SceneBatcher, TheSameGatherTwiceChangesNothing) {
  auto items = tiles(10);
  SceneBatcher b;
  b.update(items);
  b.markUploaded();
  // A screenshot draws the last gather again: its items still say "changed".
  b.update(items);
  // The flags were left set on purpose; only the unchanged versions tell the batcher that there is
  // nothing to do.
  EXPECT_FALSE(b.chunks()[0]->whole);
  EXPECT_EQ(dirtyVertices(*b.chunks()[0]), 0u);
  EXPECT_EQ(b.stats().rewritten, 0u);
  EXPECT_EQ(b.stats().added, 0u);
}

TEST(SceneBatcher, MovesRewriteTheItemWhereItLies) {
  auto items = tiles(5);
  items.push_back(item(6, "sphere", {0, 0, 0}));
  SceneBatcher b;
  b.update(items);
  b.markUploaded();
  settle(items);
  // The sphere comes after five tiles, so its vertices run from 20 to the end, and all of them
  // must lie within its radius of z = 10.
  items[5].world = glm::translate(glm::mat4(1.f), glm::vec3(0, 0, 10));
  touch(items[5]);
  b.update(items);
  const Chunk& c = *b.chunks()[0];
  EXPECT_FALSE(c.whole);
  EXPECT_EQ(dirtyVertices(c), render::builtinMesh("sphere")->vertices.size());
  for (std::size_t i = 20; i < c.vertices.size(); ++i) EXPECT_NEAR(c.vertices[i].position[2], 10.f, 0.51f);
}

// A small sphere (a flower, a knob) is drawn with fewer facets; one that grows past the line by
// a quarter gets the full sphere, and a squash about the line rebuilds nothing.
TEST(SceneBatcher, SmallSpheresHaveFewerFacetsAndKeepThemAboutTheLine) {
  const std::size_t full = render::builtinMesh("sphere")->vertices.size();
  const std::size_t small = render::smallSphere().vertices.size();
  // Written without division: small must be less than three eighths of full.
  ASSERT_LT(4 * small, full + full / 2) << "the small sphere is about a quarter of the full one";
  const auto scaled = [](RenderItem& it, glm::vec3 s) {
    it.world = glm::scale(glm::mat4(1.f), s);
    touch(it);
  };
  std::vector<RenderItem> items = {item(1, "sphere", {}), item(2, "cube", {})};
  scaled(items[0], {0.16f, 0.12f, 0.16f});
  scaled(items[1], {0.1f, 0.1f, 0.1f});
  SceneBatcher b;
  b.update(items);
  EXPECT_EQ(b.stats().vertices, small + 24) << "a flower's sphere is small; a small cube is a cube";
  // The steps run in this order on one batcher, and each result depends on the one before: 0.27
  // stays small because the sphere was small already, while 0.22 stays full because 0.4 had just
  // made it so. The gap between the two limits keeps a sphere that pulses about the line from
  // being rebuilt each time.
  const struct {
    glm::vec3 scale;
    std::size_t vertices;
    bool rebuilt;
  } steps[] = {
      {{0.27f, 0.27f, 0.27f}, small, false},  // over the line, not by a quarter
      {{0.16f, 0.3f, 0.16f}, small, false},   // squashed tall
      {{0.4f, 0.4f, 0.4f}, full, true},       // grown: the full sphere
      {{0.22f, 0.22f, 0.22f}, full, false},   // under the line, not by a quarter
      {{0.1f, 0.1f, 0.1f}, small, true},
  };
  for (const auto& st : steps) {
    settle(items);
    b.markUploaded();
    scaled(items[0], st.scale);
    b.update(items);
    EXPECT_EQ(b.stats().vertices, st.vertices + 24) << "at " << st.scale.x << " x " << st.scale.y;
    // The count covers the latest update only: it is 1 at 0.4 and back to 0 at 0.22.
    EXPECT_EQ(b.stats().chunksRebuilt, st.rebuilt ? 1u : 0u) << "at " << st.scale.x << " x " << st.scale.y;
  }
}

// The chunk's box (where the edge smoothing looks) holds every member; one that moves away
// widens it, and the box shrinks back to the members when the chunk is compacted.
TEST(SceneBatcher, AChunksBoxHoldsItsMembers) {
  std::vector<RenderItem> items = {item(1, "cube", {0, 0, 0}), item(2, "cube", {3, 0, 0})};
  SceneBatcher b;
  b.update(items);
  // Looks the chunk up afresh on each call, so the box is the one the latest update left.
  const auto box = [&] { return std::pair(b.chunks()[0]->lo, b.chunks()[0]->hi); };
  EXPECT_EQ(box(), std::pair(glm::vec3(-0.5f), glm::vec3(3.5f, 0.5f, 0.5f)));
  settle(items);
  items[1].world = glm::translate(glm::mat4(1.f), glm::vec3(0, 5, 0));
  touch(items[1]);
  b.update(items);
  // The upper corner keeps x = 3.5 from the old place and takes y = 5.5 from the new one. A
  // rewrite in place only ever widens the box, so it may be larger than its members need.
  EXPECT_EQ(box(), std::pair(glm::vec3(-0.5f), glm::vec3(3.5f, 5.5f, 0.5f)))
      << "where it was and where it is";
  items.pop_back();
  b.update(items);
  EXPECT_EQ(box(), std::pair(glm::vec3(-0.5f), glm::vec3(0.5f))) << "compacted: the one left";
}

TEST(SceneBatcher, LeavingItemsCompactTheirChunkAndKeepTheRest) {
  auto items = tiles(6);
  SceneBatcher b;
  b.update(items);
  b.markUploaded();
  settle(items);
  const auto before = positions(*b.chunks()[0]);
  items.erase(items.begin() + 1);  // key 2
  // The first erase moved the later items down by one, so key 5 is now at index 3. Nothing marks
  // an item as gone; the batcher has to notice that its key is no longer in the list.
  items.erase(items.begin() + 3);  // key 5
  b.update(items);
  const Chunk& c = *b.chunks()[0];
  EXPECT_TRUE(c.whole);
  EXPECT_EQ(c.members, (std::vector<std::uint64_t>{1, 3, 4, 6}));
  ASSERT_EQ(c.vertices.size(), 16u);
  ASSERT_EQ(c.indices.size(), 24u);
  const auto after = positions(c);
  // Maps each new slot to the tile that held those corners before: slot 1 is now tile 2, so
  // vertices 4 to 7 must equal the old 8 to 11.
  for (int k : {0, 1, 2, 3}) {
    static const int was[] = {0, 2, 3, 5};
    for (int v = 0; v < 4; ++v)
      EXPECT_EQ(after[static_cast<std::size_t>(k * 4 + v)], before[static_cast<std::size_t>(was[k] * 4 + v)]);
  }
  // Six indices make a quad, so index entries 6 to 11 must point at vertices 4 to 7. Had the
  // indices kept their old values, they would point past the moved vertices.
  for (std::size_t i = 0; i < c.indices.size(); ++i)
    EXPECT_EQ(c.indices[i] / 4, i / 6) << "indices follow their vertices";
  EXPECT_EQ(b.stats().chunksRebuilt, 1u);

  items.clear();
  b.update(items);
  EXPECT_TRUE(b.chunks().empty()) << "an empty chunk is dropped";
}

TEST(SceneBatcher, TranslucentAndDifferentlyTexturedItemsGoToTheirOwnChunks) {
  std::vector<RenderItem> items = tiles(2);
  items.push_back(item(3, "quad", {}, {1, 1, 1, 0.5f}));
  items.push_back(item(4, "quad", {}));
  items.back().material.texture = "PaintAtlas";
  items.back().material.textureOffset = {0.5f, 0.75f};
  items.back().material.textureScale = {0.25f, 0.25f};
  items.push_back(item(5, "quad", {}));
  items.back().material.texture = "Other";
  SceneBatcher b;
  b.update(items);
  // Five items make three chunks: the plain tiles with the PaintAtlas quad, the quad textured with
  // Other, and the half transparent one.
  ASSERT_EQ(b.chunks().size(), 3u);
  const Chunk& opaque = *b.chunks()[0];
  EXPECT_FALSE(opaque.translucent);
  EXPECT_EQ(opaque.texture, "PaintAtlas") << "untextured items share the first textured chunk";
  EXPECT_EQ(opaque.members, (std::vector<std::uint64_t>{1, 2, 4}));
  // Texture coordinates land in the atlas cell; only textured vertices sample.
  const auto& corner = opaque.vertices[8 + 3];
  // The two plain tiles fill vertices 0 to 7, so this is the last corner of key 4, where the
  // mesh's own coordinates are 1, 1. Scale and offset give 0.5 + 0.25 = 0.75 and 0.75 + 0.25 = 1.
  EXPECT_FLOAT_EQ(corner.uv[0], 0.75f);
  EXPECT_FLOAT_EQ(corner.uv[1], 1.0f);
  EXPECT_EQ(corner.normal[3], 127);
  EXPECT_EQ(opaque.vertices[0].normal[3], 0);
  EXPECT_FALSE(b.chunks()[1]->translucent);
  EXPECT_EQ(b.chunks()[1]->texture, "Other");
  EXPECT_TRUE(b.chunks()[2]->translucent) << "translucent chunks come last";
  EXPECT_EQ(b.chunks()[2]->members, (std::vector<std::uint64_t>{3}));
}

// The shader reads the vertex's fourth normal byte: above 0.5 the texture, below 0 the gloss.
// A gloss out of range must never read as textured.
TEST(SceneBatcher, GlossIsBakedIntoUntexturedVerticesOnly) {
  // Gloss is held to 0 to 1 and stored as a negative byte: 0.5 gives -63.5, rounded to -64.
  // Without the lower bound a gloss of -1 would come out as +127, the mark of a textured vertex.
  // NaN counts as no gloss, and on a textured item the texture wins.
  const struct {
    float gloss;
    bool textured;
    int want;
  } cases[] = {
      {0.f, false, 0},  {1.f, false, -127}, {0.5f, false, -64},        {3.f, false, -127},
      {-1.f, false, 0}, {-0.2f, false, 0},  {std::nanf(""), false, 0}, {1.f, true, 127},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "gloss " << c.gloss << (c.textured ? ", textured" : ""));
    std::vector<RenderItem> items = {item(1, "quad", {})};
    items[0].material.gloss = c.gloss;
    if (c.textured) items[0].material.texture = "PaintAtlas";
    SceneBatcher b;
    b.update(items);
    ASSERT_EQ(b.chunks().size(), 1u);
    for (const auto& v : b.chunks()[0]->vertices) EXPECT_EQ(v.normal[3], c.want);
  }
}

TEST(SceneBatcher, GlossChangesRewriteTheItemWhereItLies) {
  std::vector<RenderItem> items = tiles(3);
  SceneBatcher b;
  b.update(items);
  b.markUploaded();
  settle(items);
  items[1].material.gloss = 1.f;
  touch(items[1]);
  b.update(items);
  const Chunk& c = *b.chunks()[0];
  EXPECT_EQ(b.stats().rewritten, 1u);
  EXPECT_EQ(b.stats().chunksRebuilt, 0u);
  EXPECT_EQ(dirtyVertices(c), 4u);
  EXPECT_EQ(c.members, (std::vector<std::uint64_t>{1, 2, 3}));
  // Dividing the vertex number by four gives the tile, so only vertices 4 to 7 may be glossy.
  for (std::size_t i = 0; i < c.vertices.size(); ++i)
    EXPECT_EQ(c.vertices[i].normal[3], i / 4 == 1 ? -127 : 0);
}

TEST(SceneBatcher, HugeItemsAreBackdropsDrawnAfterTheRestOfTheOpaqueWorld) {
  std::vector<RenderItem> items = {item(1, "quad", {0, -3, 0}), item(2, "cube", {}),
                                   item(3, "quad", {}, {1, 1, 1, 0.5f})};
  // The huge quad comes first in the list, yet its chunk must come second: the layer decides the
  // order, not the item's place. Its corner at 0.5 ends up at 0.5 * 400 = 200.
  items[0].world = glm::scale(glm::translate(glm::mat4(1.f), glm::vec3(0, -3, 0)), glm::vec3(400, 1, 400));
  SceneBatcher b;
  b.update(items);
  ASSERT_EQ(b.chunks().size(), 3u);
  EXPECT_EQ(b.chunks()[0]->layer, render::Layer::Opaque);
  EXPECT_EQ(b.chunks()[0]->members, (std::vector<std::uint64_t>{2}));
  EXPECT_EQ(b.chunks()[1]->layer, render::Layer::Backdrop);
  EXPECT_EQ(b.chunks()[1]->members, (std::vector<std::uint64_t>{1}));
  EXPECT_EQ(b.chunks()[2]->layer, render::Layer::Translucent);
  EXPECT_FLOAT_EQ(b.chunks()[1]->vertices[3].position[0], 200.f) << "baked at its full size";
}

TEST(SceneBatcher, FadingOutMovesAnItemAndInvisibleItemsAreNotBaked) {
  auto items = tiles(3);
  SceneBatcher b;
  b.update(items);
  b.markUploaded();
  settle(items);
  items[1].material.color.w = 0.5f;
  touch(items[1]);
  b.update(items);
  // Alpha decides the chunk, so the faded tile leaves the opaque one, which closes up to keys 1
  // and 3, and gets a translucent one of its own.
  ASSERT_EQ(b.chunks().size(), 2u);
  EXPECT_EQ(b.chunks()[0]->members, (std::vector<std::uint64_t>{1, 3}));
  EXPECT_EQ(b.chunks()[1]->members, (std::vector<std::uint64_t>{2}));
  settle(items);
  items[1].material.color.w = 0.f;
  touch(items[1]);
  b.update(items);
  // The hidden tile was the only member of the translucent chunk, so that chunk goes with it. It
  // is counted under hidden and no longer under items.
  ASSERT_EQ(b.chunks().size(), 1u);
  EXPECT_EQ(b.stats().hidden, 1u);
  EXPECT_EQ(b.stats().items, 2u);
  settle(items);
  items[1].material.color.w = 1.f;
  touch(items[1]);
  b.update(items);
  // A returning item is added at the end instead of in its old slot, so the order of members
  // follows arrival and not the list.
  EXPECT_EQ(b.chunks()[0]->members, (std::vector<std::uint64_t>{1, 3, 2}));
}

TEST(SceneBatcher, MirroredItemsWindTheirTrianglesTheOtherWay) {
  std::vector<RenderItem> items = {item(1, "cube", {})};
  // One negative axis turns the mesh inside out: corners that ran counterclockwise seen from
  // outside now run clockwise, unless the batcher swaps them.
  items[0].world = glm::scale(glm::mat4(1.f), glm::vec3(-1, 1, 1));
  SceneBatcher b;
  b.update(items);
  const Chunk& c = *b.chunks()[0];
  // After the mirror, each triangle must still wind outward, with its normal.
  for (std::size_t i = 0; i < c.indices.size(); i += 3) {
    auto p = [&](std::size_t k) {
      const auto& v = c.vertices[c.indices[i + k]];
      return glm::vec3(v.position[0], v.position[1], v.position[2]);
    };
    const auto& v0 = c.vertices[c.indices[i]];
    const glm::vec3 n(v0.normal[0], v0.normal[1], v0.normal[2]);
    // The cross product of two edges points to the side from which the triangle runs
    // counterclockwise. Only its sign against the baked normal matters, so the normal's byte scale
    // does no harm.
    EXPECT_GT(glm::dot(glm::cross(p(1) - p(0), p(2) - p(0)), n), 0.f) << "triangle " << i / 3;
  }
}

TEST(SceneBatcher, ChunksStayWithinTheirSizeAndAFullHouseIsAFewDrawCalls) {
  // Four big walls of tiles and a hundred round fixtures: far more than one chunk holds.
  std::vector<RenderItem> items;
  std::uint64_t key = 1;
  // 384 tiles make 1536 vertices, laid out twelve to a row. The spheres after them push the total
  // over what one chunk may hold.
  for (int i = 0; i < 4 * 96; ++i)
    items.push_back(item(key++, "quad", {static_cast<float>(i % 12), 0, static_cast<float>(i / 12)}));
  for (int i = 0; i < 200; ++i) items.push_back(item(key++, "sphere", {static_cast<float>(i), 3, 0}));
  SceneBatcher b;
  b.update(items);
  std::size_t vertices = 0;
  std::set<std::uint64_t> seen;
  for (const auto& c : b.chunks()) {
    EXPECT_LE(c->vertices.size(), SceneBatcher::kChunkVertices);
    vertices += c->vertices.size();
    // insert() reports false for a key it already holds. Together with the size check below, this
    // proves that every item is in exactly one chunk.
    for (auto k : c->members) EXPECT_TRUE(seen.insert(k).second) << "key " << k << " in two chunks";
  }
  EXPECT_EQ(seen.size(), items.size());
  EXPECT_EQ(vertices, 4 * 96 * 4 + 200 * render::builtinMesh("sphere")->vertices.size());
  // The lower bound shows that the size limit really splits the scene, the upper one that chunks
  // are filled well enough to keep the draw calls few.
  EXPECT_GE(b.chunks().size(), 2u);
  EXPECT_LE(b.chunks().size(), 4u);
}

TEST(SceneBatcher, UnknownMeshesAreDrawnAsCubesAndNamedOnce) {
  std::vector<RenderItem> items = {item(1, "teapot", {}), item(2, "teapot", {1, 0, 0})};
  SceneBatcher b;
  b.update(items);
  EXPECT_EQ(b.unknownMeshes(), (std::vector<std::string>{"teapot"}));
  EXPECT_EQ(b.chunks()[0]->vertices.size(), 48u);
}

TEST(DirtyRanges, MergeWhatTouchesAndFoldWhenLong) {
  struct Case {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> add;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> want;  // in any order
  };
  // The third case also joins ranges that lie close together: 0 to 4 and 20 to 30 become 0 to 30,
  // so a few clean vertices are sent along to save a separate upload. The gap of 70 before 100 is
  // too wide for that. An empty range such as 5 to 5 adds nothing.
  const Case cases[] = {
      {{{0, 4}, {4, 8}}, {{0, 8}}},
      {{{0, 4}, {1000, 1004}}, {{0, 4}, {1000, 1004}}},
      {{{100, 104}, {0, 4}, {20, 30}}, {{0, 30}, {100, 104}}},
      {{{5, 5}}, {}},
      {{{0, 10}, {2, 3}}, {{0, 10}}},
  };
  for (const Case& c : cases) {
    std::vector<render::Range> ranges;
    for (auto [a, z] : c.add) render::addRange(ranges, a, z);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> got;
    for (const auto& r : ranges) got.emplace_back(r.begin, r.end);
    // addRange() promises no order, so both sides are compared sorted.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.want);
  }
  std::vector<render::Range> many;
  // The gaps of 996 are too wide to be joined for being close, so only the limit on the list's
  // length can bring a hundred ranges down to 32 or fewer.
  for (std::uint32_t i = 0; i < 100; ++i) render::addRange(many, i * 1000, i * 1000 + 4);
  ASSERT_LE(many.size(), 32u);
  std::uint32_t covered = 0;
  for (const auto& r : many) covered = std::max(covered, r.end);
  EXPECT_EQ(covered, 99u * 1000 + 4) << "folding keeps every range covered";
}

// Through the engine's own render list: a tile painted in a frame is one small rewrite.
class SceneBatcherWithEngine : public testsupport::EngineTest {};

TEST_F(SceneBatcherWithEngine, PaintingATileInAFrameRewritesOnlyIt) {
  engine::registerRenderComponents();
  std::vector<engine::MeshRenderer*> renderers;
  for (int i = 0; i < 40; ++i) {
    auto& o = world().createObject("Tile" + std::to_string(i));
    o.transform().setLocalPosition({static_cast<float>(i % 8), 0, static_cast<float>(i / 8)});
    renderers.push_back(&o.addComponent<engine::MeshRenderer>());
    renderers.back()->setMesh("quad");
  }
  auto& list = eng().service<engine::RenderList>();
  SceneBatcher b;
  // Running a frame is what refreshes the render list, so each update() below follows a call to
  // frames().
  frames(1);
  b.update(list.items());
  b.markUploaded();
  frames(1);
  b.update(list.items());
  // A frame in which nothing was altered must cost no rewriting, even though the list was gathered
  // again.
  EXPECT_EQ(b.stats().rewritten, 0u);

  renderers[17]->setColor({1.f, 0.4f, 0.376f, 1.f});
  frames(1);
  b.update(list.items());
  EXPECT_EQ(b.stats().rewritten, 1u);
  // One quad's four vertices out of the 160 in the chunk.
  EXPECT_EQ(dirtyVertices(*b.chunks()[0]), 4u);
  EXPECT_FALSE(b.chunks()[0]->whole);

  // Clears the range left by the painted tile before the next change.
  b.markUploaded();
  world().destroy(renderers[3]->gameObject());
  frames(2);
  b.update(list.items());
  EXPECT_EQ(b.stats().items, 39u);
  // The chunk closes up after the loss: 39 tiles of four vertices, with no hole where tile 3 was.
  EXPECT_EQ(b.chunks()[0]->vertices.size(), 39u * 4);
}

}  // namespace
