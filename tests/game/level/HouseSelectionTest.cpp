#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "base/Var.h"
#include "engine/prefs/Prefs.h"
#include "game/Game.h"
#include "game/KyGameManager.h"
#include "kit/KyKit.h"
#include "level/HouseTables.h"
#include "level/LevelData.h"
#include "support/EngineFixture.h"

namespace {

// Every folder a draw can reach, each with layouts named 1 to 8, every one a copy of one real
// layout: choosing a house only needs them to be there, and walls from the remote list or a saved
// house must also prove they can be played.
const std::vector<std::pair<int, std::pair<int, int>>> kWidths = {{4, {4, 7}},   {5, {5, 10}}, {6, {6, 8}},
                                                                  {7, {5, 8}},   {8, {6, 9}},  {9, {5, 7}},
                                                                  {10, {7, 10}}, {11, {6, 8}}, {12, {7, 8}}};

class HouseSelectionTest : public testsupport::EngineTest {
 protected:
  static inline std::filesystem::path catalogue_;
  static void SetUpTestSuite() {
    catalogue_ = testsupport::makeTempDir("hc-catalogue");
    // Every name is one real layout, with the pieces it is built from: walls from the remote list
    // or a saved house must prove they can be played.
    const char* env = std::getenv("HC_CONTENT_DIR");
    const std::filesystem::path content = env && *env ? env : HC_CONTENT_DIR;
    for (const char* dir : {"Tiles", "Painter", "Characters", "Fixtures", "Textures"})
      std::filesystem::copy(content / dir, catalogue_ / dir, std::filesystem::copy_options::recursive);
    std::ifstream wallFile(content / "Walls/4x5/1.json");
    const std::string wall((std::istreambuf_iterator<char>(wallFile)), std::istreambuf_iterator<char>());
    for (auto& [rows, range] : kWidths)
      for (int c = range.first; c <= range.second; ++c)
        for (const char* sub : {"", "filled/"})
          for (int n = 1; n <= 8; ++n) {
            auto p = catalogue_ / "Walls" / (std::to_string(rows) + "x" + std::to_string(c)) / sub /
                     (std::to_string(n) + ".json");
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p) << wall;
          }
  }
  // The fixed houses' walls past the eight of each folder, for the tests that build them: every
  // wall is proven playable before it is built, so a fixed house naming a layout the catalogue
  // lacks would get a stand-in. Gone again when the guard ends, so the draws see eight a folder.
  struct FixedWalls {
    std::vector<std::filesystem::path> added;
    FixedWalls() {
      std::ifstream wallFile(catalogue_ / "Walls/4x5/1.json");
      const std::string wall((std::istreambuf_iterator<char>(wallFile)), std::istreambuf_iterator<char>());
      for (const auto& house : houses::kFixedHouses)
        for (const char* path : house) {
          const auto p = catalogue_ / (std::string(path) + ".json");
          if (std::filesystem::exists(p)) continue;
          std::ofstream(p) << wall;
          added.push_back(p);
        }
    }
    ~FixedWalls() {
      for (const auto& p : added) std::filesystem::remove(p);
    }
  };
  static void TearDownTestSuite() { std::filesystem::remove_all(catalogue_); }

