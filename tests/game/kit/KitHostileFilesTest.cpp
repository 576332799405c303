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

#include "editor/SavedWalls.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/kit/KitFixture.h"
#include "kit/RemoteConfigManager.h"
#include "kit/RuntimeInfo.h"
#include "kit/Storage.h"
#include "puzzle/WallCode.h"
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

// The kit's storage, the editor's saved walls and the cached configuration, each with something
// hostile in its place: a line names the file and what is wrong, the thing is kept aside under
// a new name (an earlier set-aside copy is never written over), and saving goes on.
TEST_F(KitHostileFilesTest, UnreadableFilesAreNamedKeptAsideAndSavingGoesOn) {
  struct Target {
    const char* file;
    const char* suffix;                // of its set-aside copies
    std::function<std::string()> act;  // reads it, then saves: "saved" when the save landed
  };
  const Target targets[] = {
      {"ulmaro.json", ".corrupt",
       [this] {
         relaunch();
         Storage::instance().idfv = "mine";
         Storage::instance().save();
         frames(1);
         Storage::unload();
         return std::string(Storage::instance().idfv == "mine" ? "saved" : "lost");
       }},
      {"walls.json", ".unreadable",
       [this] {
         relaunch();
         editor::SavedWalls walls(dataDir_);
         const std::string why =
             walls.save("mine", puzzle::encodeWall({5, 5, 1, 0, {{1, 0, 0}, {10, 2, 1}}}));
         return why.empty() && editor::SavedWalls(dataDir_).walls().size() == 1 ? std::string("saved") : why;
       }},
      {"ulmaro_testkit_7", ".corrupt",
       [this] {
         relaunch();
         return std::string(findConfig() == "embedded" ? "saved" : "used");
       }},
  };
  struct Content {
    const char* what;
    std::function<void(const fs::path&)> plant;
    bool configToo;  // a cached configuration is only read as text: its JSON is looked at later
  };
  const auto text = [](std::string t) { return [t](const fs::path& f) { writeFile(f, t); }; };
  const Content contents[] = {
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, true},
      {"a link to a device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, true},
      {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }, true},
      {"over 1 MB", text("{\"idfv\":\"A1\",\"walls\":[]" + std::string(1024 * 1024, ' ') + "}"), true},
      {"bad UTF-8", text("{\"idfv\":\"A\xff\xfe\",\"walls\":[]}"), false},
      {"deep nesting",
       text("{\"idfv\":\"A1\",\"walls\":" + std::string(100000, '[') + std::string(100000, ']') + "}"),
       false},
      {"NaN", text("{\"idfv\":\"A1\",\"walls\":[],\"n\":NaN}"), false},
      {"1e309", text("{\"idfv\":\"A1\",\"walls\":[],\"n\":1e309}"), false},
  };
  for (const Target& target : targets)
    for (const Content& c : contents) {
      if (std::string(target.file).rfind("ulmaro_", 0) == 0 && !c.configToo) continue;
      SCOPED_TRACE(std::string(target.file) + " " + c.what);
      for (const auto& entry : fs::directory_iterator(dataDir_)) fs::remove_all(entry.path());
      const fs::path file = dataDir_ / target.file;
      writeFile(fs::path(file.string() + target.suffix), "earlier");
      c.plant(file);
      const auto seen = testsupport::inChild([&] {
        engine::Log::clear();
        std::string out = target.act();
        for (const auto& l : engine::Log::drain())
          if (l.level == engine::LogLevel::Warning && l.text.find(target.file) != std::string::npos)
            out += " named";
        return out;
      });
      if (!seen) {
        ADD_FAILURE() << "the game hung, ran out of memory or crashed";
        continue;
      }
      EXPECT_EQ(*seen, "saved named");
      std::ifstream earlier(file.string() + target.suffix);
      EXPECT_EQ(std::string((std::istreambuf_iterator<char>(earlier)), {}), "earlier");
      EXPECT_TRUE(fs::exists(fs::symlink_status(file.string() + target.suffix + ".1"))) << "kept aside anew";
    }
}

}  // namespace
