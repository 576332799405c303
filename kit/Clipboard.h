#pragma once
// The system's clipboard, for text. A platform that is asked for it later (a page asks the
// browser, which may ask the player) answers a read through a callback on the main thread.
#include <functional>
#include <string>

class Clipboard {
 public:
  using Reader = std::function<void(const std::string& text)>;
  virtual ~Clipboard() = default;
  // False when the platform refused it.
  virtual bool setText(const std::string& text) = 0;
  // then gets the clipboard's text, empty when it holds none or cannot be read.
  virtual void readText(Reader then) = 0;
  // What a copied wall becomes: its code, or on a page a link that opens it.
  virtual std::string shareText(const std::string& code) { return code; }
};

// Where no platform clipboard is installed (headless runs, tests): text kept in memory, read at once.
class LocalClipboard : public Clipboard {
 public:
  bool setText(const std::string& text) override {
    text_ = text;
    return true;
  }
  void readText(Reader then) override { then(text_); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};
