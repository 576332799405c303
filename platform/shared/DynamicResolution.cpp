/*
 * Picks a pixel scale from the spacing of drawn frames. frameDrawn collects intervals into a
 * sliding window and, once it is full and the last step is old enough, compares the median with
 * the frame time and steps the scale. Each scale change empties the window, so frames drawn at the
 * old scale do not judge the new one.
 */
#include "platform/shared/DynamicResolution.h"

#include <algorithm>
#include <cmath>

namespace drawingbuffer {

void DynamicResolution::setRange(double lowest, double highest) {
  // Written as a negated test so that NaN also falls back.
  if (!(highest > 0.0)) highest = 1.0;
  if (!(lowest > 0.0) || lowest > highest) lowest = highest;
  if (lowest == lowest_ && highest == highest_ && ranged_) return;
  lowest_ = lowest;
  highest_ = highest;
  scale_ = ranged_ ? std::clamp(scale_, lowest_, highest_) : highest_;
  ranged_ = true;
  intervals_.clear();
}

void DynamicResolution::setAuto(bool on) {
  if (on == auto_) return;
  auto_ = on;
  scale_ = highest_;
  intervals_.clear();
  lastMs_ = -1.0;
}

double DynamicResolution::median() {
  std::vector<double> v = intervals_;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

void DynamicResolution::change(double to, double nowMs) {
  scale_ = to;
  changedMs_ = nowMs;
  intervals_.clear();
}

bool DynamicResolution::frameDrawn(double nowMs, bool pointerDown) {
  const double last = lastMs_;
  lastMs_ = nowMs;
  if (!auto_ || last < 0.0) return false;
  const double interval = nowMs - last;
  if (!(interval >= 0.0) || interval > settings_.longestGapMs) return false;
  intervals_.push_back(interval);
  if (static_cast<int>(intervals_.size()) < settings_.samples) return false;
  if (static_cast<int>(intervals_.size()) > settings_.samples) intervals_.erase(intervals_.begin());
  if (pointerDown || nowMs - changedMs_ < settings_.holdMs) return false;

  const double m = median();
  // With the default settings a median above 20.8 ms is late and one up to 18.3 ms is on time;
  // between the two the scale rests.
  const bool late = m > settings_.frameMs * settings_.lateFactor;
  const bool onTime = m <= settings_.frameMs * settings_.onTimeFactor;
  const bool judgingStepUp = justStepped_;
  justStepped_ = false;
  if (late && scale_ > lowest_) {
    if (judgingStepUp) {
      // The step up brought the lateness back: not so high again for a while, longer each time.
      failedScale_ = scale_;
      // By default the waits run 8, 16, 32, 64 and then 120 s.
      retryWaitMs_ = retryWaitMs_ > 0.0 ? std::min(retryWaitMs_ * 2.0, 120000.0) : settings_.retryMs;
      retryAtMs_ = nowMs + retryWaitMs_;
    }
    change(std::max(lowest_, scale_ * settings_.step), nowMs);
    ++stepsDown_;
    return true;
  }
  if (onTime && scale_ < highest_) {
    const double up = std::min(highest_, scale_ / settings_.step);
    // A step that stays below the failed scale need not wait.
    if (up >= failedScale_ && nowMs < retryAtMs_) return false;
    change(up, nowMs);
    justStepped_ = true;
    ++stepsUp_;
    return true;
  }
  if (onTime && judgingStepUp) retryWaitMs_ = 0.0;  // the step up held
  return false;
}

}  // namespace drawingbuffer
