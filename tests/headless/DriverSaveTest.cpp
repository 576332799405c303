// What a driver command saves is on disk when its answer comes, though no frame ran: a script
// that sets a preference and is then killed finds it there on the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "platform/shared/Driver.h"
#include "support/EngineFixture.h"

namespace {

class DriverSaveTest : public testsupport::EngineTest {};

TEST_F(DriverSaveTest, APrefCommandIsOnDiskWhenItAnswers) {
  platform::Driver driver(eng(), 1.f / 60.f);
  const auto file = dataDir_ / "prefs.json";
  const long long frame = eng().time().frameCount;
  struct Case {
    const char* line;
    int level;  // as the file then holds it; -1: no such key
  };
  const Case cases[] = {
      {"pref set level int 9", 9}, {"pref set level int 10", 10}, {"pref delete level", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_FALSE(driver.execute(c.line).contains("error"));
    EXPECT_EQ(engine::Prefs(file).getInt("level", -1), c.level);
  }
  EXPECT_EQ(eng().time().frameCount, frame) << "no frame ran";
}

}  // namespace