  void SetUp() override {
    EngineTest::SetUp();
    // Removed before contentDir_ is changed, since its path is not kept anywhere in this class
    // afterwards.
    std::filesystem::remove_all(contentDir_);
    contentDir_ = catalogue_;
    // Built only now, so that the engine is made for the catalogue and not for the removed
    // directory.
    makeEngine();
    game::install(eng());  // the wall components, for the playability check
    KyKit::resetRemoteConfig();
  }
  // Until it is replaced here, contentDir_ names the shared catalogue. Left that way, the base
  // class would delete the layouts that later tests still need.
  void TearDown() override {
    KyKit::resetRemoteConfig();
    contentDir_ = testsupport::makeTempDir("hc-content");  // what the base class removes
    EngineTest::TearDown();
  }
  // Each call adds one more object to the world, which owns it; the tests question the manager
  // directly and step no frames. The level has to be set before a house is asked for.
  KyGameManager& manager(int level) {
    auto& o = world().createObject("GameManager");
    auto& m = o.addComponent<KyGameManager>();
    m.level = level;
    return m;
  }
  // The change is applied to a default config, so nothing carries over from an earlier call. A
  // test that calls this twice must name each setting it still needs, as with max_level_height in
  // the impossible draw.
  void settings(const std::function<void(KyMoGameKit&)>& change) {
    UlmaroInternal::RemoteConfig c;
    change(c.game_settings);
    KyKit::setRemoteConfig(c);
  }
  // Expects a pointer to the first of at least four keys; the length is not checked. A missing key
  // comes back as an empty string, so the result has four entries in slot order.
  std::vector<std::string> saved(const char* const* keys) {
    std::vector<std::string> out;
    for (int i = 0; i < 4; ++i) out.push_back(eng().prefs().getString(keys[i], ""));
    return out;
  }
  // Returns rows, then columns. In "Walls/12x7/filled/2" the size starts at 6, x is at 8 and the
  // next slash at 10, which gives "12" and "7". A path of another shape makes stoi throw or read
  // the wrong part.
  static std::pair<int, int> sizeOf(const std::string& path) {
    // "Walls/RxC/..."
    const auto x = path.find('x', 6);
    const auto slash = path.find('/', x);
    return {std::stoi(path.substr(6, x - 6)), std::stoi(path.substr(x + 1, slash - x - 1))};
  }
  static bool filled(const std::string& path) { return path.find("/filled/") != std::string::npos; }
};

using House = std::vector<std::string>;

TEST_F(HouseSelectionTest, FirstElevenLevelsAreFixed) {
  const FixedWalls fixedWalls;
  const std::vector<std::pair<int, House>> cases = {
      {1, {"Walls/4x4/1", "Walls/4x5/12", "Walls/4x4/filled/1", "Walls/4x5/filled/2"}},
      {3, {"Walls/4x5/11", "Walls/4x5/5", "Walls/4x5/10", "Walls/4x5/filled/2"}},
      {8, {"Walls/8x8/6", "Walls/8x7/8", "Walls/8x8/1", "Walls/8x7/filled/2"}},
      {11, {"Walls/12x7/6", "Walls/12x7/1", "Walls/12x7/filled/2", "Walls/12x7/filled/3"}}};
  for (auto& [level, house] : cases) EXPECT_EQ(manager(level).getHouseWalls(), house) << level;
  // The default level list names level 1's house: the same four paths.
  EXPECT_EQ(KyStartLevelManager::housesData.houses.size(), 1u);
  EXPECT_TRUE(eng().prefs().getString("wall_1", "").empty()) << "fixed houses write nothing";
}

TEST_F(HouseSelectionTest, LevelTwelveIsTheFirstDrawAndIsSaved) {
  // Emptied first, so that the lines drained below come from this draw alone.
  engine::Log::clear();
  const House h = manager(12).getHouseWalls();
  ASSERT_EQ(h.size(), 4u);
  // The house is stored under two sets of keys. The wall keys are the ones that get it reused; the
  // previous keys still hold it once the wall keys are cleared.
  EXPECT_EQ(saved(Var::Pref::walls.data()), h);
  EXPECT_EQ(saved(Var::Pref::previous_walls.data()), h);
  std::vector<std::string> lines;
  for (auto& l : engine::Log::drain()) lines.push_back(l.text);
  // One line for each slot, in slot order and numbered from 1. The exact count also rules out
  // extra lines, such as reports of failed tries.
  ASSERT_EQ(lines.size(), 4u);
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(lines[static_cast<std::size_t>(k)],
              "WALL " + std::to_string(k + 1) + " " + h[static_cast<std::size_t>(k)]);
}

