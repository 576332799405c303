#pragma once
// What the C++ side asks of the page: JavaScript functions in library_housecoat.js.
extern "C" {
void hc_js_install();
void hc_js_sync(const char* paths);        // the files changed or removed, one a line
void hc_js_start_failed(const char* why);  // main could not start the game
int hc_js_platform();                      // 0 desktop, 1 Android, 2 iOS
void hc_js_scene_shown(const char* name, int frame);
void hc_js_ad_overlay(int showing, const char* placement, float timeLeft, float duration);
void hc_js_console(const char* kind, const char* text);
int hc_js_open_url(const char* url);
}
