// The save files of the data folder when someone else put something there: a link to a device
// or to a file outside, a FIFO, a folder, a file far too large, a torn last line. Each case runs
// in a child process with a time limit and a memory cap, so a hang or a read without end fails
// the case instead of stopping the suite.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/kit/KitFixture.h"
#include "kit/RemoteConfigManager.h"
#include "kit/RuntimeInfo.h"
#include "kit/Storage.h"
#include "support/ChildRun.h"

namespace {
namespace fs = std::filesystem;
using UlmaroInternal::RemoteConfigManager;
using UlmaroInternal::Storage;

class KitHostileFilesTest : public kittest::KitTest {
 public:
  void SetUp() override {
    KitTest::SetUp();
    outsideDir_ = testsupport::makeTempDir("hc-outside");
    writeFile(outside(), "keep");
    writeContent("Config/ulmaro_testkit_7.txt", R"({"from":"embedded"})");
  }
  void TearDown() override {
    KitTest::TearDown();
    std::error_code ec;
    fs::remove_all(outsideDir_, ec);
  }
  fs::path outside() const { return outsideDir_ / "elsewhere.txt"; }
  static void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }
  static bool isRegular(const fs::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }

  // The game starts on the folder: what the preference store made of its file, and whether a
  // save afterwards lands in a regular prefs.json.
  std::string startWithPrefs() {
    engine::Log::clear();
    relaunch();
    int warnings = 0;
    for (const auto& l : engine::Log::drain())
      warnings += l.level == engine::LogLevel::Warning && l.text.rfind("Prefs:", 0) == 0;
    std::ostringstream out;
    out << "values=" << eng().prefs().snapshot().size()
        << " aside=" << fs::exists(dataDir_ / "prefs.json.corrupt") << " warnings=" << warnings;
    eng().prefs().setInt("level", 2);
    frames(1);
    out << " saved="
        << (isRegular(dataDir_ / "prefs.json") &&
            engine::Prefs(dataDir_ / "prefs.json").getInt("level") == 2);
    return out.str();
  }
  // The kit reads its storage: the record it got, and whether a save lands in a regular file.
  std::string startWithStorage() {
    relaunch();
    Storage& s = Storage::instance();
    std::ostringstream out;
    out << "idfv=" << s.idfv << " rate=" << s.rateAppPopupWasShowed;
    s.idfv = "mine";
    s.save();
    frames(1);
    std::ifstream in(dataDir_ / "ulmaro.json");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    out << " saved=" << (isRegular(dataDir_ / "ulmaro.json") && text.find("\"mine\"") != std::string::npos);
    return out.str();
  }
  // Which configuration text the loader took.
  std::string findConfig() {
    const std::string text = RemoteConfigManager::findText("testkit", "7");
    return text.find("embedded") != std::string::npos ? "embedded"
           : text.find("cached") != std::string::npos ? "cached"
                                                      : "none";
  }
  // One analytics event through the native bridge stand-in.
  std::string sendEvent() {
    engine::Log::clear();
    bridge().callStatic("sendGameAnalyticsDesignEvent", {std::string("level_up"), 2.f});
    bool refused = false;
    for (const auto& l : engine::Log::drain())
      refused = refused || l.text.find("an analytics event was not written") != std::string::npos;
    if (refused) return "refused";
    std::ifstream in(dataDir_ / "events.jsonl");
    int lines = 0;
    bool whole = true;
    for (std::string line; std::getline(in, line); ++lines)
      whole = whole && !nlohmann::json::parse(line, nullptr, false).is_discarded();
    return "lines=" + std::to_string(lines) + (whole ? " whole" : " torn");
  }
  // A save made while something was planted at the old fixed temporary name.
  std::string savePrefs() {
    relaunch();
    eng().prefs().setInt("level", 3);
    frames(1);
    return std::string("saved=") + (engine::Prefs(dataDir_ / "prefs.json").getInt("level") == 3 ? "1" : "0");
  }
  std::string saveStorage() {
    Storage::instance().idfv = "mine";
    Storage::instance().save();
    frames(1);
    Storage::unload();
    return std::string("saved=") + (Storage::instance().idfv == "mine" ? "1" : "0");
  }

  fs::path outsideDir_;
};