TEST_F(HouseSelectionTest, SavedHouseIsReusedWithoutWrites) {
  const House h = {"Walls/5x6/2", "Walls/5x7/3", "Walls/5x6/filled/1", "Walls/5x7/filled/4"};
  // Only the wall keys are set. The previous keys stay empty, so the check below can tell a reused
  // house from one that was drawn and stored.
  for (int k = 0; k < 4; ++k)
    eng().prefs().setString(Var::Pref::walls[static_cast<std::size_t>(k)], h[static_cast<std::size_t>(k)]);
  engine::Log::clear();
  EXPECT_EQ(manager(12).getHouseWalls(), h);
  EXPECT_TRUE(engine::Log::drain().empty());
  EXPECT_TRUE(eng().prefs().getString("previous_wall_1", "").empty());
  // One key missing: a fresh draw writes all eight.
  eng().prefs().setString("wall_3", "");
  // One empty slot is enough to void the saved house, and both sets of keys must then hold the
  // house returned here.
  const House drawn = manager(12).getHouseWalls();
  EXPECT_EQ(saved(Var::Pref::walls.data()), drawn);
  EXPECT_EQ(saved(Var::Pref::previous_walls.data()), drawn);
}

TEST_F(HouseSelectionTest, RemoteEntriesOverrideInOrder) {
  const FixedWalls fixedWalls;
  struct Case {
    const char* list;
    int level;
    House expected;  // empty: the fixed house of that level
  };
  const House fixed3 = {"Walls/4x5/11", "Walls/4x5/5", "Walls/4x5/10", "Walls/4x5/filled/2"};
  const House remote = {"Walls/6x6/1", "Walls/6x7/2", "Walls/6x6/3", "Walls/6x7/filled/4"};
  const Case cases[] = {
      {R"({"houses":[{"level":3,"walls":["Walls/6x6/1","Walls/6x7/2","Walls/6x6/3","Walls/6x7/filled/4"]}]})",
       3, remote},
      {R"({"houses":[{"level":3,"walls":["Walls/6x6/1","Walls/6x7/2","","Walls/6x7/filled/4"]}]})", 3,
       fixed3},
      {R"({"houses":[{"level":3,"walls":["Walls/6x6/1","","Walls/6x6/3","Walls/6x7/filled/4"]},
                     {"level":3,"walls":["Walls/6x6/1","Walls/6x7/2","Walls/6x6/3","Walls/6x7/filled/4"]}]})",
       3, remote},
      {R"({"houses":[{"level":3,"walls":["Walls/6x6/1","Walls/6x7/2","Walls/6x6/3","Walls/6x7/filled/4"]},
                     {"level":3,"walls":["Walls/4x4/1","Walls/4x4/2","Walls/4x4/3","Walls/4x4/4"]}]})",
       3, remote},
      {"not json", 3, fixed3},
      {"", 3, fixed3}};
  for (const auto& c : cases) {
    settings([&](KyMoGameKit& s) { s.levels_from_launchcer = c.list; });
    EXPECT_EQ(manager(c.level).getHouseWalls(), c.expected) << c.list;
  }
}

TEST_F(HouseSelectionTest, RemoteEntryBeatsASavedHouseAndLeavesItStored) {
  const House savedHouse = {"Walls/5x6/2", "Walls/5x7/3", "Walls/5x6/filled/1", "Walls/5x7/filled/4"};
  for (int k = 0; k < 4; ++k)
    eng().prefs().setString(Var::Pref::walls[static_cast<std::size_t>(k)],
                            savedHouse[static_cast<std::size_t>(k)]);
  // Level 20 has no fixed house, so without this entry the saved one would be returned.
  settings([](KyMoGameKit& s) {
    s.levels_from_launchcer =
        R"({"houses":[{"level":20,"walls":["Walls/6x6/1","Walls/6x7/2","Walls/6x6/3","Walls/6x7/filled/4"]}]})";
  });
  EXPECT_EQ(manager(20).getHouseWalls()[0], "Walls/6x6/1");
  // The stored paths are untouched, so the saved house is there to be used again when the entry is
  // gone.
  EXPECT_EQ(saved(Var::Pref::walls.data()), savedHouse);
}

