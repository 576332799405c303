/*
 * Feeds a line splitter text cut into pieces of various sizes and compares the lines that come
 * out, including those over the length limit. One helper cuts the text, the other runs a fresh
 * reader over the pieces and notes the most it held, so the same table can be tried at several
 * piece sizes.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/shared/LineReader.h"

namespace {
using platform::LineReader;
constexpr std::size_t kMax = LineReader::kMaxLine;

// What came out, one entry a line: its text, or "<too long>".
std::vector<std::string> read(const std::vector<std::string>& pieces, bool end,
                              std::size_t* mostHeld = nullptr) {
  LineReader reader;
  std::deque<LineReader::Line> lines;
  std::size_t held = 0;
  for (const auto& p : pieces) {
    reader.feed(p, lines);
    // Sampled after each piece, so this is the peak between feeds and not within one.
    held = std::max(held, reader.held());
  }
  // Without this call an unfinished last line stays in the reader, which is what the rows with end
  // set to false check.
  if (end) reader.finish(lines);
  if (mostHeld) *mostHeld = held;
  std::vector<std::string> out;
  for (auto& l : lines) out.push_back(l.tooLong ? "<too long>" : l.text);
  return out;
}

// The same bytes cut into pieces of n.
std::vector<std::string> cut(const std::string& text, std::size_t n) {
  std::vector<std::string> pieces;
  // The size n must not be zero or the loop would not advance. The last piece is simply shorter.
  for (std::size_t i = 0; i < text.size(); i += n) pieces.push_back(text.substr(i, n));
  return pieces;
}

TEST(LineReader, SplitsLinesWhateverPiecesTheyArriveIn) {
  struct Case {
    const char* name;
    std::string text;
    bool end;
    std::vector<std::string> lines;
  };
  const std::string longest(kMax, 'a');
  const std::vector<Case> cases = {
      {"two", "frames 1\nstate\n", false, {"frames 1", "state"}},
      {"unfinished_waits", "frames 1\nsta", false, {"frames 1"}},
      {"unfinished_at_the_end", "frames 1\nstate", true, {"frames 1", "state"}},
      {"blank_lines_kept", "\n\nx\n", false, {"", "", "x"}},
      {"carriage_return_kept", "x\r\n", false, {"x\r"}},
      {"exactly_the_limit", longest + "\nstate\n", false, {longest, "state"}},
      {"one_past_the_limit", longest + "b\nstate\n", false, {"<too long>", "state"}},
      {"long_then_short_then_long",
       longest + "bb\nx\n" + longest + "cc\n",
       false,
       {"<too long>", "x", "<too long>"}},
      {"long_without_newline_at_the_end", std::string(3 * kMax, 'z'), true, {"<too long>"}},
      {"long_without_newline_not_yet_ended", std::string(3 * kMax, 'z'), false, {}},
  };
  // Single bytes and sevens put cuts at awkward places, and a size one past the text hands it over
  // whole.
  for (const auto& c : cases)
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, c.text.size() + 1}) {
      if (piece == 1 && c.text.size() > 4 * kMax) continue;
      EXPECT_EQ(read(cut(c.text, piece), c.end), c.lines) << c.name << " in pieces of " << piece;
    }
}

TEST(LineReader, NeverHoldsMoreThanTheLimitOfOneLine) {
  // 64 MiB of one line in the pieces a pipe gives, then a command.
  const std::string block(65536, 'x');
  std::vector<std::string> pieces(1024, block);
  pieces.push_back("\nstate\n");
  std::size_t mostHeld = 0;
  // The endless line counts as one entry, and the command behind it still comes through.
  EXPECT_EQ(read(pieces, true, &mostHeld), (std::vector<std::string>{"<too long>", "state"}));
  EXPECT_LE(mostHeld, kMax);
}

}  // namespace
