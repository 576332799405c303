#include "platform/gles/EdgeSmoothing.h"

#include <algorithm>
#include <cmath>
#include <glm/vec4.hpp>

#include "engine/core/Log.h"
#include "platform/gles/Gl.h"

namespace render {

bool parseEdgeSmoothingMode(const std::string& text, EdgeSmoothingMode& mode) {
  if (text == "auto")
    mode = EdgeSmoothingMode::Auto;
  else if (text == "on")
    mode = EdgeSmoothingMode::On;
  else if (text == "off")
    mode = EdgeSmoothingMode::Off;
  else
    return false;
  return true;
}

const char* edgeSmoothingModeName(EdgeSmoothingMode mode) {
  switch (mode) {
    case EdgeSmoothingMode::On:
      return "on";
    case EdgeSmoothingMode::Off:
      return "off";
    default:
      return "auto";
  }
}

bool edgeSmoothingWanted(EdgeSmoothingMode mode, int screenSamples, double pixelsPerCssPixel) {
  if (mode == EdgeSmoothingMode::Auto) return screenSamples <= 1 && !(pixelsPerCssPixel >= kDenseScreen);
  return mode == EdgeSmoothingMode::On;
}

PixelRect screenRectOf(const glm::mat4& viewProj, glm::vec3 lo, glm::vec3 hi, int width, int height) {
  const PixelRect whole{0, 0, width, height};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < 8; ++i) {
    const glm::vec4 c =
        viewProj * glm::vec4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1.f);
    if (!(c.w > 1e-6f)) return whole;
    const float x = (c.x / c.w * 0.5f + 0.5f) * static_cast<float>(width);
    const float y = (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(height);
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  // Off the screen (or not a number) on any side: nothing of the box shows there.
  const auto clampTo = [](float v, int top) { return std::clamp(v, 0.f, static_cast<float>(top)); };
  if (!(x1 > 0.f && y1 > 0.f && x0 < static_cast<float>(width) && y0 < static_cast<float>(height))) return {};
  const int left = static_cast<int>(std::floor(clampTo(x0, width)));
  const int bottom = static_cast<int>(std::floor(clampTo(y0, height)));
  const int right = static_cast<int>(std::ceil(clampTo(x1, width)));
  const int top = static_cast<int>(std::ceil(clampTo(y1, height)));
  return {left, bottom, right - left, top - bottom};
}

PixelRect unite(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

PixelRect grown(const PixelRect& r, int by, int width, int height) {
  if (r.empty()) return r;
  const int x0 = std::max(0, r.x - by), y0 = std::max(0, r.y - by);
  const int x1 = std::min(width, r.x + r.w + by), y1 = std::min(height, r.y + r.h + by);
  return {x0, y0, x1 - x0, y1 - y0};
}

EdgeSmoothing::~EdgeSmoothing() {
  release();
  if (copy_) glDeleteTextures(1, &copy_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
  if (findProgram_) glDeleteProgram(findProgram_);
}

void EdgeSmoothing::release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names let release() run again without deleting twice, and make begin() build a new
  // target.
  framebuffer_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

void EdgeSmoothing::init(unsigned findProgram, unsigned blendProgram) {
  findProgram_ = findProgram;
  findSceneLoc_ = glGetUniformLocation(findProgram_, "uScene");
  findCopyLoc_ = glGetUniformLocation(findProgram_, "uCopy");
  program_ = blendProgram;
  sceneLoc_ = glGetUniformLocation(program_, "uScene");
  texelLoc_ = glGetUniformLocation(program_, "uTexel");
  glGenVertexArrays(1, &vao_);
}

bool EdgeSmoothing::begin(int width, int height, bool onScreen) {
  if (failed_ || !program_ || !findProgram_) return false;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen_);
  onScreen_ = onScreen && !noCopy_;
  if (onScreen_) return true;
  if (!framebuffer_ || width != width_ || height != height_) {
    release();
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    // Linear: the pass reads between pixels along an edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      engine::Log::warning("renderer: no offscreen target for edge smoothing (status " +
                           std::to_string(status) + "); edges are drawn as they come");
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen_));
      release();
      failed_ = true;
      return false;
    }
    width_ = width;
    height_ = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return true;
}

// The screen's pixels in `part` to the copy, made at the screen's size (and its colour format,
// which a copy needs) the first time and on a resize. False, with the offscreen target used from
// the next frame on, when this screen cannot be copied.
bool EdgeSmoothing::copyScreen(int width, int height, const PixelRect& part) {
  glActiveTexture(GL_TEXTURE0);
  if (copy_ && copyWidth_ == width && copyHeight_ == height) {
    glBindTexture(GL_TEXTURE_2D, copy_);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, part.x, part.y, part.x, part.y, part.w, part.h);
    return true;
  }
  if (!copy_) glGenTextures(1, &copy_);
  glBindTexture(GL_TEXTURE_2D, copy_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  while (glGetError() != GL_NO_ERROR) {
  }
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, width, height, 0);
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
    engine::Log::warning("renderer: the screen cannot be copied for edge smoothing (error " +
                         std::to_string(error) + "); the scene is drawn offscreen");
    glDeleteTextures(1, &copy_);
    copy_ = 0;
    noCopy_ = true;
    return false;
  }
  copyWidth_ = width;
  copyHeight_ = height;
  return true;
}

// Both passes over the bound framebuffer, reading the texture bound to unit 0: the first marks
// edges at depth 0.5 (after copying every pixel when copyColour), the second, drawn at depth
// 0.5, blends where the depth test finds a mark.
void EdgeSmoothing::passes(float texelX, float texelY, bool copyColour) {
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  glUseProgram(findProgram_);
  glUniform1i(findSceneLoc_, 0);
  if (copyColour) {
    glDisable(GL_DEPTH_TEST);
    glUniform1i(findCopyLoc_, 1);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glUniform1i(findCopyLoc_, 0);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthFunc(GL_EQUAL);
  glDepthMask(GL_FALSE);
  glUseProgram(program_);
  glUniform1i(sceneLoc_, 0);
  glUniform2f(texelLoc_, texelX, texelY);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthFunc(GL_LEQUAL);  // the scene's
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

void EdgeSmoothing::resolve(int width, int height, const PixelRect& edges) {
  if (onScreen_) {
    // The passes run over the shapes and a pixel round them (the pixel beside an edge is an edge
    // pixel too); the copy holds what their reads reach: one pixel across, four and a half
    // along an edge.
    const PixelRect work = grown(edges, 2, width, height);
    if (work.empty()) return;
    if (!copyScreen(width, height, grown(work, 6, width, height))) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(work.x, work.y, work.w, work.h);
    passes(1.f / static_cast<float>(width), 1.f / static_cast<float>(height), false);
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen_));
  glViewport(0, 0, width, height);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  // The screen's depth is last frame's, marks and all: cleared, so only this frame's count.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  passes(1.f / static_cast<float>(width_), 1.f / static_cast<float>(height_), true);
}

}  // namespace render