TEST_F(KitHostileFilesTest, PlantedFilesCannotHangRedirectOrBlockTheSaves) {
  using Self = KitHostileFilesTest;
  const std::string big(1024 * 1024, ' ');
  struct Case {
    const char* name;
    std::function<void(const fs::path& data, const fs::path& outside)> plant;
    std::string (Self::*act)();
    std::string expect;
  };
  const auto fifo = [](const char* name) {
    return [name](const fs::path& data, const fs::path&) {
      ASSERT_EQ(::mkfifo((data / name).c_str(), 0644), 0);
    };
  };
  const auto zero = [](const char* name) {
    return [name](const fs::path& data, const fs::path&) { fs::create_symlink("/dev/zero", data / name); };
  };
  const auto toOutside = [](const char* name) {
    return [name](const fs::path& data, const fs::path& out) { fs::create_symlink(out, data / name); };
  };
  const std::string kept = " outside=keep";
  const Case cases[] = {
      {"prefs.json a link to /dev/zero", zero("prefs.json"), &Self::startWithPrefs,
       "values=0 aside=1 warnings=1 saved=1"},
      {"prefs.json a FIFO", fifo("prefs.json"), &Self::startWithPrefs, "values=0 aside=1 warnings=1 saved=1"},
      {"prefs.json over 1 MB",
       [&](const fs::path& data, const fs::path&) {
         writeFile(data / "prefs.json", "{\"level\":5" + big + "}");
       },
       &Self::startWithPrefs, "values=0 aside=1 warnings=1 saved=1"},
      {"ulmaro.json a link to /dev/zero", zero("ulmaro.json"), &Self::startWithStorage,
       "idfv= rate=0 saved=1"},
      {"ulmaro.json a FIFO", fifo("ulmaro.json"), &Self::startWithStorage, "idfv= rate=0 saved=1"},
      {"ulmaro.json over 1 MB",
       [&](const fs::path& data, const fs::path&) {
         writeFile(data / "ulmaro.json", "{\"idfv\":\"A1\",\"rateAppPopupWasShowed\":true" + big + "}");
       },
       &Self::startWithStorage, "idfv= rate=0 saved=1"},
      {"cached configuration a link to /dev/zero", zero("ulmaro_testkit_7"), &Self::findConfig, "embedded"},
      {"cached configuration a FIFO", fifo("ulmaro_testkit_7"), &Self::findConfig, "embedded"},
      {"cached configuration over 1 MB",
       [&](const fs::path& data, const fs::path&) {
         writeFile(data / "ulmaro_testkit_7", "{\"from\":\"cached\"" + big + "}");
       },
       &Self::findConfig, "embedded"},
      {"events.jsonl a FIFO", fifo("events.jsonl"), &Self::sendEvent, "refused"},
      {"events.jsonl a link to a file outside", toOutside("events.jsonl"), &Self::sendEvent, "refused"},
      {"events.jsonl with a torn last line",
       [](const fs::path& data, const fs::path&) {
         writeFile(data / "events.jsonl", "{\"event\":\"a\",\"value\":1}\n{\"event\":\"le");
       },
       &Self::sendEvent, "lines=2 whole"},
      {"a link at prefs.json.tmp to a file outside", toOutside("prefs.json.tmp"), &Self::savePrefs,
       "saved=1"},
      {"a link at ulmaro.json.tmp to a file outside", toOutside("ulmaro.json.tmp"), &Self::saveStorage,
       "saved=1"},
      {"a folder at prefs.json.tmp",
       [](const fs::path& data, const fs::path&) { fs::create_directories(data / "prefs.json.tmp" / "x"); },
       &Self::savePrefs, "saved=1"},
      {"a folder at ulmaro.json.tmp",
       [](const fs::path& data, const fs::path&) { fs::create_directories(data / "ulmaro.json.tmp"); },
       &Self::saveStorage, "saved=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine on an empty folder, then the planted file, which the child meets first.
    for (const auto& entry : fs::directory_iterator(dataDir_)) fs::remove_all(entry.path());
    relaunch();
    writeFile(outside(), "keep");
    c.plant(dataDir_, outside());
    const auto seen = testsupport::inChild([&] {
      std::string what = (this->*c.act)();
      std::ifstream in(outside());
      return what + " outside=" + std::string((std::istreambuf_iterator<char>(in)), {});
    });
    if (!seen) {
      ADD_FAILURE() << "the game hung, ran out of memory or crashed";
      continue;
    }
    EXPECT_EQ(*seen, c.expect + kept);
  }
}

// A key of the wrong type costs only that key: the identifier stands and is never replaced by
// the device's, and the damaged file is kept aside with one line.
TEST_F(KitHostileFilesTest, AWrongTypedKeyInTheStorageDefaultsAloneAndTheFileIsKeptAside) {
  const std::string damaged = R"({"idfv":"A1","consetWasGranted":true,"rateAppPopupWasShowed":1})";
  writeData("ulmaro.json", damaged);
  engine::Log::clear();
  Storage::unload();
  const Storage& s = Storage::instance();
  EXPECT_EQ(s.idfv, "A1");
  EXPECT_TRUE(s.consetWasGranted);
  EXPECT_FALSE(s.rateAppPopupWasShowed) << "the bad key takes its default";
  int warnings = 0;
  for (const auto& l : engine::Log::peek())
    if (l.level == engine::LogLevel::Warning) {
      ++warnings;
      EXPECT_NE(l.text.find("rateAppPopupWasShowed"), std::string::npos) << l.text;
      EXPECT_EQ(l.text.find("A1"), std::string::npos) << "the identifier stays out of the log: " << l.text;
    }
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(readData("ulmaro.json.corrupt"), damaged);

  // The record as read is saved in the file's place, so the next launch keeps the identifier,
  // and the device is never asked for one.
  frames(1);
  EXPECT_EQ(readData("ulmaro.json"),
            R"({"idfv":"A1","consetWasGranted":true,"rateAppPopupWasShowed":false})");
  relaunch();
  device().uniqueId = "DEVICE-2";
  auto& owner = world().createObject("Collector").addComponent<kittest::Owner>();
  UlmaroInternal::RuntimeInfoManager::initRoutine(owner);
  frames(10);
  EXPECT_EQ(Storage::instance().idfv, "A1");
  EXPECT_EQ(device().uniqueIdReads, 0);
}

}  // namespace
