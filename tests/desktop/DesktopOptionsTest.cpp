/*
 * Feeds made-up command lines to splitDesktopOptions, which stores the window's own options in a
 * DesktopOptions and hands everything else on, program name first and in the given order. What is
 * left over is meant for the shared reader, parseOptions, and the last test runs the two one after
 * the other as a program start would. Refusals are checked through the false return and the error
 * text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/glfw/DesktopOptions.h"
#include "platform/shared/Options.h"

namespace {
using platform::DesktopOptions;

// Takes the list by value because it has to put a program name in front before calling the
// splitter.
bool split(std::vector<const char*> args, DesktopOptions& d, std::vector<std::string>& rest,
           std::string& error) {
  // The name fills argv[0], so it is also the first entry the tests expect in rest.
  args.insert(args.begin(), "housecoat");
  return platform::splitDesktopOptions(static_cast<int>(args.size()), args.data(), d, rest, error);
}

TEST(DesktopOptions, WindowOptionsAreTakenAndTheRestPassesInOrder) {
  DesktopOptions d;
  std::vector<std::string> rest;
  std::string error;
  ASSERT_TRUE(split({"--seed",
                     "3",
                     "--window",
                     "720x1280",
                     "--screenshot",
                     "a.png",
                     "--frames",
                     "30",
                     "--data-dir",
                     "--window",
                     "--screenshot-at",
                     "90:b.png",
                     "--dt",
                     "0.02",
                     "--quit-after",
                     "100",
                     "--gl",
                     "core",
                     "--msaa",
                     "0",
                     "--uncapped",
                     "--script",
                     "-"},
                    d, rest, error))
      << error;
  EXPECT_EQ(d.windowWidth, 720);
  EXPECT_EQ(d.windowHeight, 1280);
  // The list follows neither the command line nor the frame numbers. 90:b.png is complete in one
  // option and comes first, while a.png gets its frame from the separate --frames 30 and comes
  // after it, though it was given earlier.
  ASSERT_EQ(d.screenshots.size(), 2u);
  EXPECT_EQ(d.screenshots[0].frame, 90);
  EXPECT_EQ(d.screenshots[0].file, "b.png");
  EXPECT_EQ(d.screenshots[1].frame, 30);
  EXPECT_EQ(d.screenshots[1].file, "a.png");
  EXPECT_EQ(d.quitAfter, 100);
  EXPECT_EQ(d.gl, DesktopOptions::Gl::Core);
  EXPECT_EQ(d.msaa, 0);
  EXPECT_TRUE(d.uncapped);
  EXPECT_EQ(d.script, "-");
  // No option here names the fixed step directly; it follows from the others, and stays false in
  // the defaults test below.
  EXPECT_TRUE(d.fixedStep);
  EXPECT_TRUE(d.any);
  // A shared option's value is passed on whole, even when it looks like an option.
  EXPECT_EQ(rest,
            (std::vector<std::string>{"housecoat", "--seed", "3", "--data-dir", "--window", "--dt", "0.02"}));
}

TEST(DesktopOptions, DefaultsAreAPortraitWindowOnTheClock) {
  DesktopOptions d;
  std::vector<std::string> rest;
  std::string error;
  ASSERT_TRUE(split({"--headless"}, d, rest, error));
  EXPECT_EQ(d.windowWidth, 540);
  EXPECT_EQ(d.windowHeight, 960);
  EXPECT_FALSE(d.fixedStep);
  // --headless belongs to the shared reader, so it lands in rest and does not count as a window
  // option.
  EXPECT_FALSE(d.any);
  EXPECT_TRUE(d.screenshots.empty());
  EXPECT_EQ(rest, (std::vector<std::string>{"housecoat", "--headless"}));
}

TEST(DesktopOptions, BadValuesAreRefusedWithTheReason) {
  // Well-formed values can be refused too: 10x10 parses as a size and 32 as a number, and --frames
  // 10 is refused when no --screenshot goes with it.
  const std::vector<std::vector<const char*>> bad = {
      {"--window", "540"},
      {"--window", "10x10"},
      {"--window"},
      {"--frames", "0"},
      {"--frames", "10"},
      {"--screenshot-at", "12"},
      {"--screenshot-at", "x:a"},
      {"--screenshot-at", "5:"},
      {"--quit-after", "-1"},
      {"--gl", "vulkan"},
      {"--msaa", "32"},
      {"--script", ""},
      {"--step"},
  };
  for (const auto& args : bad) {
    // Fresh objects for each row, so an error left by one row cannot satisfy the check for the
    // next.
    DesktopOptions d;
    std::vector<std::string> rest;
    std::string error;
    EXPECT_FALSE(split(args, d, rest, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

TEST(DesktopOptions, AnOptionMissingItsValueIsRefusedAlikeByBothReaders) {
  // The window's own options, and shared ones passed through to the shared reader; the last
  // argument's missing value must not take argv[0] or run past the end.
  const struct {
    std::vector<const char*> args;
    const char* reason;
  } cases[] = {
      {{"--msaa"}, "option --msaa needs a value"},
      {{"--window", "540x960", "--screenshot"}, "option --screenshot needs a value"},
      {{"--seed"}, "option --seed needs a value"},
      {{"--window", "540x960", "--data-dir"}, "option --data-dir needs a value"},
  };
  for (const auto& c : cases) {
    DesktopOptions d;
    std::vector<std::string> rest;
    std::string error;
    bool ok = split(c.args, d, rest, error);
    // A split that succeeds is not the end: for a lone --seed the refusal may come from either
    // reader, and the reason must read the same.
    if (ok) {
      std::vector<const char*> shared;
      // These pointers borrow from the strings in rest, which must stay unchanged until
      // parseOptions returns.
      for (const auto& r : rest) shared.push_back(r.c_str());
      platform::Options o;
      ok = platform::parseOptions(static_cast<int>(shared.size()), shared.data(), o, error);
    }
    EXPECT_FALSE(ok) << c.reason;
    EXPECT_EQ(error, c.reason);
  }
}

}  // namespace
