/*
 * Cuts the arriving bytes at each newline, carrying partial_ and overflow_ from one feed() to the
 * next, so a line may span several calls and one call may complete several.
 */
#include "platform/shared/LineReader.h"

#include <cstring>

namespace platform {

void LineReader::feed(std::string_view bytes, std::deque<Line>& out) {
  while (!bytes.empty()) {
    const void* nl = std::memchr(bytes.data(), '\n', bytes.size());
    const std::size_t n =
        nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - bytes.data()) : bytes.size();
    if (!overflow_) {
      // With 65,530 bytes held, 6 more just fit; a seventh drops the whole line.
      if (partial_.size() + n > kMaxLine) {
        overflow_ = true;
        std::string().swap(partial_);  // give the memory back at once
      } else {
        partial_.append(bytes.data(), n);
      }
    }
    if (!nl) return;
    complete(out);
    bytes.remove_prefix(n + 1);
  }
}

void LineReader::finish(std::deque<Line>& out) {
  if (overflow_ || !partial_.empty()) complete(out);
}

void LineReader::complete(std::deque<Line>& out) {
  Line line;
  line.tooLong = overflow_;
  if (!overflow_) line.text = std::move(partial_);
  // A moved-from string has no promised content, so it is emptied before the next line starts.
  partial_.clear();
  overflow_ = false;
  out.push_back(std::move(line));
}

}  // namespace platform
