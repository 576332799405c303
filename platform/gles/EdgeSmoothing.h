#pragma once
// Smooth edges where the screen has no multisampling (a software renderer, a browser's dense
// drawing buffer), in two passes over the scene as drawn: one marks contrasting edges in the
// screen's depth buffer (kEdgeFindFragment), the other blends only the marked pixels along their
// edge (kSmoothFragment). On a screen without multisampling the scene is drawn on the screen
// itself, and only the part of it that can hold edges (the box round the scene's shapes, the
// backdrops left out) is copied to a texture and passed over; a multisampled screen (the pass
// asked for there) gets the scene drawn into an offscreen target of its size, copied to the
// screen whole before the passes. The UI is drawn after it, unfiltered. Needs a current context
// and a screen with a depth buffer.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>

namespace render {

enum class EdgeSmoothingMode {
  Auto,  // wherever the screen has no multisampling and its pixels are not dense
  On,    // always (over multisampling too, which the offscreen target then lacks)
  Off,
};

// "auto", "on", "off"; false for anything else.
bool parseEdgeSmoothingMode(const std::string& text, EdgeSmoothingMode& mode);
const char* edgeSmoothingModeName(EdgeSmoothingMode mode);
// A screen drawn at this many pixels or more per CSS pixel (or per window point) is dense: a
// stair of one of its pixels is a third of a point or less, too fine to see, and the pass, which
// costs every pixel, is not worth its price there.
inline constexpr double kDenseScreen = 2.0;
// Whether a screen with this many samples per pixel, drawn at this many pixels per CSS pixel,
// gets the pass in this mode.
bool edgeSmoothingWanted(EdgeSmoothingMode mode, int screenSamples, double pixelsPerCssPixel = 1.0);

// A rectangle of the screen in pixels, counted from the lower left as GL does.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const PixelRect&) const = default;
};
// The pixels a world box lands on through viewProj, on a width x height screen (whole pixels
// round it); the whole screen when part of the box is at or behind the eye.
PixelRect screenRectOf(const glm::mat4& viewProj, glm::vec3 lo, glm::vec3 hi, int width, int height);
// The smallest rectangle holding both (either may be empty).
PixelRect unite(const PixelRect& a, const PixelRect& b);
// r grown by `by` pixels each way, kept on the width x height screen.
PixelRect grown(const PixelRect& r, int by, int width, int height);

class EdgeSmoothing {
 public:
  EdgeSmoothing() = default;
  ~EdgeSmoothing();
  EdgeSmoothing(const EdgeSmoothing&) = delete;
  EdgeSmoothing& operator=(const EdgeSmoothing&) = delete;

  // Takes the linked programs that find edges (kSmoothVertex, kEdgeFindFragment) and blend them
  // (kSmoothVertex, kSmoothFragment), now owned here.
  void init(unsigned findProgram, unsigned blendProgram);
  // Before the scene. On a screen without multisampling (onScreen) nothing changes: the scene is
  // drawn there. Otherwise, or when the screen could not be copied, binds the offscreen target,
  // width x height, making or resizing it first. False (and the screen's framebuffer left bound)
  // when this context cannot make one.
  bool begin(int width, int height, bool onScreen);
  // After the scene: the two passes, onto the framebuffer that was bound at begin; on the screen
  // only over `edges` (where the scene's shapes are; empty: nothing to smooth). The depth test is
  // off afterwards and that framebuffer's depth holds the edge marks where the passes ran.
  void resolve(int width, int height, const PixelRect& edges);
  // A target could not be made once: the pass stays off for good.
  bool failed() const { return failed_; }

 private:
  void release();
  bool copyScreen(int width, int height, const PixelRect& part);
  void passes(float texelX, float texelY, bool copyColour);
  unsigned findProgram_ = 0, program_ = 0, vao_ = 0;
  int findSceneLoc_ = -1, findCopyLoc_ = -1, sceneLoc_ = -1, texelLoc_ = -1;
  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  unsigned copy_ = 0;  // the screen's copy, in the screen's own colour format
  int copyWidth_ = 0, copyHeight_ = 0;
  int screen_ = 0;         // the framebuffer bound when begin was called
  bool onScreen_ = false;  // this frame's scene is drawn on the screen
  bool noCopy_ = false;    // the screen could not be copied: the offscreen target it is
  bool failed_ = false;
};

}  // namespace render
