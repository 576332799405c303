/*
 * Picks a canvas's drawing buffer size and decides whether that buffer is small enough for
 * multisampling.
 */
#include "platform/shared/DrawingBuffer.h"

#include <algorithm>
#include <cmath>

namespace drawingbuffer {

Size fit(double cssWidth, double cssHeight, double devicePixelRatio, double budget) {
  const double w = std::max(cssWidth, 1.0), h = std::max(cssHeight, 1.0);
  // For 1000 by 1000 at ratio 3, 9,000,000 pixels exceed the default budget; the ratio drops to
  // about 1.581, giving 1581 by 1581.
  double ratio = std::max(devicePixelRatio, 0.25);
  // The largest ratio whose buffer keeps within the budget; never above the device's own.
  if (budget > 0 && w * h * ratio * ratio > budget) ratio = std::sqrt(budget / (w * h));
  Size s;
  s.width = std::max(1, static_cast<int>(std::floor(w * ratio)));
  s.height = std::max(1, static_cast<int>(std::floor(h * ratio)));
  s.pixelsPerCssPixel = static_cast<double>(s.width) / w;
  return s;
}

int samplesFor(const Size& buffer, int wanted) {
  const double pixels = static_cast<double>(buffer.width) * static_cast<double>(buffer.height);
  return pixels > kMultisampleBudget ? 0 : wanted;
}

}  // namespace drawingbuffer
