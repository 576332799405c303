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

// High contrast: painted tiles are drawn in a deep shade of the paint, far darker than a bare
// tile, and blocked tiles darker still, so the three read apart without colour; the fill behind
// a text is darkened (or lightened) until the text stands out from it.
bool highContrast();
void setHighContrast(bool on);

// The relative luminance a painted tile's colour is given under high contrast: a bare tile is
// drawn about 0.75, so the painted one stands out from it several times over, also as a
// colour-blind eye sees it, and from the fixtures over blocked tiles (kFixtureLuminance...).
inline constexpr float kPaintLuminance = 0.06f;
// Under high contrast every colour of a fixture is given a luminance in this band, between the
// light bare tiles and the deep paint and 2:1 from both, its own order kept (the darkest part at
// the bottom, white at the top): merely darkened, a dark door or pipe would sink to the paint.
inline constexpr float kFixtureLuminanceLow = 0.2f, kFixtureLuminanceHigh = 0.32f;
// The paint as a tile shows it: the paint itself, or under high contrast the same hue at
// kPaintLuminance (each channel scaled in linear light, so the hue and saturation stay).
glm::vec4 shownPaint(const glm::vec4& paint);
glm::vec4 shownPaint(const glm::vec4& paint, bool highContrast);
// A fixture's colour as shown: under high contrast, the same hue at its place in the band above.
glm::vec4 shownFixture(const glm::vec4& colour, bool highContrast);
float relativeLuminance(const glm::vec4& colour);  // of a 0..1 sRGB colour

}  // namespace accessibility
