/*
 * Copies text to the browser's clipboard and reads it back asynchronously: readText parks its
 * callback, and the page's later answer comes through hc_clipboard_text to deliver, which runs it.
 */
#include "platform/web/WebClipboard.h"

#include <emscripten.h>

#include <utility>

namespace platform {
namespace {

Clipboard::Reader& waiting() {
  static Clipboard::Reader reader;
  return reader;
}

// clang-format off
EM_JS(int, hc_clipboard_write, (const char* text), {
  var t = UTF8ToString(text);
  if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
  navigator.clipboard.writeText(t).catch(function (e) { console.log('housecoat: copy refused: ' + e); });
  return 1;
});

// A refusal or a missing clipboard answers with empty text, so the reader still runs; the timeout
// keeps that answer from arriving inside readText.
EM_JS(void, hc_clipboard_read, (), {
  function answer(t) { Module.ccall('hc_clipboard_text', null, ['string'], [t || '']); }
  if (!navigator.clipboard || !navigator.clipboard.readText) { setTimeout(function () { answer(''); }, 0); return; }
  navigator.clipboard.readText().then(answer, function (e) {
    console.log('housecoat: paste refused: ' + e);
    answer('');
  });
});
// clang-format on

}  // namespace

// True means the write was requested; a later refusal only reaches the console.
bool WebClipboard::setText(const std::string& text) { return hc_clipboard_write(text.c_str()) != 0; }

void WebClipboard::readText(Reader then) {
  waiting() = std::move(then);
  hc_clipboard_read();
}

std::string WebClipboard::shareText(const std::string& code) {
  // Drops any fragment already there: page#old with code new gives page#new.
  const char* page = emscripten_run_script_string("location.href.split('#')[0]");
  return std::string(page ? page : "") + "#" + code;
}

void WebClipboard::deliver(const std::string& text) {
  // The slot is emptied before the call, so a reader may start another read.
  Clipboard::Reader then = std::move(waiting());
  waiting() = nullptr;
  if (then) then(text);
}

}  // namespace platform

extern "C" {
// The page's answer to a clipboard read, between frames.
EMSCRIPTEN_KEEPALIVE void hc_clipboard_text(const char* text) {
  platform::WebClipboard::deliver(text ? text : "");
}
}
