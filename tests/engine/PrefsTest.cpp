#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/BoundedRead.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsValues.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::Prefs;

// Binary mode keeps every byte as stored, so comparisons are exact. A file that cannot be opened
// also gives an empty string, which is why the corrupt-file test checks that the kept copy exists
// before comparing its bytes.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<engine::LogLine> drainLevel(LogLevel level) {
  std::vector<engine::LogLine> out;
  for (auto& line : Log::drain()) {
    if (line.level == level) out.push_back(line);
  }
  return out;
}

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name together keep the folders apart when several test processes run at
    // the same time.
    dir_ = fs::temp_directory_path() / ("hc_prefs_" + std::to_string(::getpid()) + "_" + info->name());
    // Process ids come round again, so a folder left by a killed run could otherwise bring its old
    // files into this test.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Log::clear();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path file() const { return dir_ / "prefs.json"; }

  fs::path dir_;
};

// A getter answers only for a value stored with its own type and does not convert: the key holding
// int 5 gives getFloat its default of -7.5. hasKey looks at presence alone, so it is true for all
// three stored keys.
TEST_F(PrefsTest, AbsentOrOtherTypedKeysGiveTheCallersDefault) {
  {
    Prefs prefs(file());
    prefs.setInt("i", 5);
    prefs.setFloat("f", 1.5f);
    prefs.setString("s", "str");
  }
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
    bool present;
  };
  const Case cases[] = {
      {"missing", -7, -7.5f, "dflt", false},
      {"i", 5, -7.5f, "dflt", true},
      {"f", -7, 1.5f, "dflt", true},
      {"s", -7, -7.5f, "str", true},
  };
  Prefs prefs(file());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(prefs.getInt(c.key, -7), c.asInt);
    EXPECT_EQ(prefs.getFloat(c.key, -7.5f), c.asFloat);
    EXPECT_EQ(prefs.getString(c.key, "dflt"), c.asString);
    EXPECT_EQ(prefs.hasKey(c.key), c.present);
  }
  EXPECT_EQ(prefs.getInt("missing"), 0);
  EXPECT_EQ(prefs.getFloat("missing"), 0.f);
  EXPECT_EQ(prefs.getString("missing"), "");
}

TEST_F(PrefsTest, MissingFileIsAQuietEmptyStart) {
  Prefs prefs(dir_ / "not" / "yet" / "prefs.json");
  EXPECT_TRUE(prefs.snapshot().empty());
  EXPECT_TRUE(Log::drain().empty());
  prefs.setInt("level", 1);  // creates the folders
  // The first store is still alive here, so the value can only come from a file that setInt wrote
  // at once.
  EXPECT_EQ(Prefs(dir_ / "not" / "yet" / "prefs.json").getInt("level"), 1);
}

TEST_F(PrefsTest, ValuesSurviveARestartInInsertionOrder) {
  {
    Prefs prefs(file());
    prefs.setString("zeta", "last letter");
    prefs.setInt("alpha", 1);
    prefs.setFloat("mid", 0.25f);
    prefs.setInt("gone", 9);
    prefs.setInt("alpha", 2);  // overwriting keeps the key's place
    prefs.deleteKey("gone");
  }
  Prefs prefs(file());
  EXPECT_EQ(prefs.getString("zeta"), "last letter");
  EXPECT_EQ(prefs.getInt("alpha"), 2);
  EXPECT_EQ(prefs.getFloat("mid"), 0.25f);
  EXPECT_FALSE(prefs.hasKey("gone"));
  std::vector<std::string> keys;
  // items() only refers to the json it is called on, so that json needs a name to outlive the
  // loop.
  const nlohmann::ordered_json snapshot = prefs.snapshot();
  for (const auto& [key, value] : snapshot.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));

  prefs.deleteAll();
  EXPECT_TRUE(Prefs(file()).snapshot().empty());
  EXPECT_TRUE(Log::drain().empty());
}

