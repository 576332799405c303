#pragma once
// How the stand-in network's video overlay looks on a screen, as the page shows it: the game
// dimmed under the whole screen, the word "Advertisement", the video panel with its placement,
// the seconds left and a close control. One layout serves the window's drawing and the input
// that the overlay takes, so the close control is pressed where it is drawn.
#include <string>
#include <vector>

#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/UiRect.h"

namespace ads {

// What a renderer draws over the game while a video plays, and what the driver reads.
struct AdOverlay {
  bool showing = false;
  std::string placement;
  float duration = 0.f;
  float timeLeft = 0.f;
};

// Screen pixels, origin at the bottom-left.
struct AdOverlayLayout {
  engine::UiRect screen, label, video, countdown, close;
  float scale = 1.f;  // the game canvas's: sizes follow the screen as the menus do
};

AdOverlayLayout layoutAdOverlay(float screenWidth, float screenHeight);

// "Rewarded video" or "Video", as the page names them.
std::string adOverlayTitle(const AdOverlay& overlay);
// Whole seconds left, counted up ("5 s"); empty when nothing shows.
std::string adOverlayCountdown(const AdOverlay& overlay);

// What a renderer draws over everything else while a video shows; nothing otherwise.
std::vector<engine::UiDrawItem> adOverlayItems(const AdOverlay& overlay, float screenWidth,
                                               float screenHeight);

}  // namespace ads
