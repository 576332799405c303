#pragma once
// Draws one frame of the engine: a sky, the world from the render list through its cameras,
// the UI canvas and the onGUI overlay. Needs a current OpenGL ES 3 (or GL 3.3 core) context.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gles/EdgeSmoothing.h"
#include "platform/gles/ImageIo.h"
#include "platform/gles/Particles.h"
#include "platform/gles/SceneBatcher.h"
#include "platform/gles/UiBatch.h"

namespace engine {
class Engine;
struct CameraItem;
struct EmitterItem;
}  // namespace engine

namespace render {

class Font;

struct RenderStats {
  int drawCalls = 0;       // in the last frame
  std::size_t chunks = 0;  // scene vertex buffers
  std::size_t sceneVertices = 0;
  std::size_t sceneItems = 0;
  std::size_t uiVertices = 0;
  std::size_t particles = 0;
  std::size_t uploadedBytes = 0;  // vertex and index bytes sent in the last frame
  long long frames = 0;           // frames drawn
  long long drawCallsTotal = 0;
  long long uploadedBytesTotal = 0;
};

class Renderer {
 public:
  // gles: the context is OpenGL ES (or WebGL 2); false for a desktop core context.
  Renderer(std::filesystem::path contentDir, bool gles);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders and makes the fixed buffers. False with the reason.
  bool init(std::string& error);
  // Draws what the engine's lists hold now into the current framebuffer, width x height pixels.
  void draw(engine::Engine& engine, int width, int height);
  // Drawn over the UI of every frame until replaced (empty: nothing), in screen pixels.
  void setOverlay(std::vector<engine::UiDrawItem> items) { overlay_ = std::move(items); }
  // The font texts of that name are drawn with (loaded on first use), or null when missing.
  Font* textFont(const std::string& name) { return font(name); }
  // The framebuffer's pixels, rows top first.
  Image readPixels(int width, int height) const;
  const RenderStats& stats() const { return stats_; }
  // Edge smoothing of the 3D scene (EdgeSmoothing.h); by default wherever the screen has no
  // multisampling and is not dense.
  void setEdgeSmoothing(EdgeSmoothingMode mode) { smoothingMode_ = mode; }
  // The screen's pixels per CSS pixel (per window point on a desktop); 1 unless told.
  void setScreenDensity(double pixelsPerCssPixel) { density_ = pixelsPerCssPixel; }
  double screenDensity() const { return density_; }
  EdgeSmoothingMode edgeSmoothingMode() const { return smoothingMode_; }
  // Whether frames are drawn through the pass now.
  bool edgeSmoothing() const {
    return edgeSmoothingWanted(smoothingMode_, screenSamples_, density_) && !smoothing_.failed();
  }
  // Samples per pixel of the framebuffer current at init (the screen's); 0 without multisampling.
  int screenSamples() const { return screenSamples_; }

 private:
  struct GpuChunk;
  struct Programs;
  void drawScene(engine::Engine& engine, int width, int height);
  void drawUi(engine::Engine& engine, int width, int height);
  void upload(const Chunk& chunk, GpuChunk& gpu);
  void drawParticles(const std::vector<engine::EmitterItem>& emitters, const engine::CameraItem& camera,
                     float dt, long long frame);
  unsigned texture(const std::string& name);
  bool hasTexture(const std::string& name);
  Font* font(const std::string& name);
  void syncFontAtlas(Font& font);

  std::filesystem::path contentDir_;
  bool gles_;
  std::unique_ptr<Programs> programs_;
  SceneBatcher batcher_;
  // The render list and its meshesVersion() the batcher last took: the same again means every
  // mesh is as the batcher has it.
  const void* batchedList_ = nullptr;
  std::uint64_t batchedMeshes_ = 0;
  Particles particles_;
  unsigned particleVao_ = 0, particleVbo_ = 0;
  std::size_t particleCapacity_ = 0;
  long long particleFrame_ = -1;  // drawing a frame again (a screenshot) does not age the drops
  std::map<std::uint64_t, std::unique_ptr<GpuChunk>> gpuChunks_;
  std::map<std::string, unsigned> textures_;  // 0: looked for and missing
  unsigned white_ = 0;
  unsigned emptyVao_ = 0;
  std::map<std::string, std::unique_ptr<Font>> fonts_;                      // null: looked for and missing
  std::map<const Font*, std::pair<unsigned, std::uint64_t>> fontTextures_;  // texture, atlas version
  UiBatch ui_;
  std::vector<engine::UiDrawItem> overlay_;
  unsigned uiVao_ = 0, uiVbo_ = 0;
  std::size_t uiCapacity_ = 0;
  RenderStats stats_;
  EdgeSmoothing smoothing_;
  PixelRect sceneEdges_;  // the screen round this frame's shapes, for the pass
  EdgeSmoothingMode smoothingMode_ = EdgeSmoothingMode::Auto;
  int screenSamples_ = 0;
  double density_ = 1.0;
};

}  // namespace render