TEST_F(PrefsTest, FloatsAndIntsKeepTheirTypeAcrossARestart) {
  struct Case {
    float f;
    int i;
  };
  // Values where a type or a digit is easily lost: 2.0f is whole, 1e-45f rounds to the smallest
  // positive float, and 16777216 is 2 to the 24th, the end of the range in which a float holds
  // every integer.
  const Case cases[] = {
      {2.0f, 2}, {0.7f, -1}, {-0.0f, 0}, {1e-45f, INT_MIN}, {FLT_MAX, INT_MAX}, {16777216.f, 16777216},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f);
    {
      Prefs prefs(file());
      prefs.setFloat("f", c.f);
      prefs.setInt("i", c.i);
    }
    const Prefs prefs(file());
    EXPECT_EQ(prefs.getFloat("f", -1.f), c.f);
    // No case stores -99, so getting it back proves that the default was used and not a converted
    // value.
    EXPECT_EQ(prefs.getInt("f", -99), -99);
    EXPECT_EQ(prefs.getInt("i", -99), c.i);
    EXPECT_EQ(prefs.getFloat("i", -1.f), -1.f);
    EXPECT_TRUE(prefs.snapshot()["f"].is_number_float());
    EXPECT_TRUE(prefs.snapshot()["i"].is_number_integer());
  }
  // A whole float must be written with a fraction, or any reader would take it for an int.
  Prefs prefs(file());
  prefs.setFloat("f", 2.0f);
  EXPECT_NE(readBytes(file()).find("2.0"), std::string::npos) << readBytes(file());
}

TEST_F(PrefsTest, CorruptFileReadsEmptyAndIsKeptAside) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Three kinds of damage: text that is not JSON, JSON that is not an object, and an object with a
  // value the store does not hold. One bad member condemns the whole file, even beside a good
  // level of 3. The two big numbers are valid JSON but exceed INT_MAX, 2147483647, and FLT_MAX,
  // about 3.4e38. The length 11 keeps the zero byte that would end a C string.
  const Case cases[] = {
      {"garbage", std::string("\x00\xff\x13garbage\x7f", 11)},
      {"array", "[1,2]"},
      {"truncated", R"({"level": 3, "na)"},
      {"empty", ""},
      {"bare string", R"("level")"},
      {"bool value", R"({"level": 3, "sound": true})"},
      {"null value", R"({"level": null})"},
      {"array value", R"({"level": [1]})"},
      {"object value", R"({"level": {"n": 1}})"},
      {"int too big", R"({"level": 3000000000})"},
      {"float too big", R"({"level": 1e39})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir_ / c.name;
    fs::create_directories(folder);
    const fs::path path = folder / "prefs.json";
    writeBytes(path, c.bytes);
    Log::clear();

    Prefs prefs(path);
    EXPECT_TRUE(prefs.snapshot().empty());
    EXPECT_FALSE(prefs.hasKey("level"));
    const auto lines = Log::drain();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_NE(lines[0].text.find(path.string()), std::string::npos) << lines[0].text;

    const fs::path aside = folder / "prefs.json.corrupt";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(readBytes(aside), c.bytes);
    // The bad file is moved, not copied, so the path is free for the next save.
    EXPECT_FALSE(fs::exists(path));

    // The store works normally afterwards and leaves the kept copy alone.
    prefs.setInt("level", 1);
    EXPECT_EQ(Prefs(path).getInt("level"), 1);
    EXPECT_EQ(readBytes(aside), c.bytes);
    EXPECT_TRUE(Log::drain().empty());
  }
}

TEST_F(PrefsTest, EachCorruptFileGetsItsOwnCopy) {
  const std::vector<std::string> names = {"prefs.json.corrupt", "prefs.json.corrupt.1",
                                          "prefs.json.corrupt.2"};
  // Each pass opens a new broken file while the earlier copies still lie beside it, so the name
  // has to move on to .corrupt.1 and .corrupt.2. The contents are compared only after the last
  // pass, which would show a copy overwritten by a later one.
  for (std::size_t i = 0; i < names.size(); ++i) {
    writeBytes(file(), "broken #" + std::to_string(i));
    Prefs prefs(file());
    EXPECT_EQ(drainLevel(LogLevel::Warning).size(), 1u);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(readBytes(dir_ / names[i]), "broken #" + std::to_string(i));
  }
}

