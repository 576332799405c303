#pragma once
// The player's choices for playing without motion and without telling colours apart, read
// wherever the game moves or paints something. Both are saved with the other preferences.
#include <glm/vec4.hpp>

namespace accessibility {

// Reduced motion: the spin, the camera's rise, confetti, bursts, squash and stretch, springs
// and pulses give way to cuts; no wait of the flow gets longer. On when the saved choice says
// so or, with no choice saved, when the system asks for less motion (the browser's
// prefers-reduced-motion).
bool reducedMotion();
void setReducedMotion(bool on);
// What the system says (the page tells it at start and when it changes); off by default.
void setSystemPrefersReducedMotion(bool on);
bool systemPrefersReducedMotion();

// High contrast: bare tiles are drawn near white, painted ones in a deep shade of the paint and
// blocked ones (the fixtures and the tile under them) at a middle luminance between the two, so
// the three read apart without colour, each at least 3:1 from the other two; the fill behind a
// text is darkened (or lightened) until the text stands out from it.
bool highContrast();
void setHighContrast(bool on);

// The relative luminances of the three kinds of tile under high contrast. A bare tile is about
// 0.92 and a painted one 0.02, so the blocked one at about 0.2 is some 3.5:1 from either,
// with room for what colour blindness does to the paint's luminance and for the light on the
// fixtures' shapes (the painted tile is then some 13:1 from a bare one).
inline constexpr float kBareLuminance = 0.92f;
inline constexpr float kPaintLuminance = 0.02f;
// The fixtures keep a little of their own light and dark: a colour of luminance L is shown at
// kFixtureLow + (kFixtureHigh - kFixtureLow) * L.
inline constexpr float kFixtureLow = 0.165f;
inline constexpr float kFixtureHigh = 0.225f;
// The paint as a tile shows it: the paint itself, or under high contrast the same hue at
// kPaintLuminance (each channel scaled in linear light, so the hue and saturation stay).
glm::vec4 shownPaint(const glm::vec4& paint);
glm::vec4 shownPaint(const glm::vec4& paint, bool highContrast);
// A bare tile's colour as shown: under high contrast lifted towards white to kBareLuminance.
glm::vec4 shownBare(const glm::vec4& colour, bool highContrast);
// A fixture's colour (or a blocked tile's) as shown: under high contrast its hue at the
// fixtures' middle luminance.
glm::vec4 shownFixture(const glm::vec4& colour, bool highContrast);
float relativeLuminance(const glm::vec4& colour);  // of a 0..1 sRGB colour

}  // namespace accessibility
