#include "platform/gles/EdgeSmoothing.h"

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

EdgeSmoothing::~EdgeSmoothing() {
  release();
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
  if (findProgram_) glDeleteProgram(findProgram_);
}

void EdgeSmoothing::release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

void EdgeSmoothing::init(unsigned findProgram, unsigned blendProgram) {
  findProgram_ = findProgram;
  findSceneLoc_ = glGetUniformLocation(findProgram_, "uScene");
  program_ = blendProgram;
  sceneLoc_ = glGetUniformLocation(program_, "uScene");
  texelLoc_ = glGetUniformLocation(program_, "uTexel");
  glGenVertexArrays(1, &vao_);
}

bool EdgeSmoothing::begin(int width, int height) {
  if (failed_ || !program_ || !findProgram_) return false;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen_);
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

void EdgeSmoothing::resolve(int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen_));
  glViewport(0, 0, width, height);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  glBindVertexArray(vao_);
  // Every pixel copied, the edges marked at depth 0 and the rest at 1.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glUseProgram(findProgram_);
  glUniform1i(findSceneLoc_, 0);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // The blend, drawn at depth 0.5, passes only over the marks; the depth buffer is left as is.
  glDepthFunc(GL_GREATER);
  glDepthMask(GL_FALSE);
  glUseProgram(program_);
  glUniform1i(sceneLoc_, 0);
  glUniform2f(texelLoc_, 1.f / static_cast<float>(width_), 1.f / static_cast<float>(height_));
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthFunc(GL_LEQUAL);  // the scene's
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

}  // namespace render
