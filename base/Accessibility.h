#pragma once
// The player's choices for playing without motion and without telling colours apart, read
// wherever the game moves or paints something. Both are saved with the other preferences.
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

}  // namespace accessibility
