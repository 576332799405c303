/*
 * Draws a frame with OpenGL: the world from the engine's render list, then the UI over it. init()
 * must succeed, with a context current, before draw(). In each draw() the batcher's chunks are
 * mirrored into GPU buffers keyed by chunk id, each camera draws them layer by layer, the optional
 * edge smoothing resolves the result, and the UI is built into one vertex buffer and drawn in
 * segments. Textures and fonts are loaded the first time their name is asked for and kept until
 * the renderer goes; a name that fails is remembered too and is drawn with a white texel.
 */
#include "platform/gles/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Projection.h"
#include "engine/render/RenderList.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/Gui.h"
#include "platform/gles/Font.h"
#include "platform/gles/FontLookup.h"
#include "platform/gles/Gl.h"
#include "platform/gles/Shaders.h"

namespace render {
namespace {

// Compiled without asking how it went: each question waits for the driver (in a browser, for
// another process). A shader that did not compile fails its program's link, and only then are
// the shaders' own logs read.
GLuint compile(GLenum type, const std::string& source) {
  const GLuint s = glCreateShader(type);
  const char* text = source.c_str();
  // The null length array tells GL the text ends at its zero byte. GL copies it here, so source
  // need not outlive the call.
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  return s;
}

// Why a program did not link: a shader's compile log if one failed, else the link's own.
std::string linkFailure(GLuint program, GLuint vertex, GLuint fragment) {
  // Zero-filled, so a driver that writes nothing still leaves an empty string; a longer log is cut
  // to fit.
  char log[2048] = {};
  for (const auto& [shader, kind] : {std::pair{vertex, "vertex"}, std::pair{fragment, "fragment"}}) {
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
      glGetShaderInfoLog(shader, sizeof log, nullptr, log);
      return std::string(kind) + " shader: " + log;
    }
  }
  glGetProgramInfoLog(program, sizeof log, nullptr, log);
  return std::string("link: ") + log;
}

// Gives 0 and fills error when the program does not link. The header goes in front of both sources
// because #version has to come before anything else in a shader.
GLuint link(const char* header, const char* vs, const char* fs, std::string& error) {
  const GLuint v = compile(GL_VERTEX_SHADER, std::string(header) + vs);
  const GLuint f = compile(GL_FRAGMENT_SHADER, std::string(header) + fs);
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    // Has to run before the shaders are deleted below, since it reads their compile status and
    // logs.
    error = linkFailure(p, v, f);
    glDeleteProgram(p);
    p = 0;
  }
  // A shader still attached to a program is only marked here; GL frees it when the program is
  // deleted.
  glDeleteShader(v);
  glDeleteShader(f);
  return p;
}

void setVec3(GLint loc, glm::vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }

// With an array buffer bound, GL reads the pointer argument of glVertexAttribPointer as a byte
// offset into that buffer.
const void* offsetOf(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// The scene's vertex layout on the bound vertex array and array buffer.
void sceneAttributes() {
  const GLsizei stride = sizeof(BakedVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(BakedVertex, position)));
  glEnableVertexAttribArray(1);
  // The signed bytes are normalised, so 127 reaches the shader as 1 and -127 as -1; the colour
  // bytes below map 0..255 to 0..1 in the same way. The locations 0 to 3 have to agree with the
  // scene's vertex shader.
  glVertexAttribPointer(1, 4, GL_BYTE, GL_TRUE, stride, offsetOf(offsetof(BakedVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, offsetOf(offsetof(BakedVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(BakedVertex, uv)));
}

}  // namespace

struct Renderer::Programs {
  GLuint scene = 0, sky = 0, ui = 0;
  // init() fills these structs by position, and all the fields are GLint, so a field moved here
  // without moving its lookup there still compiles and sends values to the wrong uniform.
  struct {
    GLint viewProj, texture, lightDir, lightColor, skyAmbient, groundAmbient, cameraPos, cameraForward,
        fogColor, fog;
  } s{};
  struct {
    GLint invViewProj, zenith, horizon, below;
  } k{};
  struct {
    GLint screen, texture;
  } u{};
};

// Owns one chunk's vertex array and its two buffers. A copy would delete the same GL names twice,
// so the renderer holds each one through a unique_ptr; erasing the map entry frees the GPU memory,
// which needs the context to be current.
struct Renderer::GpuChunk {
  GLuint vao = 0, vbo = 0, ibo = 0;
  // Counted in elements, not bytes: the room allocated, which may be more than the chunk fills.
  std::size_t vertexCapacity = 0, indexCapacity = 0;
  ~GpuChunk() {
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
  }
};

Renderer::Renderer(std::filesystem::path contentDir, bool gles)
    : contentDir_(std::move(contentDir)), gles_(gles), programs_(std::make_unique<Programs>()) {}

// Needs the context current. Handles are tested first because init() can stop halfway, and a
// texture that failed to load is stored as 0.
Renderer::~Renderer() {
  gpuChunks_.clear();
  for (auto& [name, t] : textures_)
    if (t) glDeleteTextures(1, &t);
  for (auto& [font, t] : fontTextures_) glDeleteTextures(1, &t.first);
  if (white_) glDeleteTextures(1, &white_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
  if (uiVbo_) glDeleteBuffers(1, &uiVbo_);
  if (uiVao_) glDeleteVertexArrays(1, &uiVao_);
  if (programs_->scene) glDeleteProgram(programs_->scene);
  if (programs_->sky) glDeleteProgram(programs_->sky);
  if (programs_->ui) glDeleteProgram(programs_->ui);
}

// Links the programs, looks up their uniforms and sets up the vertex arrays that last as long as
// the renderer. On false, error says why, and what was already stored in members is left for the
// destructor.
bool Renderer::init(std::string& error) {
  const char* header = gles_ ? "#version 300 es\n" : "#version 330 core\n";
  Programs& p = *programs_;
  p.scene = link(header, shaders::kSceneVertex, shaders::kSceneFragment, error);
  if (!p.scene) return false;
  p.sky = link(header, shaders::kSkyVertex, shaders::kSkyFragment, error);
  if (!p.sky) return false;
  p.ui = link(header, shaders::kUiVertex, shaders::kUiFragment, error);
  if (!p.ui) return false;
  const std::string around = shaders::kEdgeNeighbourhood;
  // The joined source is a temporary that lives to the end of this full expression, so its c_str()
  // stays valid throughout link().
  const GLuint find =
      link(header, shaders::kSmoothVertex, (around + shaders::kEdgeFindFragment).c_str(), error);
  if (!find) return false;
  const GLuint smooth =
      link(header, shaders::kSmoothVertex, (around + shaders::kSmoothFragment).c_str(), error);
  if (!smooth) {
    // Nothing else knows this program yet: the destructor frees only those in programs_, and
    // smoothing_ is given the pair together below.
    glDeleteProgram(find);
    return false;
  }
  smoothing_.init(find, smooth);
  // Asks about the framebuffer bound at this moment. draw() later uses the count to decide on edge
  // smoothing.
  glGetIntegerv(GL_SAMPLES, &screenSamples_);
  const auto at = [](GLuint prog, const char* name) { return glGetUniformLocation(prog, name); };
  p.s = {at(p.scene, "uViewProj"),   at(p.scene, "uTexture"),       at(p.scene, "uLightDir"),
         at(p.scene, "uLightColor"), at(p.scene, "uSkyAmbient"),    at(p.scene, "uGroundAmbient"),
         at(p.scene, "uCameraPos"),  at(p.scene, "uCameraForward"), at(p.scene, "uFogColor"),
         at(p.scene, "uFog")};
  p.k = {at(p.sky, "uInvViewProj"), at(p.sky, "uZenith"), at(p.sky, "uHorizon"), at(p.sky, "uBelow")};
  p.u = {at(p.ui, "uScreen"), at(p.ui, "uTexture")};

  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const std::uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // GL's default minifying filter wants mipmaps, and a texture without them counts as incomplete
  // and does not sample its texel.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // Holds no attributes. A core context refuses to draw without a vertex array bound, and the
  // sky's triangle is drawn with this one.
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  // Bound before the attributes are set, because each glVertexAttribPointer records the buffer
  // bound at that time. Later reallocations keep the same buffer name, so the layout stays valid.
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  sceneAttributes();
  glBindVertexArray(0);
  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  const GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(UiVertex, local)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(3);
  // The only attribute here stored as bytes; normalising turns 255 into 1.0. The others are plain
  // floats.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, offsetOf(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(UiVertex, shape)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(UiVertex, fill)));
  glBindVertexArray(0);

  // GL keeps an error until it is asked for, so this one question covers all the setup calls
  // above.
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(e) + " while setting up";
    return false;
  }
  return true;
}

// Null when no font was found. The null is stored as well, so the search through the candidates
// happens once a name and not on every frame. The font stays at one address while the map grows,
// which syncFontAtlas relies on for its key.
Font* Renderer::font(const std::string& name) {
  auto it = fonts_.find(name);
  if (it != fonts_.end()) return it->second.get();
  return (fonts_[name] = loadFontByName(contentDir_, name)).get();
}

void Renderer::syncFontAtlas(Font& f) {
  // A font seen for the first time gets a fresh entry with texture 0 and version 0. The test below
  // therefore looks at the texture too: version 0 could equal that of an atlas still without
  // glyphs.
  auto& [tex, version] = fontTextures_[&f];
  if (tex && version == f.atlasVersion()) return;
  if (!tex) {
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Sends the whole atlas, 1024 x 1024 bytes or 1 MiB, whenever its version has moved, however few
  // glyphs were added.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               f.atlas().data());
  version = f.atlasVersion();
}

// Loads the texture as a side effect. White stands for both "no name" and "failed", so an empty
// name gives false as well.
bool Renderer::hasTexture(const std::string& name) { return texture(name) != white_; }

// Gives a GL name that can always be bound, with white_ standing in on failure. It may bind
// textures itself while loading, so callers bind the result afterwards.
unsigned Renderer::texture(const std::string& name) {
  if (name.empty()) return white_;
  if (name.rfind(kFontTexturePrefix, 0) == 0) {
    Font* f = font(name.substr(std::string(kFontTexturePrefix).size()));
    if (!f) return white_;
    // Runs on every request, since glyphs may have been added since the last one; when the version
    // is unchanged it returns at once.
    syncFontAtlas(*f);
    return fontTextures_[f].first;
  }
  auto it = textures_.find(name);
  // A stored 0 is an earlier failure: it is answered with white, without reading the file or
  // warning again.
  if (it != textures_.end()) return it->second ? it->second : white_;
  GLuint t = 0;
  Image img;
  std::string error;
  // Keeps the lookup under Textures: ".." could climb out of the folder, and joining a path that
  // starts with '/' would replace contentDir_ altogether. A name refused here leaves error empty,
  // so the warning carries no reason.
  const bool safe = name.find("..") == std::string::npos && name.front() != '/';
  if (safe && loadPng(contentDir_ / "Textures" / (name + ".png"), img, error)) {
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go in bottom first, so texture v grows upward as the content's atlas expects.
    std::vector<std::uint8_t> flipped(img.rgba.size());
    // In a picture of 4 rows, row 0 is copied to row 3 and row 1 to row 2.
    const std::size_t row = static_cast<std::size_t>(img.width) * 4;
    for (int y = 0; y < img.height; ++y)
      std::copy_n(
          img.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
          flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(img.height - 1 - y)));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    // Has to follow the upload of level 0, from which the smaller levels are made; the minifying
    // filter set next samples them.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else {
    engine::Log::warning("renderer: no texture '" + name + "'" + (error.empty() ? "" : " (" + error + ")") +
                         "; drawing it plain");
  }
  // Stored even when t is 0, which is what makes a failure remembered.
  textures_[name] = t;
  return t ? t : white_;
}

namespace {
// One of a chunk's buffers to the GPU: the whole of it when it is new or outgrew its room (with
// room to grow, so members joining later are sub-buffer updates), else only its changed ranges.
// Gives the bytes sent.
template <class T>
std::size_t uploadBuffer(GLenum target, const std::vector<T>& data, const std::vector<Range>& dirty,
                         bool whole, std::size_t& capacity, std::size_t minCapacity) {
  const std::size_t size = sizeof(T);
  if (whole || data.size() > capacity) {
    // A quarter more than needed, but no less than the minimum: 1000 elements get room for 1250,
    // while 100 would get 125 and so get 1024.
    capacity = std::max<std::size_t>(data.size() + data.size() / 4, minCapacity);
    glBufferData(target, static_cast<GLsizeiptr>(capacity * size), nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(data.size() * size), data.data());
    return data.size() * size;
  }
  std::size_t sent = 0;
  for (const Range& r : dirty) {
    // A range may reach past the end if the data has shrunk since it was marked; the part beyond
    // is cut off, and a range with nothing left is skipped.
    const std::size_t end = std::min<std::size_t>(r.end, data.size());
    if (r.begin >= end) continue;
    glBufferSubData(target, static_cast<GLintptr>(r.begin * size),
                    static_cast<GLsizeiptr>((end - r.begin) * size), data.data() + r.begin);
    sent += (end - r.begin) * size;
  }
  return sent;
}
}  // namespace

// Sends one chunk's changes. Binding the vertex array first also brings back its index buffer, so
// the second call writes to this chunk's indices.
void Renderer::upload(const Chunk& c, GpuChunk& g) {
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  stats_.uploadedBytes +=
      uploadBuffer(GL_ARRAY_BUFFER, c.vertices, c.dirtyVertices, c.whole, g.vertexCapacity, 1024);
  // The element buffer is part of the vertex array's state.
  stats_.uploadedBytes +=
      uploadBuffer(GL_ELEMENT_ARRAY_BUFFER, c.indices, c.dirtyIndices, c.whole, g.indexCapacity, 1536);
}

// Brings the batches and their buffers up to date, then draws every camera in list order into the
// framebuffer that draw() left bound.
void Renderer::drawScene(engine::Engine& engine, int width, int height) {
  auto* list = engine.findService<engine::RenderList>();
  static const std::vector<engine::RenderItem> none;
  // Batches are rebuilt only when the list is another one or its mesh version has moved, so a
  // still scene skips this work. Without a list the batcher is given no items, which empties the
  // scene.
  if (!list || list != batchedList_ || list->meshesVersion() != batchedMeshes_) {
    batcher_.update(list ? list->items() : none);
    batchedList_ = list;
    batchedMeshes_ = list ? list->meshesVersion() : 0;
  }

  // Buffers follow the chunks: new ones made, dropped ones freed.
  for (auto it = gpuChunks_.begin(); it != gpuChunks_.end();) {
    const bool alive = std::any_of(batcher_.chunks().begin(), batcher_.chunks().end(),
                                   [&](const auto& c) { return c->id == it->first; });
    it = alive ? std::next(it) : gpuChunks_.erase(it);
  }
  for (const auto& c : batcher_.chunks()) {
    auto& g = gpuChunks_[c->id];
    if (!g) {
      g = std::make_unique<GpuChunk>();
      glGenVertexArrays(1, &g->vao);
      glGenBuffers(1, &g->vbo);
      glGenBuffers(1, &g->ibo);
      glBindVertexArray(g->vao);
      // Both buffers are bound while the vertex array is: the index buffer binding is stored in
      // it, and sceneAttributes() ties the attributes to the bound vertex buffer.
      glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
      sceneAttributes();
      // New buffers hold nothing, so the chunk's dirty ranges alone would not be enough.
      c->whole = true;
    }
    upload(*c, *g);
  }
  // Comes after the loop, because upload() reads each chunk's whole flag and dirty ranges.
  batcher_.markUploaded();
  glBindVertexArray(0);

  static const std::vector<engine::CameraItem> noCameras;
  const auto& cameras = list ? list->cameras() : noCameras;
  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  const Programs& p = *programs_;
  // Without a camera the frame is one flat colour, and no sky or particles are drawn. With cameras
  // the colour buffer is not cleared here, as the first one's sky fills the pixels left open.
  if (cameras.empty()) {
    glClearColor(0.19f, 0.3f, 0.47f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }

  // Stands in when the list has no light. When it has several, only the first is used.
  engine::LightItem light;
  light.direction = glm::normalize(glm::vec3(0.37f, -0.77f, 0.53f));
  light.color = glm::vec4(1.f);
  light.ambientColor = glm::vec4(0.45f, 0.48f, 0.55f, 1.f);
  if (list && !list->lights().empty()) light = list->lights().front();

  bool first = true;
  for (const engine::CameraItem& cam : cameras) {
    // Both limits serve only the fog range below; the projection is given cam itself. A far clip
    // too close or behind is pushed out to twice the near one.
    const float nearClip = std::max(cam.nearClip, 0.001f);
    const float farClip = std::max(cam.farClip, nearClip * 2.f);
    // The engine's projection, the one the game projects its points through.
    const glm::mat4 viewProj = engine::cameraProjection(cam, aspect) * cam.view;
    // Where the scene's edges can be: round its shapes, the backdrops (the ground, far in the
    // haze, and the sky) left out.
    for (const auto& c : batcher_.chunks())
      if (c->layer != Layer::Backdrop && !c->vertices.empty() && c->lo.x <= c->hi.x)
        sceneEdges_ = unite(sceneEdges_, screenRectOf(viewProj, c->lo, c->hi, width, height));
    const glm::vec3 clear(cam.clearColor);
    // Also the fog colour, so distant surfaces fade into the colour the sky is given at its
    // horizon.
    const glm::vec3 horizon = glm::mix(clear, glm::vec3(1.f, 0.97f, 0.92f), 0.5f);
    // glClear obeys the depth mask, so writing must be on for the depth to be cleared.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Later cameras draw over the earlier picture with a fresh depth buffer. A sky of their own
    // would cover that picture wherever they have no geometry.
    const bool sky = first;
    first = false;

    // The sun keeps its bearing to the camera, so whichever wall is played is lit alike.
    const float yaw = std::atan2(cam.forward.x, cam.forward.z);
    const glm::vec3 l = light.direction;
    // Turns the light about y by the camera's heading. Facing +z the yaw is 0 and l is unchanged;
    // facing +x the yaw is 90 degrees and (x, y, z) becomes (z, y, -x), so the default (0.37,
    // -0.77, 0.53) turns into (0.53, -0.77, -0.37).
    const glm::vec3 dir(l.x * std::cos(yaw) + l.z * std::sin(yaw), l.y,
                        -l.x * std::sin(yaw) + l.z * std::cos(yaw));
    const glm::vec3 ambient(light.ambientColor);

    glUseProgram(p.scene);
    glUniformMatrix4fv(p.s.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(p.s.texture, 0);
    setVec3(p.s.lightDir, glm::normalize(dir));
    setVec3(p.s.lightColor, glm::vec3(light.color) * light.intensity);
    // A little hemisphere light: faces turned up see the sky, faces turned down the ground.
    setVec3(p.s.skyAmbient, ambient * 0.9f);
    setVec3(p.s.groundAmbient, ambient * 0.7f);
    setVec3(p.s.cameraPos, cam.position);
    setVec3(p.s.cameraForward, glm::normalize(cam.forward));
    setVec3(p.s.fogColor, horizon);
    glUniform2f(p.s.fog, farClip * 0.2f, farClip * 0.6f);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    // Equal depth must pass: the sky lies at the far plane, where the cleared depth is already 1.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // our meshes wind so; see Meshes.h
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    auto drawLayer = [&](Layer layer) {
      for (const auto& c : batcher_.chunks()) {
        if (c->layer != layer || c->indices.empty()) continue;
        glBindTexture(GL_TEXTURE_2D, texture(c->texture));
        // The entry exists for every chunk, since the loop above has just made any that was
        // lacking.
        glBindVertexArray(gpuChunks_[c->id]->vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c->indices.size()), GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
      }
    };
    drawLayer(Layer::Opaque);
    // Drawn after the opaque shapes, so the depth test rejects the backdrop's pixels hidden behind
    // them.
    drawLayer(Layer::Backdrop);
    if (sky) {
      // After the opaque world, at the far plane: only the pixels nothing covers are shaded.
      glDisable(GL_CULL_FACE);
      glDepthMask(GL_FALSE);
      glUseProgram(p.sky);
      glUniformMatrix4fv(p.k.invViewProj, 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
      setVec3(p.k.zenith, glm::mix(clear, glm::vec3(0.3f, 0.55f, 0.9f), 0.45f));
      setVec3(p.k.horizon, horizon);
      setVec3(p.k.below, horizon * 0.92f);
      glBindVertexArray(emptyVao_);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++stats_.drawCalls;
      glUseProgram(p.scene);
      glEnable(GL_CULL_FACE);
    }
    glEnable(GL_BLEND);
    // Alpha has its own factors so that blending keeps an opaque pixel opaque: 0.5 over 1 gives
    // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent shapes are still tested against the depth but do not write it, so one does not
    // hide another drawn after it.
    glDepthMask(GL_FALSE);
    drawLayer(Layer::Translucent);
    // Only the first camera draws particles, relying on the scene program and blending set above.
    // The list cannot be null here, since the cameras came from it.
    if (sky) drawParticles(list->emitters(), cam, engine.time().deltaTime, engine.time().frameCount);
    // Writing goes back on for the next camera's depth clear and opaque layer.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
  }
  glBindVertexArray(0);
}

void Renderer::drawParticles(const std::vector<engine::EmitterItem>& emitters, const engine::CameraItem& cam,
                             float dt, long long frame) {
  // The camera's right and up axes are the rows of its view rotation.
  const glm::vec3 right(cam.view[0][0], cam.view[1][0], cam.view[2][0]);
  const glm::vec3 up(cam.view[0][1], cam.view[1][1], cam.view[2][1]);
  // Drops move once per engine frame: drawing the same frame again reuses the baked vertices and
  // does not age them twice.
  if (frame != particleFrame_) particles_.update(emitters, dt, right, up);
  particleFrame_ = frame;
  stats_.particles = particles_.live();
  const auto& v = particles_.vertices();
  if (v.empty()) return;
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  const std::size_t bytes = v.size() * sizeof(BakedVertex);
  if (bytes > particleCapacity_) {
    // Doubling leaves room for growth, and the room never shrinks. At most 2000 drops of 6
    // triangles are baked, so v stays within 36000 vertices.
    particleCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), v.data());
  stats_.uploadedBytes += bytes;
  // The drops are shaded by the scene program, which samples a texture; white leaves their look to
  // the vertex colours.
  glBindTexture(GL_TEXTURE_2D, white_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
  ++stats_.drawCalls;
}

void Renderer::drawUi(engine::Engine& engine, int width, int height) {
  auto* canvas = engine.findService<engine::CanvasDrawList>();
  auto* gui = engine.findService<engine::GuiDrawList>();
  static const std::vector<engine::UiDrawItem> noItems;
  static const std::vector<engine::GuiDrawItem> noGui;
  const float scale = engine::Canvas::scaleFor({static_cast<float>(width), static_cast<float>(height)},
                                               {1080.f, 1920.f}, 0.5f);
  UiSources sources;
  sources.font = [this](const std::string& name) { return font(name); };
  sources.texture = [this](const std::string& name) { return hasTexture(name); };
  // Laying out text can add glyphs to a font's atlas, so all the vertices are built before the
  // segments are drawn; texture() then uploads an atlas that already holds them.
  buildUi(ui_, canvas ? canvas->items() : noItems, gui ? gui->items() : noGui, overlay_, scale, sources);
  stats_.uiVertices = ui_.vertices.size();
  if (ui_.vertices.empty()) return;

  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  const std::size_t bytes = ui_.vertices.size() * sizeof(UiVertex);
  if (bytes > uiCapacity_) {
    uiCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), ui_.vertices.data());
  stats_.uploadedBytes += bytes;

  // With no depth test, the order of the segments decides what covers what: later ones lie on top.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(programs_->ui);
  glUniform2f(programs_->u.screen, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(programs_->u.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  for (const UiSegment& seg : ui_.segments) {
    glBindTexture(GL_TEXTURE_2D, texture(seg.texture));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(seg.first), static_cast<GLsizei>(seg.count));
    ++stats_.drawCalls;
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// Draws one frame and updates the statistics. drawCalls and uploadedBytes start from zero each
// time, while the totals and the frame count keep growing.
void Renderer::draw(engine::Engine& engine, int width, int height) {
  stats_.drawCalls = 0;
  stats_.uploadedBytes = 0;
  glViewport(0, 0, width, height);
  // begin() is called only if smoothing is wanted. If it gives false, the scene is drawn all the
  // same and the resolve is skipped.
  const bool smooth = edgeSmoothingWanted(smoothingMode_, screenSamples_, density_) &&
                      smoothing_.begin(width, height, screenSamples_ <= 1);
  // Emptied before the scene because drawScene() widens it by every chunk of every camera;
  // resolve() then gets the united area.
  sceneEdges_ = {};
  drawScene(engine, width, height);
  if (smooth) {
    smoothing_.resolve(width, height, sceneEdges_);
    stats_.drawCalls += 2;
  }
  // The UI's own shapes and glyphs are smooth already: drawn after the pass, as they are.
  drawUi(engine, width, height);
  stats_.chunks = batcher_.chunks().size();
  stats_.sceneVertices = batcher_.stats().vertices;
  stats_.sceneItems = batcher_.stats().items;
  ++stats_.frames;
  stats_.drawCallsTotal += stats_.drawCalls;
  stats_.uploadedBytesTotal += static_cast<long long>(stats_.uploadedBytes);
}

// Reads the framebuffer bound for reading, so it has to be called while the finished frame is
// still there.
Image Renderer::readPixels(int width, int height) const {
  Image img;
  img.width = width;
  img.height = height;
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL reads bottom row first; images are stored top first.
  img.rgba.resize(raw.size());
  // In a picture of 3 rows, GL's row 0 lands in row 2 and row 1 stays where it is.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(
        raw.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
        img.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)));
  // Alpha left over from blending says nothing about the picture, so each fourth byte is made
  // opaque.
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

}  // namespace render
