// The kit's storage file, the runtime-information collector, the language codes and the clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/DurableAppend.h"
#include "engine/core/SaveWriter.h"
#include "game/kit/KitFixture.h"
#include "kit/RuntimeInfo.h"
#include "kit/Storage.h"
#include "kit/Utils.h"

namespace {
using UlmaroInternal::RuntimeInfoManager;
using UlmaroInternal::Storage;
using UlmaroInternal::Utils;

// Exercises the kit's storage record, the collector of runtime information, and the language and
// time helpers on a data folder of the test's own. Storage::instance() reads ulmaro.json once and
// keeps the record until Storage::unload(). save() only stages the record; the end of a frame or
// an explicit commit() writes it. Tests that look at the file therefore run a frame first, and
// tests that want a fresh read unload first. The collector takes its identifier from this record
// when there is one and from the device otherwise.
class KitStorageTest : public kittest::KitTest {
 protected:
  // Runs the collector on an object of its own until it is done (or for at most a second).
  void collect() {
    // The routine needs a component to run on, so each call makes a new one.
    auto& owner = world().createObject("Collector").addComponent<kittest::Owner>();
    RuntimeInfoManager::initRoutine(owner);
    // Stops at the first frame that finds the collector done. After 60 frames it returns without
    // failing, so a caller that depends on the result has to check initialized() itself.
    for (int i = 0; i < 60 && !RuntimeInfoManager::initialized(); ++i) frames(1);
  }
};

TEST_F(KitStorageTest, TheFileIsReadForgivinglyOfShapeAndStrictlyOfTypes) {
  struct Case {
    const char* name;
    const char* file;  // null: no file at all
    const char* idfv;
    bool consent, rate;
    // Whether the load line is expected. A file that parses to an object has it, even with one bad
    // value; a missing, empty, broken or non-object file does not.
    bool logged;
  };
  const Case cases[] = {
      {"no file", nullptr, "", false, false, false},
      {"only idfv", R"({"idfv":"A1"})", "A1", false, false, true},
      {"all keys", R"({"idfv":"B2","consetWasGranted":true,"rateAppPopupWasShowed":true})", "B2", true, true,
       true},
      {"unknown keys and the in-memory maps", R"({"idfv":"C3","extra":5,"adsGroupPeriodEnds":{"a":1}})", "C3",
       false, false, true},
      {"syntax error", R"({"idfv":"A1",)", "", false, false, false},
      // Only the bad key takes its default: an identifier that reads is never lost to a flag.
      {"a value of the wrong type", R"({"idfv":"A1","rateAppPopupWasShowed":"yes"})", "A1", false, false,
       true},
      {"not an object", R"(["idfv"])", "", false, false, false},
      {"empty", "", "", false, false, false},
  };
  for (const auto& c : cases) {
    frames(1);  // what the last case saved reaches the disk before this case's file is laid down
    // Without the unload, instance() would return the last case's record and never look at the new
    // file. Clearing the log keeps an earlier load line from counting for this case.
    Storage::unload();
    engine::Log::clear();
    std::filesystem::remove(dataDir_ / "ulmaro.json");
    if (c.file) writeData("ulmaro.json", c.file);
    const Storage& s = Storage::instance();
    EXPECT_EQ(s.idfv, c.idfv) << c.name;
    EXPECT_EQ(s.consetWasGranted, c.consent) << c.name;
    EXPECT_EQ(s.rateAppPopupWasShowed, c.rate) << c.name;
    // Holds even for the file that carries adsGroupPeriodEnds with an entry: the key is skipped,
    // not loaded.
    EXPECT_TRUE(s.adsGroupPeriodEnds.empty()) << c.name;
    EXPECT_EQ(logHasPrefix("Loaded Ulmaro storage config UlmaroInternal.Storage {"), c.logged) << c.name;
    EXPECT_EQ(&Storage::instance(), &s) << "loaded once: " << c.name;
  }
}

TEST_F(KitStorageTest, TheLoadLineMasksTheIdentifier) {
  writeData("ulmaro.json", R"({"idfv":"secret-device-id","rateAppPopupWasShowed":true})");
  Storage::instance();
  EXPECT_EQ(
      logCount(
          R"(Loaded Ulmaro storage config UlmaroInternal.Storage {"idfv":"***","consetWasGranted":false,"rateAppPopupWasShowed":true})"),
      1);
  // The count above covers the load line alone; this loop makes sure that no other line logged so
  // far carries the identifier.
  for (const auto& t : logTexts()) EXPECT_EQ(t.find("secret-device-id"), std::string::npos) << t;
}

TEST_F(KitStorageTest, SavingWritesTheWholeRecordCompactInFieldOrder) {
  Storage& s = Storage::instance();
  // The quotes make the writer escape the value, and the unload further down checks that reading
  // undoes it.
  s.idfv = "id \"quoted\"";
  s.rateAppPopupWasShowed = true;
  // An entry in the map, so that its absence from the file means it was left out rather than
  // empty.
  s.adsGroupPeriodEnds["group"] = 5;
  EXPECT_TRUE(s.save());
  frames(1);  // the save writer commits at the end of the frame
  EXPECT_EQ(readData("ulmaro.json"),
            R"({"idfv":"id \"quoted\"","consetWasGranted":false,"rateAppPopupWasShowed":true})");
  EXPECT_EQ(logCount("Saving Ulmaro storage config to " + (dataDir_ / "ulmaro.json").string()), 1);
  EXPECT_FALSE(std::filesystem::exists(dataDir_ / "ulmaro.json.tmp"));
  // The check above knows one fixed name; this one catches a leftover under whatever name the
  // engine counts as temporary.
  for (const auto& entry : std::filesystem::directory_iterator(dataDir_))
    EXPECT_FALSE(engine::isTemporaryName(entry.path().filename().string())) << entry.path();
  // Drops the record in memory, the map entry included, so the values below can come only from the
  // file.
  Storage::unload();
  EXPECT_EQ(Storage::instance().idfv, "id \"quoted\"");
  EXPECT_TRUE(Storage::instance().adsGroupPeriodEnds.empty()) << "the maps are never stored";
}