TEST_F(HouseSelectionTest, RemoteEntryNamingNoLayoutIsLeftOutWithOneErrorLine) {
  const FixedWalls fixedWalls;
  for (
      const char* list :
      {R"({"houses":[{"level":3,"walls":["Walls/6x6/1","Walls/99x1/2","Walls/6x6/3","Walls/6x7/4"]}]})",
       R"({"houses":[{"level":3,"walls":["Walls/6x6/1","../../../etc/passwd","Walls/6x6/3","Walls/6x7/4"]}]})",
       R"({"houses":[{"level":3,"walls":["Walls/6x6/1","Walls/6x7/2"]}]})"}) {
    settings([&](KyMoGameKit& s) { s.levels_from_launchcer = list; });
    engine::Log::clear();
    EXPECT_EQ(manager(3).getHouseWalls()[0], "Walls/4x5/11") << list;
    const auto lines = engine::Log::drain();
    ASSERT_EQ(lines.size(), 1u) << list;
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
  }
}

// An entry naming more than four walls builds its first four, with one line saying so; the
// first four are held to the same rules as an entry of exactly four.
TEST_F(HouseSelectionTest, RemoteEntryWithMoreThanFourWallsBuildsTheFirstFour) {
  const FixedWalls fixedWalls;
  struct Case {
    const char* list;
    House expected;
    int warnings, errors;
  };
  const House remote = {"Walls/6x6/1", "Walls/6x7/2", "Walls/6x6/3", "Walls/6x7/filled/4"};
  const House fixed3 = {"Walls/4x5/11", "Walls/4x5/5", "Walls/4x5/10", "Walls/4x5/filled/2"};
  const Case cases[] = {
      {R"({"houses":[{"level":3,"walls":["Walls/6x6/1","Walls/6x7/2","Walls/6x6/3","Walls/6x7/filled/4",
                                          "Walls/6x6/5"]}]})",
       remote, 1, 0},
      // What follows the fourth is not looked at: an empty or unknown fifth path changes nothing.
      {R"({"houses":[{"level":3,"walls":["Walls/6x6/1","Walls/6x7/2","Walls/6x6/3","Walls/6x7/filled/4",
                                          "","Walls/99x1/1","../x"]}]})",
       remote, 1, 0},
      // An empty path among the first four passes the entry over, as with four paths.
      {R"({"houses":[{"level":3,"walls":["Walls/6x6/1","","Walls/6x6/3","Walls/6x7/filled/4","Walls/6x6/5"]},
                     {"level":3,"walls":["Walls/6x6/1","Walls/6x7/2","Walls/6x6/3","Walls/6x7/filled/4"]}]})",
       remote, 0, 0},
      // A path among the first four that names no layout leaves the entry out with its error.
      {R"({"houses":[{"level":3,"walls":["Walls/6x6/1","Walls/99x1/2","Walls/6x6/3","Walls/6x7/4","Walls/6x6/5"]}]})",
       fixed3, 0, 1},
  };
  for (const auto& c : cases) {
    settings([&](KyMoGameKit& s) { s.levels_from_launchcer = c.list; });
    engine::Log::clear();
    EXPECT_EQ(manager(3).getHouseWalls(), c.expected) << c.list;
    int warnings = 0, errors = 0;
    for (const auto& l : engine::Log::drain()) {
      warnings += l.level == engine::LogLevel::Warning;
      errors += l.level == engine::LogLevel::Error;
    }
    EXPECT_EQ(warnings, c.warnings) << c.list;
    EXPECT_EQ(errors, c.errors) << c.list;
  }
}

