// The committed walls of the fixed houses of levels 1 to 11: apart from each other, varied in
// their fixtures, and gentle, rising slowly from level 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "puzzle/Likeness.h"
#include "puzzle/Solver.h"
#include "tools/wallgen/Catalogue.h"
#include "wallfile/WallFile.h"

namespace {

using wallgen::Wall;

// A set HC_CONTENT_DIR wins even when it is empty, since only null falls back. The fallback is
// relative, so it depends on the working directory.
std::filesystem::path contentDir() {
  const char* dir = std::getenv("HC_CONTENT_DIR");
  return dir ? dir : "content";
}

// Empty when the file does not read as a wall, with the reader's reason in why if the caller
// passed one. wallOf turns what was read into the generator's own Wall, which fixtureKinds and
// draftOf take.
std::optional<Wall> readWall(const std::filesystem::path& file, std::string* why = nullptr) {
  const auto d = wallfile::readWallFile(file, why);
  return d ? std::optional<Wall>(wallgen::wallOf(*d)) : std::nullopt;
}

// One slot of a fixed house. The path is relative to the content folder and lacks its .json, the
// level counts from 1, and swipes is the solver's fewest, or 0 when it found none.
struct FixedWall {
  std::string path;
  int level = 0;
  Wall wall;
  int swipes = 0;
};

// Every wall the fixed houses name, read from the content, in level and slot order.
const std::vector<FixedWall>& fixedWalls() {
  // Built once, on the first call, since each wall must be read and solved. Its EXPECT failures
  // land in whichever test asks first; later tests reuse the same list.
  static const std::vector<FixedWall> walls = [] {
    std::vector<FixedWall> out;
    for (std::size_t h = 0; h < wallgen::kFixedHouses.size(); ++h)
      for (const char* path : wallgen::kFixedHouses[h]) {
        std::string why;
        const auto w = readWall(contentDir() / (std::string(path) + ".json"), &why);
        EXPECT_TRUE(w.has_value()) << path << ": " << why;
        // An unreadable wall is left out, so the list comes up short of the 44 the first test
        // asserts.
        if (!w) continue;
        const puzzle::Report r = puzzle::analyse(w->layout());
        EXPECT_TRUE(r.fewestSwipes.has_value()) << path;
        out.push_back({path, static_cast<int>(h) + 1, *w, r.fewestSwipes.value_or(0)});
      }
    return out;
  }();
  return walls;
}

std::set<std::string> kindsOfLevel(int level) {
  std::set<std::string> kinds;
  for (const auto& f : fixedWalls())
    if (f.level == level)
      for (const auto& k : wallgen::fixtureKinds(f.wall)) kinds.insert(k);
  return kinds;
}

TEST(FixedHousesTest, NoTwoWallsOfAHouseOrOfNeighbouringLevelsAreAlike) {
  const auto& walls = fixedWalls();
  // Eleven levels of four walls each.
  ASSERT_EQ(walls.size(), 44u);
  int compared = 0;
  for (std::size_t i = 0; i < walls.size(); ++i)
    for (std::size_t k = i + 1; k < walls.size(); ++k) {
      const FixedWall& a = walls[i];
      const FixedWall& b = walls[k];
      // The list is in level order, so b is never below a. Level 3 meets levels 3 and 4; against
      // level 5 the test is 5 > 4 and the pair is skipped.
      if (b.level > a.level + 1) continue;
      // The one wall the first three houses share.
      if (a.path == b.path && a.path == "Walls/4x5/filled/2") continue;
      SCOPED_TRACE("level " + std::to_string(a.level) + " " + a.path + " against level " +
                   std::to_string(b.level) + " " + b.path);
      EXPECT_NE(a.path, b.path);
      const puzzle::Likeness l = puzzle::compareLayouts(
          a.wall.layout(), b.wall.layout(), wallgen::fixtureKinds(a.wall), wallgen::fixtureKinds(b.wall));
      // Pairs that cannot be compared are not counted, and the check after the loops keeps the
      // test from passing on hardly any comparisons.
      if (!l.comparable) continue;
      ++compared;
      EXPECT_FALSE(l.alike()) << l.differingCells << " cells differ" << (l.mirrored ? ", mirrored" : "")
                              << (l.shifted ? ", moved over" : "");
      EXPECT_FALSE(l.sameFixtures);
    }
  EXPECT_GT(compared, 20) << "too few walls of one size met to say anything";
}

TEST(FixedHousesTest, EveryHouseShowsAFixtureItsPredecessorDidNot) {
  for (int level = 2; level <= 11; ++level) {
    const auto before = kindsOfLevel(level - 1), now = kindsOfLevel(level);
    bool fresh = false;
    // Only the level just before counts: a kind shown at level 1 but not at level 2 is fresh again
    // at level 3.
    for (const auto& k : now) fresh = fresh || !before.count(k);
    EXPECT_TRUE(fresh) << "level " << level << " shows only fixtures level " << level - 1 << " did";
  }
}

TEST(FixedHousesTest, LevelOneStaysAsGentleAndEachFolderRisesFromThere) {
  std::vector<int> first;
  for (const auto& f : fixedWalls())
    if (f.level == 1) first.push_back(f.swipes);
  // Exact counts in slot order, so exchanging two walls of level 1 fails as well.
  EXPECT_EQ(first, (std::vector<int>{4, 5, 2, 3}));

  // Within a folder, the walls the levels reach later never play quicker, and the fixed walls
  // are the quickest of their folder.
  std::map<std::string, int> last;
  std::map<std::string, std::set<std::string>> fixedNames;
  for (const auto& f : fixedWalls()) {
    // Walls/4x5/filled/2 gives Walls/4x5/filled, which keeps filled walls apart from the others of
    // their size.
    const std::string folder = f.path.substr(0, f.path.rfind('/'));
    fixedNames[folder].insert(f.path);
    // A folder's first wall is held against 0, the value the map creates for a new key. Equal
    // counts pass, as the wall shared by three houses requires.
    EXPECT_GE(f.swipes, last[folder]) << f.path << " at level " << f.level;
    last[folder] = std::max(last[folder], f.swipes);
  }
  for (const auto& [folder, names] : fixedNames) {
    for (const auto& e : std::filesystem::directory_iterator(contentDir() / folder)) {
      // The iterator does not descend, so a filled subfolder of Walls/4x5 turns up as a mere entry
      // and is dropped here.
      if (!e.is_regular_file() || e.path().extension() != ".json") continue;
      const std::string path = folder + "/" + e.path().stem().string();
      if (names.count(path)) continue;
      const auto w = readWall(e.path());
      ASSERT_TRUE(w.has_value()) << path;
      EXPECT_GE(puzzle::analyse(w->layout()).fewestSwipes.value_or(0), last[folder])
          << path << " plays quicker than a fixed wall of its folder";
    }
  }
}

// The checks above read walls back from their files; what wallgen writes must read back whole.
TEST(FixedHousesTest, WallTemplatesReadBackAsWritten) {
  for (const auto& f : fixedWalls()) {
    const auto back = wallfile::readWallTemplate(wallfile::wallTemplate(wallgen::draftOf(f.wall)));
    ASSERT_TRUE(back.has_value()) << f.path;
    EXPECT_EQ(back->layout().rows(), f.wall.layout().rows()) << f.path;
    // The rows compare the grid; the kinds also tell apart fixtures that cover the same cells.
    EXPECT_EQ(wallgen::fixtureKinds(wallgen::wallOf(*back)), wallgen::fixtureKinds(f.wall)) << f.path;
  }
  std::string why;
  EXPECT_FALSE(
      wallfile::readWallTemplate(wallfile::WallJson::parse(R"({"children":[{"name":"Board"}]})"), &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(wallfile::readWallTemplate(wallfile::WallJson::parse(
      R"({"children":[{"name":"Board","scale":[5,1,4]},{"name":"Environment","children":[
          {"name":"Start","tag":"PainterStartPos","position":[0,0,0]},
          {"template":"Fixtures/Chimney_9x9","position":[1,0,1]}]}]})")));
}

}  // namespace