TEST_F(KitStorageTest, AFailedSaveIsSilentAndKeepsTheValuesForTheNextOne) {
  // A folder made where the file should be once the record is read (one there at the start is
  // kept aside): the rename over it fails.
  Storage& s = Storage::instance();
  std::filesystem::create_directories(dataDir_ / "ulmaro.json");
  s.rateAppPopupWasShowed = true;
  engine::Log::clear();
  // True means staged, not written: a failure to write shows up only in the list that commit()
  // returns.
  EXPECT_TRUE(s.save()) << "the record is staged";
  EXPECT_TRUE(eng().saves().commit().empty()) << "and its write fails";
  for (const auto& line : engine::Log::peek()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  EXPECT_TRUE(s.rateAppPopupWasShowed);
  // The flag is not set again after the failure, so finding it in the file shows that the record
  // in memory survived.
  std::filesystem::remove_all(dataDir_ / "ulmaro.json");
  EXPECT_TRUE(s.save());
  EXPECT_EQ(eng().saves().commit(), std::vector<std::filesystem::path>{dataDir_ / "ulmaro.json"});
  EXPECT_NE(readData("ulmaro.json").find(R"("rateAppPopupWasShowed":true)"), std::string::npos);
}

TEST_F(KitStorageTest, AnInterruptedSaveLeavesTheOldFileWhole) {
  Storage& s = Storage::instance();
  s.idfv = "old";
  ASSERT_TRUE(s.save());
  frames(1);
  // What a crash between writing the temporary file and renaming it leaves behind.
  writeData("ulmaro.json.tmp", R"({"idfv":"ne)");
  // Forces a read from disk, which must take the whole ulmaro.json and ignore the torn text beside
  // it.
  Storage::unload();
  EXPECT_EQ(Storage::instance().idfv, "old");
  Storage::instance().idfv = "new";
  ASSERT_TRUE(Storage::instance().save());
  // No frame has run since the save, so the disk still holds "old". Reading "new" means that
  // loading looks at the staged text before the file.
  Storage::unload();
  EXPECT_EQ(Storage::instance().idfv, "new") << "a reload sees the save not yet committed";
  frames(1);
  Storage::unload();
  EXPECT_EQ(Storage::instance().idfv, "new");
  // The torn file planted above has to be gone by now too, not just left unused.
  EXPECT_FALSE(std::filesystem::exists(dataDir_ / "ulmaro.json.tmp"));
}

TEST_F(KitStorageTest, AtomicWritesReplaceWholeFilesAndAppendWholeLines) {
  // Nothing creates "sub" beforehand, so the first write has to make the folder as well.
  const auto file = dataDir_ / "sub" / "f.txt";
  std::string error, back;
  ASSERT_TRUE(engine::writeFileAtomically(file, "first", error)) << error;
  ASSERT_TRUE(engine::writeFileAtomically(file, "second", error)) << error;
  ASSERT_TRUE(engine::readWholeFile(file, back));
  EXPECT_EQ(back, "second");
  EXPECT_FALSE(engine::readWholeFile(dataDir_ / "missing", back));
  EXPECT_EQ(back, "second") << "a failed read leaves the buffer alone";
  const auto log = dataDir_ / "log.jsonl";
  // The first append creates the file, and each call adds the newline itself: "a" and "b" become
  // "a\nb\n".
  ASSERT_TRUE(engine::appendLineDurably(log, "a", error));
  ASSERT_TRUE(engine::appendLineDurably(log, "b", error));
  ASSERT_TRUE(engine::readWholeFile(log, back));
  EXPECT_EQ(back, "a\nb\n");
  // A folder in the target's place cannot be replaced by a file, so the write returns false and
  // fills in the error text.
  std::filesystem::create_directories(dataDir_ / "dir");
  EXPECT_FALSE(engine::writeFileAtomically(dataDir_ / "dir", "x", error));
  EXPECT_FALSE(error.empty());
}

TEST_F(KitStorageTest, TheDeviceIdentifierIsTakenOncePerInstall) {
  device().uniqueId = "DEVICE-1";
  device().model = "Model X";
  device().os = "OS 1";
  device().version = "3.1";
  device().language = SystemLanguage::German;
  collect();
  ASSERT_TRUE(RuntimeInfoManager::initialized());
  const auto& info = RuntimeInfoManager::runtimeInfo();
  EXPECT_EQ(info.idfv, "DEVICE-1");
  EXPECT_EQ(info.version, "3.1");
  EXPECT_EQ(info.deviceModel, "Model X");
  EXPECT_EQ(info.deviceOs, "OS 1");
  EXPECT_EQ(info.language, "de");
  EXPECT_EQ(device().uniqueIdReads, 1);
  // Nothing here calls save(): the collector stores a newly taken identifier on its own.
  EXPECT_NE(readData("ulmaro.json").find(R"("idfv":"DEVICE-1")"), std::string::npos);

  // The next run reads it back; the device is not asked again, whatever it would say now.
  relaunch();
  // Set after the relaunch because the new engine has a device of its own, with its read count at
  // zero. The different value shows where the identifier came from: DEVICE-1 can only be the
  // stored one.
  device().uniqueId = "DEVICE-2";
  collect();
  EXPECT_EQ(RuntimeInfoManager::runtimeInfo().idfv, "DEVICE-1");
  EXPECT_EQ(device().uniqueIdReads, 0);
  EXPECT_NE(readData("ulmaro.json").find(R"("idfv":"DEVICE-1")"), std::string::npos);
}

TEST_F(KitStorageTest, TheCollectorWaitsForTheAdvertisingIdentifierOnlyWhenTheRequestWasTaken) {
  struct Case {
    const char* name;
    bool allowed, answers;
    bool done;
    bool hasIdfa;
  };
  // The "refused" case would get an answer if its request were taken, so it shows that the refusal
  // alone ends the wait. "never answered" is taken but hears nothing, and stays unfinished.
  const Case cases[] = {{"answered", true, true, true, true},
                        {"refused", false, true, true, false},
                        {"never answered", true, false, false, false}};
  for (const auto& c : cases) {
    // Takes back the finished state of the previous case; otherwise initialized() could already be
    // true before this collector starts.
    KyKit::resetKit();
    device().advertisingId = "AD-ID";
    device().advertisingIdAllowed = c.allowed;
    device().advertisingIdAnswers = c.answers;
    auto& owner = world().createObject("Collector").addComponent<kittest::Owner>();
    RuntimeInfoManager::initRoutine(owner);
    if (!c.allowed) {
      // Checked before any frame runs: with the request refused, the collector finishes inside
      // initRoutine() itself.
      EXPECT_TRUE(RuntimeInfoManager::initialized()) << "a refused request does not wait: " << c.name;
    }
    // Sixty frames, enough for an answer to arrive, while the unanswered case must still be
    // waiting at the end of them.
    seconds(1.0);
    EXPECT_EQ(RuntimeInfoManager::initialized(), c.done) << c.name;
    EXPECT_EQ(RuntimeInfoManager::runtimeInfo().idfa.has_value(), c.hasIdfa) << c.name;
    if (c.hasIdfa) {
      EXPECT_EQ(RuntimeInfoManager::runtimeInfo().idfa, "AD-ID");
    }
  }
}

TEST_F(KitStorageTest, LanguageCodes) {
  // The three Chinese values share "zh". Dutch is a known language without a code of its own here,
  // so it falls back to "en", as Unknown does.
  const std::pair<SystemLanguage, const char*> cases[] = {{SystemLanguage::Arabic, "ar"},
                                                          {SystemLanguage::Chinese, "zh"},
                                                          {SystemLanguage::ChineseSimplified, "zh"},
                                                          {SystemLanguage::ChineseTraditional, "zh"},
                                                          {SystemLanguage::French, "fr"},
                                                          {SystemLanguage::German, "de"},
                                                          {SystemLanguage::Italian, "it"},
                                                          {SystemLanguage::Japanese, "ja"},
                                                          {SystemLanguage::Korean, "ko"},
                                                          {SystemLanguage::Portuguese, "pt"},
                                                          {SystemLanguage::Russian, "ru"},
                                                          {SystemLanguage::Spanish, "es"},
                                                          {SystemLanguage::Dutch, "en"},
                                                          {SystemLanguage::English, "en"},
                                                          {SystemLanguage::Unknown, "en"}};
  for (auto [language, code] : cases)
    EXPECT_EQ(RuntimeInfoManager::languageCode(language), code) << systemLanguageName(language);
}

TEST_F(KitStorageTest, LocalesNameTheirLanguage) {
  // The region may follow "_" or "-", and an encoding such as ".UTF-8" is ignored. For Chinese the
  // region picks the script: TW gives Traditional, CN Simplified, and none plain Chinese. The
  // enumerator's own name is accepted too. A language outside the list gives Unknown, not English;
  // the fallback to "en" belongs to languageCode().
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"de_DE.UTF-8", SystemLanguage::German},
      {"zh_TW", SystemLanguage::ChineseTraditional},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh", SystemLanguage::Chinese},
      {"pt-BR", SystemLanguage::Portuguese},
      {"nl_NL", SystemLanguage::Dutch},
      {"ChineseTraditional", SystemLanguage::ChineseTraditional},
      {"sv_SE", SystemLanguage::Unknown}};
  for (auto [text, language] : cases) EXPECT_EQ(parseSystemLanguage(text), language) << text;
}

TEST_F(KitStorageTest, TimestampsRoundHalvesToEvenAndHoldAtTheEndOfTheRange) {
  // 1.5 and 2.5 both give 2, where rounding halves up would make the second 3. 2147483647.4 still
  // rounds to the largest 32-bit value; 4102444800 and -3e9 lie outside the range and stop at its
  // ends instead of wrapping. The minimum is written as a subtraction because the literal
  // 2147483648 does not fit an int.
  const std::pair<double, std::int32_t> cases[] = {{0.0, 0},
                                                   {1.4, 1},
                                                   {1.5, 2},
                                                   {2.5, 2},
                                                   {-0.5, 0},
                                                   {1553817600.5, 1553817600},
                                                   {2147483647.4, 2147483647},
                                                   {4102444800.0, 2147483647},
                                                   {-3e9, -2147483647 - 1}};
  for (auto [seconds, expected] : cases) EXPECT_EQ(Utils::timestampOf(seconds), expected) << seconds;
  // The running clock has no exact value to compare with, so only a lower bound is checked; a
  // machine whose clock is set before it fails here.
  const std::int32_t now = Utils::currentTimestamp();
  EXPECT_GT(now, 1700000000) << "after November 2023";
}

}  // namespace