TEST_F(HouseSelectionTest, DrawsNeverRepeatASlotNeverDuplicateNeverUseBanned) {
  settings([](KyMoGameKit& s) {
    // These names are all 3 or lower, within the part of a folder that can be drawn, so they could
    // turn up if the ban were not applied.
    s.banned_walls = R"({"banned_walls":["Walls/4x4/1","Walls/4x5/2","Walls/5x5/1"]})";
  });
  House previous;
  for (int round = 0; round < 300; ++round) {
    // Gives a different seed each round, 1, then 7920, then 15839, and the same ones on every run,
    // so a failure can be repeated.
    eng().random().setSeed(static_cast<std::uint64_t>(round) * 7919u + 1u);
    // Without this the first house would be reused in all rounds. The previous keys are left
    // alone, because the rule that no slot repeats needs a memory of the last house.
    for (const char* k : Var::Pref::walls) eng().prefs().setString(k, "");
    const House h = manager(20).getHouseWalls();
    std::set<std::string> distinct(h.begin(), h.end());
    EXPECT_EQ(distinct.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
      // The first round has no house to compare with.
      if (!previous.empty()) {
        EXPECT_NE(h[k], previous[k]) << "slot " << k + 1;
      }
      EXPECT_NE(h[k], "Walls/4x4/1");
      EXPECT_NE(h[k], "Walls/4x5/2");
      EXPECT_NE(h[k], "Walls/5x5/1");
    }
    // Slots 1 and 3 share a width, slots 2 and 4 another; all share the rows.
    EXPECT_EQ(sizeOf(h[0]), sizeOf(h[2]));
    EXPECT_EQ(sizeOf(h[1]), sizeOf(h[3]));
    EXPECT_EQ(sizeOf(h[0]).first, sizeOf(h[1]).first);
    // Slots 1 and 2 are plain at this level; slots 3 and 4 may be either kind, so they are not
    // checked.
    EXPECT_FALSE(filled(h[0]) || filled(h[1]));
    // The last five of each folder listing (8 here) are never drawn.
    for (auto& p : h) EXPECT_LE(std::stoi(p.substr(p.rfind('/') + 1)), 3) << p;
    previous = h;
  }
}

TEST_F(HouseSelectionTest, BeginnerLevelsAreSmallerWithAFilledFourthWall) {
  for (int level : {12, 13, 14}) {
    for (int round = 0; round < 60; ++round) {
      // Level 12 uses seeds 12000 to 12059 and level 13 starts at 13000, so no two levels share a
      // seed.
      eng().random().setSeed(static_cast<std::uint64_t>(level * 1000 + round));
      // Goes straight to the draw, so no saved house has to be cleared between rounds.
      const House h = manager(level).generateHouseWalls();
      EXPECT_LE(sizeOf(h[0]).first, 9);
      EXPECT_TRUE(filled(h[3])) << h[3];
    }
  }
  // These two can only be shown by example: over 400 seeds, at least one house has more than 9
  // rows and at least one has a plain fourth wall.
  bool tall = false, plainFourth = false;
  for (int round = 0; round < 400; ++round) {
    eng().random().setSeed(static_cast<std::uint64_t>(round));
    const House h = manager(15).generateHouseWalls();
    tall |= sizeOf(h[0]).first > 9;
    plainFourth |= !filled(h[3]);
  }
  EXPECT_TRUE(tall) << "from the threshold on, walls of 10 to 12 rows come up";
  EXPECT_TRUE(plainFourth);
}

// The setting is tried at two values, each checked on one range of sizes: at 71 a house of up to 6
// rows has a plain third wall, at 0 a house of 7 rows or more has a filled one. The other sizes
// are drawn but not judged.
TEST_F(HouseSelectionTest, ChanceForTheThirdWall) {
  for (int round = 0; round < 300; ++round) {
    eng().random().setSeed(static_cast<std::uint64_t>(round));
    settings([](KyMoGameKit& s) { s.chance_for_third_wall = 71; });
    const House a = manager(30).generateHouseWalls();
    if (sizeOf(a[0]).first <= 6) {
      EXPECT_FALSE(filled(a[2])) << a[2];
    }
    settings([](KyMoGameKit& s) { s.chance_for_third_wall = 0; });
    // The generator is not seeded again, so this draw goes on from the one above and may have
    // another size. Each check therefore looks at the rows of its own house.
    const House b = manager(30).generateHouseWalls();
    if (sizeOf(b[0]).first >= 7) {
      EXPECT_TRUE(filled(b[2])) << b[2];
    }
  }
}

TEST_F(HouseSelectionTest, WidthsFollowTheTable) {
  for (auto& [rows, range] : kWidths) {
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(manager(20).getWallWidth(rows));
    // A set is sorted, so its ends are the narrowest and widest drawn. With the count below they
    // prove there is no gap: 5 rows must give 10 - 5 + 1 = 6 different widths.
    EXPECT_EQ(*seen.begin(), range.first) << rows;
    EXPECT_EQ(*seen.rbegin(), range.second) << rows;
    EXPECT_EQ(static_cast<int>(seen.size()), range.second - range.first + 1);
  }
  // 3 and 13 lie just outside the table's 4 to 12 rows and get the fixed width 7.
  EXPECT_EQ(manager(20).getWallWidth(3), 7);
  EXPECT_EQ(manager(20).getWallWidth(13), 7);
}

