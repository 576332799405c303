// Files the game did not write itself, in the data folder and the content: FIFOs, devices,
// links, folders and oversized files are refused without waiting or reading without end; the
// events log keeps whole lines; two copies of the game on one folder never tear a save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedRead.h"
#include "engine/core/DurableAppend.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Resources.h"
#include "support/ChildRun.h"
#include "support/EngineFixture.h"

namespace {
namespace fs = std::filesystem;
using engine::FileRead;

// A file that cannot be opened gives an empty string.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class HostileFilesTest : public testsupport::EngineTest {};

TEST_F(HostileFilesTest, BoundedReadsTakeOnlyRegularFilesWithinTheLimit) {
  writeBytes(dataDir_ / "small", "abc");
  // The limit is inclusive: 16 bytes pass a limit of 16, 17 do not.
  writeBytes(dataDir_ / "at-limit", std::string(16, 'x'));
  writeBytes(dataDir_ / "over-limit", std::string(17, 'x'));
  fs::create_directories(dataDir_ / "folder");
  // Opening a FIFO to read normally waits for a writer, and none ever comes here, so a reader that
  // got this wrong would hang.
  ASSERT_EQ(::mkfifo((dataDir_ / "fifo").c_str(), 0644), 0);
  // /dev/zero never ends, so it must be refused by its type. Links are followed and the target
  // decides: a regular file is read, a device is refused, and a target that does not exist counts
  // as missing.
  fs::create_symlink("/dev/zero", dataDir_ / "zero");
  fs::create_symlink(dataDir_ / "small", dataDir_ / "link-to-small");
  fs::create_symlink(dataDir_ / "nothing", dataDir_ / "dangling");
  struct Case {
    const char* name;
    FileRead result;
    const char* bytes;  // what a successful read gives
  };
  const Case cases[] = {
      {"small", FileRead::Ok, "abc"},         {"at-limit", FileRead::Ok, "xxxxxxxxxxxxxxxx"},
      {"over-limit", FileRead::TooLarge, ""}, {"folder", FileRead::NotRegular, ""},
      {"fifo", FileRead::NotRegular, ""},     {"zero", FileRead::NotRegular, ""},
      {"link-to-small", FileRead::Ok, "abc"}, {"dangling", FileRead::Missing, ""},
      {"missing", FileRead::Missing, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The marker text shows whether a refused read touched the buffer.
    std::string bytes = "untouched", error;
    EXPECT_EQ(engine::readBoundedRegularFile(dataDir_ / c.name, 16, bytes, error), c.result);
    if (c.result == FileRead::Ok) {
      EXPECT_EQ(bytes, c.bytes);
    } else {
      EXPECT_EQ(bytes, "untouched") << "a refused read leaves the buffer alone";
      // A missing file need not come with an error text; the other refusals must name the file.
      if (c.result != FileRead::Missing) {
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
      }
    }
  }
}

TEST_F(HostileFilesTest, ContentFilesAreReadOnlyWhenRegularAndWithinFourMegabytes) {
  // The name alone is as long as the limit and the JSON around it adds 12 bytes. The text is valid
  // JSON, so only its size can get it refused.
  const std::string big = R"({"name": ")" + std::string(engine::kContentFileLimit, 'x') + R"("})";
  writeContent("Big.json", big);
  writeContent("Ok.json", R"({"name": "fine"})");
  ASSERT_EQ(::mkfifo((contentDir_ / "Pipe.json").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", contentDir_ / "Zero.json");
  fs::create_symlink("/dev/zero", contentDir_ / "zero.txt");
  struct Case {
    const char* path;
    bool loads;
    const char* why;  // in the error line
  };
  const Case cases[] = {{"Ok", true, ""},
                        {"Big", false, "larger than 4 MB"},
                        {"Pipe", false, "not a regular file"},
                        {"Zero", false, "not a regular file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Runs in a child process, so a read that hangs or eats memory costs one case and not the
    // whole run. The child's log is invisible to the parent, so its lines come back as text after
    // the verdict.
    const auto seen = testsupport::inChild([&] {
      engine::Log::clear();
      engine::Resources resources(contentDir_);
      const bool loaded = resources.load(c.path) != nullptr;
      std::string lines;
      for (const auto& l : engine::Log::drain()) lines += l.text + "\n";
      return std::string(loaded ? "loaded" : "refused") + "\n" + lines;
    });
    if (!seen) {
      ADD_FAILURE() << "the read hung, ran out of memory or crashed";
      continue;
    }
    EXPECT_EQ(seen->substr(0, seen->find('\n')), c.loads ? "loaded" : "refused");
    // An empty reason is found in any string, so this check passes for the case that loads.
    EXPECT_NE(seen->find(c.why), std::string::npos) << *seen;
  }
  const auto text = testsupport::inChild(
      [&] { return std::string(engine::Resources(contentDir_).readText("zero.txt") ? "read" : "refused"); });
  EXPECT_EQ(text, "refused");
}

TEST_F(HostileFilesTest, AnEventLineIsAppendedWholeAfterCuttingATornTail) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  // No newline within 10000 characters, so the search for the last whole line must go back further
  // than one read.
  const std::string longTorn = "{\"event\":\"" + std::string(10000, 'x');
  const Case cases[] = {
      {"no file", "", "{\"n\":1}\n"},
      {"whole lines", "{\"a\":1}\n", "{\"a\":1}\n{\"n\":1}\n"},
      {"a torn last line", "{\"a\":1}\n{\"b\":", "{\"a\":1}\n{\"n\":1}\n"},
      {"a torn line longer than a read", "{\"a\":1}\n" + longTorn, "{\"a\":1}\n{\"n\":1}\n"},
      {"only a torn line", "{\"b\"", "{\"n\":1}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dataDir_ / (std::string(c.name) + ".jsonl");
    // With nothing before, no file is made, and the append has to create it.
    if (!c.before.empty()) writeBytes(file, c.before);
    std::string error;
    ASSERT_TRUE(engine::appendLineDurably(file, "{\"n\":1}", error)) << error;
    // For {"a":1}, a newline and then {"b": the file is cut right after the newline. The new line
    // follows, with a newline that the append adds itself.
    EXPECT_EQ(readBytes(file), c.after);
  }
}

// A tail far longer than any line, a file at its size limit, a second name for a file elsewhere:
// only the file's last lines are ever read, the log's size stays bounded, and nothing outside
// the data folder is cut or written.
TEST_F(HostileFilesTest, TheEventsLogIsRepairedFromItsEndRotatedAndNeverAHardLink) {
  const fs::path file = dataDir_ / "events.jsonl";
  std::string error, note;

  // 2 GB without a newline (sparse, so the test costs nothing): rotated whole, never read.
  {
    std::ofstream(file, std::ios::binary) << "{\"a\":1}\n";
    fs::resize_file(file, std::uintmax_t{2} << 30);
    const auto seen = testsupport::inChild(
        [&] {
          std::string why, said;
          if (!engine::appendLineDurably(file, "{\"n\":1}", why, &said)) return why;
          return said;
        },
        2);  // reading the whole file would take far longer
    ASSERT_TRUE(seen) << "the append read the whole file";
    EXPECT_NE(seen->find("rotated"), std::string::npos) << *seen;
    EXPECT_EQ(readBytes(file), "{\"n\":1}\n");
    EXPECT_EQ(fs::file_size(file.string() + ".1"), std::uintmax_t{2} << 30) << "kept whole";
    fs::remove(file.string() + ".1");
  }

  // A tail of 1 MB without a newline is no line the game was writing: kept aside whole.
  {
    writeBytes(file, "{\"a\":1}\n" + std::string(1 << 20, 'x'));
    ASSERT_TRUE(engine::appendLineDurably(file, "{\"n\":1}", error, &note)) << error;
    EXPECT_NE(note.find("kept it as " + file.string() + ".torn"), std::string::npos) << note;
    EXPECT_EQ(readBytes(file), "{\"n\":1}\n");
    EXPECT_EQ(fs::file_size(file.string() + ".torn"), 8u + (1u << 20));
  }

  // At the size limit: rotated, and the log starts again.
  {
    const std::string lines = "{\"a\":1}\n";
    std::string full;
    while (full.size() < engine::kLogLimit) full += lines;
    writeBytes(file, full);
    ASSERT_TRUE(engine::appendLineDurably(file, "{\"n\":2}", error, &note)) << error;
    EXPECT_NE(note.find("rotated"), std::string::npos) << note;
    EXPECT_EQ(readBytes(file), "{\"n\":2}\n");
    EXPECT_EQ(fs::file_size(file.string() + ".1"), full.size());
  }

  // A hard link to a file outside: refused, and the file outside is left as it was.
  {
    const fs::path outside = testsupport::makeTempDir("hc-outside") / "theirs.txt";
    writeBytes(outside, "theirs, with no newline");
    fs::remove(file);
    fs::create_hard_link(outside, file);
    EXPECT_FALSE(engine::appendLineDurably(file, "{\"n\":3}", error));
    EXPECT_NE(error.find("a hard link"), std::string::npos) << error;
    EXPECT_EQ(readBytes(outside), "theirs, with no newline");
    fs::remove_all(outside.parent_path());
  }
}

TEST_F(HostileFilesTest, AnAppendThatFailsPartWayLeavesNoPartOfTheLine) {
  const fs::path file = dataDir_ / "events.jsonl";
  const std::string before = "{\"a\":1}\n";
  writeBytes(file, before);
  // A disk that fills up mid-line: the file may grow by only a few bytes.
  const auto seen = testsupport::inChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    // The file holds 8 bytes and may grow to 13, so only 5 bytes of the new line fit. With SIGXFSZ
    // ignored, going past the limit makes the write fail instead of killing the process. The limit
    // is set in the child because it would bind the rest of the test run too.
    const rlimit small{before.size() + 5, before.size() + 5};
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string error;
    const bool ok = engine::appendLineDurably(file, "{\"event\":\"level_up\",\"value\":3}", error);
    return std::string(ok ? "appended" : "refused");
  });
  EXPECT_EQ(seen, "refused");
  // The bytes that did fit must be gone again, not left as a torn tail for the next append to cut.
  EXPECT_EQ(readBytes(file), before);
  std::string error;
  ASSERT_TRUE(engine::appendLineDurably(file, "{\"b\":2}", error)) << error;
  EXPECT_EQ(readBytes(file), before + "{\"b\":2}\n");
}

TEST_F(HostileFilesTest, StaleTemporariesOfOursAreRemovedAtStart) {
  // The clean-up happens when an engine starts, so the fixture's engine has to go first and a new
  // one start after the files are in place.
  engine_.reset();
  // No process has the id 2147483000: the kernel's ids stay below 2^22.
  const std::string alive = std::to_string(::getppid());
  struct Case {
    const char* name;
    bool folder;
    bool removed;
  };
  // A removable name ends in .json.tmp, alone or followed by a process id and eight characters.
  // One case has seven characters, another a question mark for the id, and both stay.
  const std::vector<Case> cases = {
      {"prefs.json.tmp.2147483000.ab12cd34", false, true},   // a write cut short by a crash
      {"ulmaro.json.tmp.2147483000.zz99zz99", false, true},  // of any file
      {"prefs.json.tmp", false, true},                       // an earlier version's fixed name
      {"ulmaro.json.tmp", false, true},
      {"prefs.json.tmp.2147483000.ab12cd3", false, false},  // not a name we make
      {"notes.tmp", false, false},                          // not ours
      {"prefs.json.tmp.2147483000.abcdefgh", true, false},  // a folder is never removed
      {"prefs.json.tmp.?.ab12cd34", false, false},
  };
  for (const Case& c : cases) {
    if (c.folder)
      fs::create_directories(dataDir_ / c.name);
    else
      writeBytes(dataDir_ / c.name, "x");
  }
  // Another copy of the game, still running, is writing this one.
  const std::string inFlight = "prefs.json.tmp." + alive + ".qwer1234";
  // The id in this name is that of the test's parent process: surely running, and not the test
  // itself.
  writeBytes(dataDir_ / inFlight, "x");
  // The name has a removable form, so only its being a link can keep it. Below it is checked with
  // is_symlink because exists() would look at the target.
  fs::create_symlink("/dev/null", dataDir_ / "events.json.tmp");
  makeEngine();
  for (const Case& c : cases) EXPECT_EQ(fs::exists(dataDir_ / c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::exists(dataDir_ / inFlight)) << "a live writer's temporary stays";
  EXPECT_TRUE(fs::is_symlink(dataDir_ / "events.json.tmp")) << "only regular files are removed";
}

// Two copies of the game on one data folder, saving as fast as they can, while a third reads:
// every read parses, no save fails, and the file left holds one copy's last save, whole.
TEST_F(HostileFilesTest, TwoCopiesOnOneFolderNeverTearTheFile) {
  // Forking with the fixture's engine alive would copy it into both writers and leave it running
  // on the same folder.
  engine_.reset();
  const fs::path file = dataDir_ / "prefs.json";
  constexpr int kSaves = 150;
  // 32 KiB of padding makes a half-written file easier for the reader to catch. Each writer adds
  // its id at the end, which ties the text to the "writer" value.
  const std::string pad(32 * 1024, 'p');
  std::vector<pid_t> writers;
  int startPipe[2];
  // The pipe is a starting gate: each writer waits for one byte, and the bytes are sent once both
  // have been forked.
  ASSERT_EQ(::pipe(startPipe), 0);
  for (int id = 1; id <= 2; ++id) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must leave through _exit. Returning would carry on with the test in a second
    // process, and its fixture would clean up the folder under the others.
    if (pid == 0) {
      ::close(startPipe[1]);
      char go;
      if (::read(startPipe[0], &go, 1) != 1) ::_exit(2);
      engine::Log::setEcho(false);
      // The fork copied the parent's log, and an old error in it would count as a failed save.
      engine::Log::clear();
      engine::Prefs prefs(file);
      int failed = 0;
      for (int i = 0; i < kSaves; ++i) {
        prefs.setString("pad", pad + std::to_string(id));
        prefs.setInt("writer", id);
        prefs.setInt("n", i);
        for (const auto& line : engine::Log::drain()) failed += line.level == engine::LogLevel::Error;
      }
      ::_exit(failed == 0 ? 0 : 1);
    }
    writers.push_back(pid);
  }
  ::close(startPipe[0]);
  ASSERT_EQ(::write(startPipe[1], "gg", 2), 2);
  ::close(startPipe[1]);

  int reads = 0, torn = 0;
  std::string example;
  const auto running = [&] {
    int left = 0;
    for (pid_t& p : writers)
      if (p > 0) {
        int status = 0;
        // With WNOHANG a result of 0 means the writer still runs. A finished one is reaped here
        // once and its id set to -1, so it is not waited for again.
        if (::waitpid(p, &status, WNOHANG) == 0) {
          ++left;
        } else {
          EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer's save failed";
          p = -1;
        }
      }
    return left > 0;
  };
  while (running()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) continue;  // before the first save
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ++reads;
    // The last argument turns exceptions off: text that does not parse comes back as a discarded
    // value.
    const auto doc = nlohmann::json::parse(bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
      ++torn;
      if (example.empty()) example = bytes.substr(0, 80);
    }
  }
  // Without a single read, zero torn files would mean nothing.
  EXPECT_GT(reads, 0);
  EXPECT_EQ(torn, 0) << torn << " of " << reads << " reads did not parse, e.g. " << example;

  engine::Log::clear();
  const engine::Prefs last(file);
  EXPECT_TRUE(engine::Log::drain().empty()) << "the file left reads cleanly";
  const int writer = last.getInt("writer", 0);
  EXPECT_TRUE(writer == 1 || writer == 2);
  // Both writers count from 0 to 149 and set "n" last, so the file must hold 149 whichever
  // finished last.
  EXPECT_EQ(last.getInt("n", -1), kSaves - 1) << "the last save, of whichever copy saved last";
  EXPECT_EQ(last.getString("pad"), pad + std::to_string(writer)) << "one copy's values, not a mix";
  // Once both writers have exited, none of their temporary files may be left in the folder.
  for (const auto& entry : fs::directory_iterator(dataDir_))
    EXPECT_FALSE(engine::isTemporaryName(entry.path().filename().string())) << entry.path();
}

}  // namespace
