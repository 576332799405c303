#pragma once
// Splits the automation input into command lines as its bytes arrive. One line is never held
// beyond kMaxLine bytes: the rest of a longer one is dropped as it comes, and the line is handed
// on once, marked too long, when its newline (or the end of the input) arrives. Every byte is
// looked at once, so the time is linear in the input however long its lines are.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace platform {

class LineReader {
 public:
  // The longest command line, without its newline.
  static constexpr std::size_t kMaxLine = 64 * 1024;

  struct Line {
    std::string text;  // empty when tooLong
    bool tooLong = false;
  };

  // Takes the next bytes; every line they complete goes to the back of out.
  void feed(std::string_view bytes, std::deque<Line>& out);
  // The input has ended: a last line without a newline counts as complete.
  void finish(std::deque<Line>& out);
  // Bytes of the unfinished line held now (at most kMaxLine).
  std::size_t held() const { return partial_.size(); }

 private:
  void complete(std::deque<Line>& out);
  std::string partial_;
  bool overflow_ = false;
};

}  // namespace platform