TEST_F(PrefsTest, UnwritableLocationKeepsValuesInMemory) {
  writeBytes(dir_ / "blocker", "a file where a folder should be");
  fs::create_directories(dir_ / "folder");
  struct Case {
    const char* name;
    fs::path file;
  };
  // Neither obstacle depends on permission bits, so the writes fail for root as well.
  const Case cases[] = {
      {"parent is a file", dir_ / "blocker" / "sub" / "prefs.json"},
      {"file is a folder", dir_ / "folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs prefs(c.file);
    int writes = 0;
    prefs.setOnWritten([&] { ++writes; });
    // Whatever opening the path logged is dropped, leaving just the lines of the three changes
    // below.
    Log::clear();

    EXPECT_NO_THROW(prefs.setInt("level", 4));
    EXPECT_NO_THROW(prefs.setString("name", "kept"));
    EXPECT_NO_THROW(prefs.deleteKey("name"));
    EXPECT_EQ(prefs.getInt("level"), 4);
    EXPECT_FALSE(prefs.hasKey("name"));
    EXPECT_EQ(writes, 0);
    const auto lines = Log::drain();
    ASSERT_EQ(lines.size(), 3u);  // one per failed write
    for (const auto& line : lines) {
      EXPECT_EQ(line.level, LogLevel::Error);
      EXPECT_NE(line.text.find(c.file.string()), std::string::npos) << line.text;
    }
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "blocker"));
}

TEST_F(PrefsTest, WrittenCallbackSeesTheChangeOnDisk) {
  Prefs prefs(file());
  std::vector<std::string> seen;
  // The callback reads the file while the setter is still running, so the new file has to be
  // complete and in place before the callback is made. dump() prints without spaces and in
  // insertion order.
  prefs.setOnWritten([&] { seen.push_back(Prefs(file()).snapshot().dump()); });

  prefs.setInt("level", 1);
  prefs.setFloat("volume", 0.5f);
  prefs.setString("name", "ann");
  prefs.deleteKey("level");
  prefs.deleteAll();
  EXPECT_EQ(seen, (std::vector<std::string>{
                      R"({"level":1})",
                      R"({"level":1,"volume":0.5})",
                      R"({"level":1,"volume":0.5,"name":"ann"})",
                      R"({"volume":0.5,"name":"ann"})",
                      R"({})",
                  }));
}

TEST_F(PrefsTest, ValuesJsonCannotHoldAreRefused) {
  Prefs prefs(file());
  prefs.setInt("level", 3);
  int writes = 0;
  prefs.setOnWritten([&] { ++writes; });
  Log::clear();

  struct Case {
    const char* name;
    void (*act)(Prefs&);
  };
  const Case cases[] = {
      {"nan", [](Prefs& p) { p.setFloat("bad", std::numeric_limits<float>::quiet_NaN()); }},
      {"infinity", [](Prefs& p) { p.setFloat("bad", -std::numeric_limits<float>::infinity()); }},
      {"invalid utf-8 value", [](Prefs& p) { p.setString("bad", "\xff\xfe"); }},
      {"invalid utf-8 key", [](Prefs& p) { p.setInt("\xc3", 1); }},
  };
  // JSON has no form for NaN or infinity, and its text must be UTF-8: 0xff never occurs there, and
  // 0xc3 opens a two-byte character whose second byte is absent. Each refusal logs one error and
  // leaves the store as it was.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NO_THROW(c.act(prefs));
    EXPECT_EQ(drainLevel(LogLevel::Error).size(), 1u);
  }
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(prefs.snapshot().size(), 1u);

  // A refused value must not block later saves.
  prefs.setInt("level", 4);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(Prefs(file()).getInt("level"), 4);
}

