/*
 * Checks how command-line arguments become an options struct, which values are refused, and where
 * the data folder falls by default. A helper runs the parser on a short argument list, checks its
 * verdict and hands back the result and, on request, the error text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/shared/Options.h"

namespace {

platform::Options parse(std::vector<const char*> args, bool expectOk, std::string* errorOut = nullptr) {
  // The parser takes the argument list as main receives it, so a program name goes in front.
  args.insert(args.begin(), "housecoat");
  platform::Options o;
  std::string error;
  const bool ok = platform::parseOptions(static_cast<int>(args.size()), args.data(), o, error);
  EXPECT_EQ(ok, expectOk) << error;
  if (errorOut) *errorOut = error;
  return o;
}

TEST(Options, ReadsEveryOption) {
  const auto o =
      parse({"--headless", "--data-dir", "/tmp/d", "--seed", "42", "--platform", "android", "--screen",
             "720x1280", "--dpi", "320", "--dt", "0.02", "--scene", "GameplayScene", "--content", "c"},
            true);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.seed, 42u);
  // Kept apart from the seed itself, so that a given seed can be told from the default start.
  EXPECT_TRUE(o.seedGiven);
  EXPECT_EQ(o.platform, engine::RuntimePlatform::Android);
  EXPECT_EQ(o.screenWidth, 720);
  EXPECT_EQ(o.screenHeight, 1280);
  EXPECT_FLOAT_EQ(o.dpi, 320.f);
  EXPECT_FLOAT_EQ(o.dt, 0.02f);
  EXPECT_EQ(o.scene, "GameplayScene");
  EXPECT_EQ(o.contentDir, "c");
}

TEST(Options, DefaultsForAPlainStart) {
  const auto o = parse({}, true);
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.platform, engine::RuntimePlatform::Desktop);
  EXPECT_EQ(o.screenWidth, 1080);
  EXPECT_EQ(o.screenHeight, 1920);
  EXPECT_FLOAT_EQ(o.dt, 1.f / 60.f);
  EXPECT_EQ(o.scene, "LoadingScene");
  EXPECT_FALSE(o.seedGiven);
}

TEST(Options, RefusesBadValuesWithAReason) {
  // The seed takes neither a sign nor trailing letters. A screen of 0x100 has a width of zero.
  // Steps must be above zero and at most 1, so 2 fails; 1e-39 and 1e-45 are below the normal float
  // range, and 1e-50 is too small for a float at all.
  const std::vector<std::vector<const char*>> bad = {{"--seed"},          {"--seed", "-1"},
                                                     {"--seed", "12abc"}, {"--platform", "amiga"},
                                                     {"--screen", "720"}, {"--screen", "0x100"},
                                                     {"--screen", "axb"}, {"--dpi", "-5"},
                                                     {"--dt", "0"},       {"--dt", "2"},
                                                     {"--dt", "nan"},     {"--data-dir", ""},
                                                     {"--frobnicate"},    {"--screen", "99999x10"},
                                                     {"--dpi", "inf"},    {"--dt", "1e-39"},
                                                     {"--dt", "1e-45"},   {"--dt", "1e-50"}};
  for (const auto& args : bad) {
    std::string error;
    parse(args, false, &error);
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

// The smallest normal float is about 1.175e-38, so 1.2e-38 lies just inside. A step of 1 is the
// accepted upper end.
TEST(Options, TheSmallestNormalStepIsTaken) {
  EXPECT_FLOAT_EQ(parse({"--dt", "1.2e-38"}, true).dt, 1.2e-38f);
  EXPECT_FLOAT_EQ(parse({"--dt", "1"}, true).dt, 1.f);
}

TEST(Options, DataFolderFollowsXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied before the variable is changed, because setenv may invalidate the pointer getenv gave.
  const std::string keep = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/srv/xdg", 1);
  EXPECT_EQ(platform::defaultDataDir(), std::filesystem::path("/srv/xdg/housecoat"));
  // A relative XDG folder is ignored, as the base-directory rules say.
  setenv("XDG_DATA_HOME", "relative/dir", 1);
  const char* home = std::getenv("HOME");
  if (home) {
    EXPECT_EQ(platform::defaultDataDir(), std::filesystem::path(home) / ".local/share/housecoat");
  }
  // A variable that was not set is removed again, not left empty, so later tests see the
  // environment as it was. The checks above are not fatal, so this point is reached even when they
  // fail.
  if (oldXdg)
    setenv("XDG_DATA_HOME", keep.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
