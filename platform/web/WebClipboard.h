#pragma once
// The page's clipboard: navigator.clipboard where the page has one (a secure page; reading
// needs the player's press, and the browser may ask them). A copied wall is a link to this page.
#include "kit/Clipboard.h"

namespace platform {

class WebClipboard : public Clipboard {
 public:
  bool setText(const std::string& text) override;
  void readText(Reader then) override;
  std::string shareText(const std::string& code) override;
  // The page's answer to the last read.
  static void deliver(const std::string& text);
};

}  // namespace platform
