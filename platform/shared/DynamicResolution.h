#pragma once
// Chooses how many drawing-buffer pixels a CSS pixel gets from how late the drawn frames come.
// A GPU that is slow at filling pixels (a software renderer, a weak phone) keeps its frame rate
// by drawing fewer of them: when the frames come late the buffer steps down, never below the
// screen's CSS pixels; when they come on time it steps back up, never above the device's own
// density within the pixel budget. A step up that makes the frames late again is not retried
// for a while, each failure doubling the wait, so the buffer does not swing up and down.
#include <vector>

namespace drawingbuffer {

class DynamicResolution {
 public:
  struct Settings {
    double frameMs = 1000.0 / 60.0;  // the display's frame
    double lateFactor = 1.25;        // frames later than this many frames are late
    double onTimeFactor = 1.1;       // frames within this many frames are on time
    int samples = 20;                // drawn frames judged together, by their median
    double holdMs = 1500.0;          // no step sooner than this after the last one
    double step = 0.8;               // each step down multiplies the scale by this
    double retryMs = 8000.0;         // the first wait before a failed step up is tried again
    double longestGapMs = 250.0;     // a longer gap is a pause (a still page, a hidden tab)
  };

  DynamicResolution() = default;
  explicit DynamicResolution(Settings settings) : settings_(settings) {}

  // The scales allowed now: lowest the screen's CSS pixels (or the device's ratio, if less),
  // highest what the device and the budget give. A new range puts the scale at its top the
  // first time, and within the range after that.
  void setRange(double lowest, double highest);
  // Off: the scale stays at the top of the range.
  void setAuto(bool on);
  bool isAuto() const { return auto_; }

  // A frame was drawn at nowMs; the one before it was drawn at the last call. True when the
  // scale changed. `pointerDown` holds the scale still (a drag keeps its pixels) but counts.
  bool frameDrawn(double nowMs, bool pointerDown = false);
  // The drawn frames stopped (the page rests): the next frame starts a new count.
  void paused() { lastMs_ = -1.0; }

  double scale() const { return auto_ ? scale_ : highest_; }
  double lowest() const { return lowest_; }
  double highest() const { return highest_; }
  int stepsDown() const { return stepsDown_; }
  int stepsUp() const { return stepsUp_; }

 private:
  void change(double to, double nowMs);
  double median();

  Settings settings_;
  bool auto_ = true, ranged_ = false;
  double lowest_ = 1.0, highest_ = 1.0, scale_ = 1.0;
  double lastMs_ = -1.0, changedMs_ = -1e18;
  std::vector<double> intervals_;
  // A step up that came late: not above `failedScale_` again before `retryAtMs_`.
  double failedScale_ = 1e9, retryAtMs_ = -1e18, retryWaitMs_ = 0.0;
  bool justStepped_ = false;  // the samples now judge the last step up
  int stepsDown_ = 0, stepsUp_ = 0;
};

}  // namespace drawingbuffer