// What the store writes always reads back: a change that would take the file past the 1 MB it is
// read up to is refused with its reason and a log line, and a file near the limit written
// compactly by hand stays within it when the store writes it again.
TEST_F(PrefsTest, TheStoreNeverWritesAFileItCannotReadBack) {
  {
    Prefs prefs(file());
    prefs.setInt("level", 5);
    const std::string big(60'000, 'x');
    int stored = 0, refused = 0;
    for (int i = 0; i < 18; ++i) {
      const std::string why = prefs.setString("note" + std::to_string(i), big);
      (why.empty() ? stored : refused)++;
      if (!why.empty()) {
        EXPECT_NE(why.find("past the 1 MB"), std::string::npos) << why;
      }
    }
    EXPECT_EQ(stored, 17);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(drainLevel(LogLevel::Error).size(), 1u);
    EXPECT_EQ(prefs.setString("note0", "short"), "") << "a change that shrinks the file is taken";
    EXPECT_EQ(prefs.setString("note17", big), "");
    EXPECT_LE(fs::file_size(file()), engine::kSaveFileLimit);
  }
  Prefs back(file());
  EXPECT_EQ(back.getInt("level"), 5) << "the file reads back whole";
  EXPECT_EQ(back.getString("note17").size(), 60'000u);

  // 90,000 keys written compactly, a few bytes under the limit: indented it would not fit.
  {
    std::ofstream out(file(), std::ios::binary | std::ios::trunc);
    out << "{";
    std::size_t bytes = 2;
    for (int i = 0; bytes < engine::kSaveFileLimit - 40; ++i) {
      const std::string member =
          (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\":" + std::to_string(i);
      out << member;
      bytes += member.size();
    }
    out << "}\n";
  }
  const auto before = fs::file_size(file());
  ASSERT_LE(before, engine::kSaveFileLimit);
  {
    Prefs near(file());
    ASSERT_TRUE(near.hasKey("k1"));
    EXPECT_EQ(near.setInt("level", 6), "");
    EXPECT_LE(fs::file_size(file()), engine::kSaveFileLimit);
    EXPECT_NE(near.setString("more", std::string(100, 'y')), "");
  }
  Prefs again(file());
  EXPECT_EQ(again.getInt("level"), 6);
  EXPECT_TRUE(again.hasKey("k1"));
}

// The sizes the store checks against its limit are those of the text it writes.
TEST(PrefsValuesSize, KeptSizesMatchTheWrittenText) {
  engine::PrefsValues v;
  auto expectSizes = [&](const char* after) {
    EXPECT_EQ(v.compactBytes(), v.object().dump().size() + 1) << after;
    EXPECT_EQ(v.indentedBytes(), v.object().dump(2).size() + 1) << after;
    EXPECT_EQ(v.render(engine::kSaveFileLimit), v.object().dump(2) + "\n") << after;
  };
  expectSizes("empty");
  v.set("level", 12);
  expectSizes("one int");
  v.set("quote \" and \\", std::string("tab\t, nul \x01, \xc3\xa9"));
  v.set("f", 0.1f);
  v.set("neg", -2147483647 - 1);
  expectSizes("escapes, a float, the smallest int");
  EXPECT_EQ(v.compactBytesWith("level", 34), v.compactBytes());
  EXPECT_EQ(v.compactBytesWith("new", 1), v.compactBytes() + std::string(",\"new\":1").size());
  v.set("level", 123456);
  v.erase("f");
  expectSizes("a value replaced, a key erased");
  EXPECT_EQ(v.render(10), v.object().dump() + "\n") << "compact when indented would not fit";
  v.clear();
  expectSizes("cleared");
}

// A child writes as fast as it can and is killed at a random moment; whatever is on disk must be
// a complete file holding the newest or the one-before-newest state, never an older one.
TEST_F(PrefsTest, KillDuringWritesNeverTearsOrRewindsTheFile) {
  {
    Prefs seed(file());
    seed.setInt("level", 0);
    seed.setString("note", "at 0");
  }
  engine::Random random(7321);
  int previous = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      Log::setEcho(false);
      Prefs prefs(file());
      // The loop has no end, so the child never falls through into the parent's checks. A file
      // that read as empty would restart the count at -999, far below what the parent saw before.
      for (int i = prefs.getInt("level", -1000) + 1;; ++i) {
        // This order sets what the parent may find: a kill between the two writes at step 8 leaves
        // level 8 with the note "at 7".
        prefs.setInt("level", i);
        prefs.setString("note", "at " + std::to_string(i));
        if (ready[1] >= 0) {
          // Tell the parent one full step is done, so every round makes progress even on a slow disk.
          const char byte = 1;
          if (::write(ready[1], &byte, 1) != 1) ::_exit(2);
          ::close(ready[1]);
          ready[1] = -1;
        }
      }
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent closed its own write end first, or this read would wait forever when the child
    // dies early instead of returning 0.
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (started) ::usleep(static_cast<useconds_t>(random.range(0, 4000)));
    ::kill(child, SIGKILL);
    int status = 0;
    // Once waitpid returns, the child is gone and nothing writes to the file any more. The check
    // of started comes after it, so a failed round leaves no child behind.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "the child stopped before its first write";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    Log::clear();
    const Prefs after(file());
    EXPECT_TRUE(Log::drain().empty()) << "the file did not read cleanly";
    const int level = after.getInt("level", -1);
    const std::string note = after.getString("note", "?");
    // Strictly greater, because the child reported a full step before it was killed.
    ASSERT_GT(level, previous);
    EXPECT_TRUE(note == "at " + std::to_string(level) || note == "at " + std::to_string(level - 1)) << note;
    previous = level;
  }
}

}  // namespace
