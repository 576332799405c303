#pragma once
// Smooth edges where the screen has no multisampling (a software renderer, a browser's dense
// drawing buffer): the scene is drawn into an offscreen colour target of the screen's size, and
// put on the screen in two passes: one copies every pixel and marks contrasting edges in the
// screen's depth buffer (kEdgeFindFragment), the other blends only the marked pixels along their
// edge (kSmoothFragment). The UI is drawn after it, unfiltered. Needs a current context and a
// screen with a depth buffer.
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

class EdgeSmoothing {
 public:
  EdgeSmoothing() = default;
  ~EdgeSmoothing();
  EdgeSmoothing(const EdgeSmoothing&) = delete;
  EdgeSmoothing& operator=(const EdgeSmoothing&) = delete;

  // Takes the linked programs that find edges (kSmoothVertex, kEdgeFindFragment) and blend them
  // (kSmoothVertex, kSmoothFragment), now owned here.
  void init(unsigned findProgram, unsigned blendProgram);
  // Binds the offscreen target, width x height, making or resizing it first. False (and the
  // screen's framebuffer left bound) when this context cannot make one.
  bool begin(int width, int height);
  // Draws the target onto the framebuffer that was bound at begin, through the two passes; the
  // depth test is off afterwards and that framebuffer's depth holds the edge marks.
  void resolve(int width, int height);
  // A target could not be made once: the pass stays off for good.
  bool failed() const { return failed_; }

 private:
  void release();
  unsigned findProgram_ = 0, program_ = 0, vao_ = 0;
  int findSceneLoc_ = -1, sceneLoc_ = -1, texelLoc_ = -1;
  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  int screen_ = 0;  // the framebuffer bound when begin was called
  bool failed_ = false;
};

}  // namespace render
