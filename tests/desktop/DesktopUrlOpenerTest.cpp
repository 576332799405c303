// The desktop's opener is started directly with the address as its one argument: nothing in
// the address reaches a shell, and the started program is reaped. A small script stands in for
// xdg-open and writes down what it was given.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "platform/glfw/DesktopUrlOpener.h"
#include "support/EngineFixture.h"

namespace {
using platform::DesktopUrlOpener;
namespace fs = std::filesystem;

// Gives each test its own temporary folder holding the script, and removes the folder afterwards,
// so no record of arguments carries over from one test to another.
class DesktopUrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::makeTempDir("hc-opener");
    script_ = dir_ / "opener";
    // The count of arguments, then each on its own line; written aside and moved, so a reader
    // never sees half a file.
    std::ofstream(script_)
        << "#!/bin/sh\n{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; "
           "done; } > '"
        << (dir_ / "args.tmp").string() << "'\nmv '" << (dir_ / "args.tmp").string() << "' '"
        << (dir_ / "args").string() << "'\n";
    // A newly written file has no execute permission, and the opener starts the script itself
    // instead of passing it to a shell. The stream above is a temporary, so the file is already
    // closed here.
    fs::permissions(script_, fs::perms::owner_all);
    engine::Log::clear();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // What the script was given, once it has run; waits while the opener reaps it.
  std::vector<std::string> argumentsSeen(DesktopUrlOpener& opener) {
    // The script creates this name only by its final move, so once it exists it is complete.
    const fs::path file = dir_ / "args";
    // Waits for both the file and the end of the process, for at most 500 rounds of 10 ms, about 5
    // seconds. On a timeout the missing file reads as no lines, and the caller's comparison fails
    // instead of the test hanging.
    for (int i = 0; i < 500 && (!fs::exists(file) || opener.running() > 0); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      opener.reap();
    }
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Removed so that the wait for the next address does not end at once on this one's record.
    fs::remove(file);
    return lines;
  }

  fs::path dir_, script_;
};

TEST_F(DesktopUrlOpenerTest, TheAddressIsTheOpenersOneArgumentWordForWord) {
  // The touch commands in the addresses would create this file if a shell ever expanded them.
  const std::string pwned = (dir_ / "pwned").string();
  const std::string addresses[] = {
      "https://store.example/app?id=1&ref=a;b|c",
      "https://store.example/$(touch " + pwned + ")",
      "https://store.example/`touch " + pwned + "`'\"*",
      "market://details?id=com.example.housecoat",
  };
  ServiceCalls calls;
  DesktopUrlOpener opener(&calls, script_.string());
  for (const auto& address : addresses) {
    EXPECT_TRUE(opener.openURL(address)) << address;
    // The first line is the argument count. An address with a space in it, such as the touch ones,
    // would give a count above 1 if it were split into words.
    EXPECT_EQ(argumentsSeen(opener), (std::vector<std::string>{"1", address})) << address;
    EXPECT_FALSE(fs::exists(pwned)) << "no shell read " << address;
  }
  EXPECT_EQ(opener.running(), 0u) << "every opener that ended was reaped";
  EXPECT_EQ(opener.opened().size(), std::size(addresses)) << "the automation still sees each address";
  EXPECT_EQ(calls.drain().size(), std::size(addresses));
}

TEST_F(DesktopUrlOpenerTest, TextAnOpenerWouldReadAsAnOptionIsRefused) {
  DesktopUrlOpener opener(nullptr, script_.string());
  // The length of 20 keeps the zero byte and the b after it; built from the literal alone, the
  // string would stop after 18 characters.
  const std::string refused[] = {"", "-x", "--help", std::string("https://a.example/\0b", 20)};
  for (const std::string& address : refused) {
    EXPECT_FALSE(opener.openURL(address));
    EXPECT_EQ(opener.running(), 0u);
  }
  // Gives a script started by mistake time to write its record; checked immediately, the file
  // would be absent either way.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(fs::exists(dir_ / "args")) << "the opener was never started";
}

TEST_F(DesktopUrlOpenerTest, NoOpenerIsSaidOnceAndOpensNothing) {
  // One is a full path to nothing, the other a bare name that has to be looked up on PATH.
  const std::string missing[] = {(dir_ / "no-such-opener").string(), "hc-no-such-opener-on-path"};
  for (const auto& program : missing) {
    engine::Log::clear();
    DesktopUrlOpener opener(nullptr, program);
    EXPECT_FALSE(opener.openURL("https://store.example/app")) << program;
    // The second attempt fails like the first but must not add a second warning.
    EXPECT_FALSE(opener.openURL("https://store.example/app")) << program;
    EXPECT_EQ(opener.running(), 0u);
    int warnings = 0;
    for (const auto& line : engine::Log::peek())
      if (line.level == engine::LogLevel::Warning && line.text.find(program) != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1) << program;
  }
}

// The variable belongs to the whole process, so it is unset first, in case the test was started
// with one, and again at the end.
TEST_F(DesktopUrlOpenerTest, TheProgramComesFromTheEnvironmentElseXdgOpen) {
  ::unsetenv(DesktopUrlOpener::kProgramVariable);
  EXPECT_EQ(DesktopUrlOpener::programFromEnvironment(), "xdg-open");
  ::setenv(DesktopUrlOpener::kProgramVariable, "", 1);
  // A variable that is set but empty counts as not set.
  EXPECT_EQ(DesktopUrlOpener::programFromEnvironment(), "xdg-open");
  ::setenv(DesktopUrlOpener::kProgramVariable, script_.c_str(), 1);
  EXPECT_EQ(DesktopUrlOpener::programFromEnvironment(), script_.string());
  ::unsetenv(DesktopUrlOpener::kProgramVariable);
}

}  // namespace
