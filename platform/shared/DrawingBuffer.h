#pragma once
// The size of the drawing buffer for a canvas of a given CSS size on a screen of a given pixel
// density. Software and mobile GPUs pay for every pixel (times every sample), so a dense
// screen is drawn at no more than a pixel budget and scaled up by the page, keeping the shape.
#include <glm/vec2.hpp>

namespace drawingbuffer {

inline constexpr double kPixelBudget = 2'500'000.0;

struct Size {
  int width = 1, height = 1;
  double pixelsPerCssPixel = 1.0;  // what the buffer gives each CSS pixel after the cap
};

Size fit(double cssWidth, double cssHeight, double devicePixelRatio, double budget = kPixelBudget);

// Multisampling multiplies the cost of every pixel: past this many pixels the screen is dense
// enough that its own pixels smooth the edges, and the samples are dropped.
inline constexpr double kMultisampleBudget = 1'000'000.0;
int samplesFor(const Size& buffer, int wanted);

}  // namespace drawingbuffer
