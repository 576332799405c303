#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/glfw/ScriptSource.h"
#include "support/ChildRun.h"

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

// What is no script is refused at once, and a named pipe with no writer yet holds nothing up:
// each case runs in a child with a time limit, as a fault here hangs or eats memory.
TEST(ScriptSource, DevicesAndFoldersAreRefusedAndAPipeWaitsForItsWriter) {
  const auto dir = std::filesystem::temp_directory_path() / ("hc-script-dir-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* what;
    std::string path;
  };
  for (const Case& c : {Case{"a folder", dir.string()}, Case{"a device that never ends", "/dev/zero"},
                        Case{"a device of random bytes", "/dev/urandom"}}) {
    const auto got = testsupport::inChild([&] {
      ScriptSource source;
      std::string error;
      return source.open(c.path, error) ? std::string("opened") : error;
    });
    ASSERT_TRUE(got) << c.what << ": the child hung or died";
    EXPECT_EQ(*got, "the script '" + c.path + "' is not a file or a pipe") << c.what;
  }

  const auto fifo = dir / "commands";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto got = testsupport::inChild([&] {
    ScriptSource source;
    std::string error;
    if (!source.open(fifo.string(), error)) return error;
    std::string seen = source.next() ? "a line" : "no line yet";
    seen += source.ended() ? ", ended" : ", waiting";
    // The writer comes, writes two commands and goes.
    const int w = ::open(fifo.c_str(), O_WRONLY);
    const std::string text = "frames 1\nstate\n";
    if (::write(w, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      return std::string("no write");
    ::close(w);
    std::size_t mostHeld = 0;
    for (const auto& line : drain(source, mostHeld)) seen += "; " + line;
    return seen;
  });
  ASSERT_TRUE(got) << "the child hung or died";
  EXPECT_EQ(*got, "no line yet, waiting; frames 1; state");
  std::filesystem::remove_all(dir);
}

// A script file is read as its lines are needed, not whole at the start: lines added after the
// first was taken still come.
TEST(ScriptSource, AScriptFileIsReadALineAtATime) {
  const auto file =
      std::filesystem::temp_directory_path() / ("hc-script-grow-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(file, std::ios::binary) << "frames 1\n";
  ScriptSource source;
  std::string error;
  ASSERT_TRUE(source.open(file.string(), error)) << error;
  auto first = source.next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text, "frames 1");
  std::ofstream(file, std::ios::binary | std::ios::app) << "state\n";
  std::size_t mostHeld = 0;
  EXPECT_EQ(drain(source, mostHeld), std::vector<std::string>{"state"});
  std::filesystem::remove(file);
}

}  // namespace
