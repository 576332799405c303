/*
 * Sends the same script through a pipe and through a file and checks that ScriptSource hands on
 * the same lines. A line over the limit arrives as a flag without its text, and blank lines are
 * left out.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/glfw/ScriptSource.h"

namespace {
using platform::LineReader;
using platform::ScriptSource;

// What the source handed on, one entry a line: its text, or "<too long>".
std::vector<std::string> drain(ScriptSource& source, std::size_t& mostHeld) {
  std::vector<std::string> out;
  while (!source.ended()) {
    // next() may return nothing before the source has ended, so only ended() stops the loop.
    if (auto line = source.next()) out.push_back(line->tooLong ? "<too long>" : line->text);
    mostHeld = std::max(mostHeld, source.held());
  }
  return out;
}

const std::string kLong(8 * LineReader::kMaxLine + 3, 'x');
// The last long line has no newline after it, so the end of the input must finish it.
const std::string kInput = "frames 1\n" + kLong + "\n\nstate\n" + kLong;
const std::vector<std::string> kExpected = {"frames 1", "<too long>", "state", "<too long>"};

TEST(ScriptSource, APipeWithLongLinesIsReadALineAtATimeWithinTheLimit) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // Writes from its own thread, since a full pipe blocks the writer until someone reads. Closing
  // the write end gives the reader its end of input.
  std::thread writer([&] {
    for (std::size_t done = 0; done < kInput.size();) {
      const ssize_t n =
          ::write(fds[1], kInput.data() + done, std::min<std::size_t>(65536, kInput.size() - done));
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(fds[1]);
  });
  ScriptSource source;
  source.follow(fds[0]);
  std::size_t mostHeld = 0;
  const auto lines = drain(source, mostHeld);
  writer.join();
  ::close(fds[0]);
  EXPECT_EQ(lines, kExpected);
  EXPECT_LE(mostHeld, LineReader::kMaxLine);
}

TEST(ScriptSource, AScriptFileWithLongLinesKeepsOnlyWhatFits) {
  const auto file =
      std::filesystem::temp_directory_path() / ("hc-script-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(file, std::ios::binary) << kInput;
  ScriptSource source;
  std::string error;
  ASSERT_TRUE(source.open(file.string(), error)) << error;
  std::filesystem::remove(file);
  std::size_t mostHeld = 0;
  EXPECT_EQ(drain(source, mostHeld), kExpected);
}

}  // namespace