TEST_F(HouseSelectionTest, ImpossibleDrawFallsBackWithOneErrorLine) {
  // Every 4-row plain folder banned, and only 4-row walls allowed: no draw can pass.
  std::string list = R"({"banned_walls":[)";
  for (int c = 4; c <= 7; ++c)
    for (int n = 1; n <= 8; ++n) list += "\"Walls/4x" + std::to_string(c) + "/" + std::to_string(n) + "\",";
  // Turns the comma after the last path into the closing bracket, since a trailing comma is not
  // valid JSON.
  list.back() = ']';
  list += "}";
  settings([&](KyMoGameKit& s) {
    s.banned_walls = list;
    s.max_level_height = 4;
  });
  engine::Log::clear();
  const House h = manager(30).getHouseWalls();
  int errors = 0;
  for (auto& l : engine::Log::drain()) errors += l.level == engine::LogLevel::Error;
  // The failed tries must not be logged one by one: the whole request gives a single error.
  EXPECT_EQ(errors, 1);
  ASSERT_EQ(h.size(), 4u);
  EXPECT_EQ(std::set<std::string>(h.begin(), h.end()).size(), 4u);
  // The quotes make this match whole paths, so a name such as Walls/4x4/1 is not found inside a
  // longer one.
  for (auto& p : h) EXPECT_EQ(list.find("\"" + p + "\""), std::string::npos) << p << " is banned";

  // A banned list that leaves one 4-row folder open still finds a house by searching.
  settings([&](KyMoGameKit& s) {
    // With eight names in a folder only 1 to 3 can be drawn, so these three close the plain 4x4
    // folder; the wider 4-row folders are not banned.
    s.banned_walls = R"({"banned_walls":["Walls/4x4/1","Walls/4x4/2","Walls/4x4/3"]})";
    s.max_level_height = 4;
  });
  const House ok = manager(30).getHouseWalls();
  EXPECT_EQ(std::set<std::string>(ok.begin(), ok.end()).size(), 4u);
}

TEST_F(HouseSelectionTest, EmptyFolderIsReportedOnceAndNeverDrawn) {
  // The catalogue without a single plain 4x5 layout; only 4-row walls may be drawn, so nearly
  // every draw meets the empty folder.
  const auto gap = testsupport::makeTempDir("hc-catalogue-gap");
  std::filesystem::copy(catalogue_, gap, std::filesystem::copy_options::recursive);
  // Only the plain files go. The folder itself and its filled layouts stay, so Walls/4x5/filled
  // paths may still be drawn.
  for (int n = 1; n <= 8; ++n) std::filesystem::remove(gap / "Walls" / "4x5" / (std::to_string(n) + ".json"));
  contentDir_ = gap;
  makeEngine();
  settings([](KyMoGameKit& s) { s.max_level_height = 4; });
  engine::Log::clear();
  for (int level = 30; level < 40; ++level) {
    eng().prefs().deleteAll();  // no saved house: each level draws
    const House h = manager(level).getHouseWalls();
    ASSERT_EQ(h.size(), 4u);
    for (const auto& p : h) {
      // Passes a path that does not start with the folder, or that is filled: Walls/4x5/filled/2
      // is fine, Walls/4x5/2 is not.
      EXPECT_TRUE(p.rfind("Walls/4x5/", 0) != 0 || filled(p)) << p << " is drawn from the empty folder";
    }
  }
  int reports = 0;
  for (const auto& l : engine::Log::drain())
    if (l.text.find("'Walls/4x5'") != std::string::npos) {
      ++reports;
      EXPECT_EQ(l.level, engine::LogLevel::Error);
    }
  // Ten levels were drawn by one engine, so the report is made once for the folder and not once
  // for each draw.
  EXPECT_EQ(reports, 1);
  // The engine was built on this folder, so it is let go before the folder is deleted.
  engine_.reset();
  std::filesystem::remove_all(gap);
}

}  // namespace
