// The wall catalogue generator: seeded and repeatable, and every wall it keeps is a fair puzzle
// that looks like a house front.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "puzzle/Likeness.h"
#include "puzzle/Sim.h"
#include "puzzle/Solver.h"
#include "tools/wallgen/Catalogue.h"
#include "tools/wallgen/Generator.h"

namespace {

using wallgen::Fixture;
using wallgen::FolderSpec;
using wallgen::Wall;

// Looks the index up by name, so the tests do not depend on the order of the fixture table. A
// negative index means an unknown name. The check is an EXPECT because ASSERT cannot be used in a
// function that returns a value.
int type(const char* name) {
  const int t = wallgen::fixtureIndex(name);
  EXPECT_GE(t, 0) << name;
  return t;
}

// The wall as text: its rows, then each fixture as name@x,z, such as Door_1x2@1,0. It serves as
// the failure trace and also as the value by which the seed test compares walls, so leaving
// something out here weakens that test.
std::string show(const Wall& w) {
  std::string s;
  for (const auto& r : w.layout().rows()) s += r + "\n";
  for (const auto& f : w.fixtures)
    s += std::string(f.info().name) + "@" + std::to_string(f.x) + "," + std::to_string(f.z) + " ";
  return s;
}

// Small folders of both kinds, so the whole table runs in a debug build.
std::vector<FolderSpec> sampleFolders() {
  std::vector<FolderSpec> specs = {
      {5, 5, false, 6, {4, 1}}, {4, 5, true, 6, {2}}, {5, 6, false, 4, {}}, {7, 5, true, 4, {1, 2}}};
  for (auto& s : specs) s.poolFactor = 2;
  return specs;
}

const std::vector<wallgen::FolderResult>& sampleResults() {
  // Generated once with seed 7 and shared by several tests. The results keep the order of
  // sampleFolders, and those tests rely on it when they pair results[s] with specs[s].
  static const std::vector<wallgen::FolderResult> results = [] {
    std::vector<wallgen::FolderResult> out;
    for (const auto& plan : sampleFolders()) out.push_back(wallgen::generateFolder(7, plan));
    return out;
  }();
  return results;
}

TEST(WallgenTest, SameSeedSameFoldersOtherSeedOtherWalls) {
  const FolderSpec plan = sampleFolders()[0];
  const auto a = wallgen::generateFolder(7, plan);
  const auto b = wallgen::generateFolder(7, plan);
  const auto c = wallgen::generateFolder(8, plan);
  // Must stop the test on a mismatch, because the loop below indexes b by the size of a.
  ASSERT_EQ(a.layouts.size(), b.layouts.size());
  // A different number of walls is already a difference. Otherwise one differing wall is enough,
  // as two seeds may well agree on some.
  bool otherDiffers = a.layouts.size() != c.layouts.size();
  for (std::size_t i = 0; i < a.layouts.size(); ++i) {
    const Wall& wa = a.layouts[i].rated.wall;
    const Wall& wb = b.layouts[i].rated.wall;
    EXPECT_EQ(a.layouts[i].name, b.layouts[i].name);
    EXPECT_EQ(show(wa), show(wb));
    EXPECT_EQ(wa.startX, wb.startX);
    EXPECT_EQ(wa.startZ, wb.startZ);
    // The other seed may have kept fewer walls, so the index is checked before c is read.
    if (i < c.layouts.size() && show(wa) != show(c.layouts[i].rated.wall)) otherDiffers = true;
  }
  EXPECT_TRUE(otherDiffers) << "the seed does not reach the walls";
}

TEST(WallgenTest, RngIsRepeatableAndInRange) {
  // a and b share a seed and must be asked the same things in the same order to stay in step. c
  // differs only in its seed.
  wallgen::Rng a(42), b(42), c(43);
  int differs = 0;
  std::vector<int> seen(17, 0);
  for (int i = 0; i < 2000; ++i) {
    // The bound runs through 1 to 17 and starts over: i = 0 gives 1, i = 16 gives 17, i = 17 gives
    // 1 again. In 2000 rounds the bound 17 comes up 117 times.
    const int n = 1 + i % 17;
    const int va = a.below(n);
    EXPECT_EQ(va, b.below(n));
    ASSERT_GE(va, 0);
    ASSERT_LT(va, n);
    // Only the widest bound is tallied: 117 draws over 17 values, about seven for each, so a value
    // that never shows up points to a skewed generator.
    if (n == 17) ++seen[static_cast<std::size_t>(va)];
    // Adds 1 when the other seed draws something else. With a bound of 1 the only possible draw is
    // 0, so those rounds cannot add to the count.
    differs += c.below(n) != va;
    const int r = a.between(-3, 3);
    EXPECT_EQ(r, b.between(-3, 3));
    EXPECT_GE(r, -3);
    EXPECT_LE(r, 3);
    // The result is dropped on purpose: the call keeps c at the same point of its sequence as a
    // and b.
    c.between(-3, 3);
  }
  EXPECT_GT(differs, 100) << "another seed gives the same draws";
  EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int k) { return k > 0; })) << "some value never drawn";
  EXPECT_NE(wallgen::Rng::mix(1, 4, 5, 0), wallgen::Rng::mix(1, 4, 5, 1));
  // The order of the arguments has to matter. A plain sum would pass the check above, 10 against
  // 11, but fail here, 10 against 10.
  EXPECT_NE(wallgen::Rng::mix(1, 4, 5, 0), wallgen::Rng::mix(1, 5, 4, 0));
}

// The solver is asked again from scratch, and its solution is replayed on the plain simulator.
TEST(WallgenTest, EveryKeptWallIsAFairPuzzle) {
  const auto specs = sampleFolders();
  const auto& results = sampleResults();
  for (std::size_t s = 0; s < specs.size(); ++s) {
    const FolderSpec& plan = specs[s];
    SCOPED_TRACE(std::to_string(plan.rows) + "x" + std::to_string(plan.columns) +
                 (plan.filled ? " filled" : ""));
    // The generator must deliver the full count asked for; fewer walls are a failure even if each
    // of them is good.
    ASSERT_EQ(static_cast<int>(results[s].layouts.size()), plan.count);
    // Finds exact repeats only, by the mask of blocked cells. Mirrored and moved walls are left to
    // the test that uses compareLayouts.
    std::set<std::vector<std::uint8_t>> grids;
    for (const auto& named : results[s].layouts) {
      const Wall& w = named.rated.wall;
      SCOPED_TRACE(show(w));
      EXPECT_EQ(w.rows, plan.rows);
      EXPECT_EQ(w.columns, plan.columns);
      // Solved anew rather than read from the report in named.rated, so a mistake in the stored
      // rating cannot vouch for itself.
      const puzzle::Report r = puzzle::analyse(w.layout());
      ASSERT_TRUE(r.error.empty()) << r.error;
      EXPECT_TRUE(r.paintable);
      EXPECT_TRUE(r.singleComponent);
      EXPECT_FALSE(r.hasDeadEnd);
      ASSERT_TRUE(r.fewestSwipes.has_value());
      // Filled walls may be solved in two swipes, the others need at least three.
      EXPECT_GE(*r.fewestSwipes, plan.filled ? 2 : 3);
      puzzle::Sim sim(w.layout());
      // The number apply returns must equal the solution's length, and the simulator must then
      // report that it is done. The two together check the solver against code that does not
      // search.
      EXPECT_EQ(sim.apply(r.solution), static_cast<int>(r.solution.size()));
      EXPECT_TRUE(sim.done());
      EXPECT_TRUE(grids.insert(w.blockedMask()).second) << "a grid twice in one folder";
    }
  }
}

TEST(WallgenTest, FixturesStayInsideApartAndDoorsOnTheGround) {
  for (const auto& res : sampleResults())
    for (const auto& named : res.layouts) {
      const Wall& w = named.rated.wall;
      SCOPED_TRACE(show(w));
      // Counts the fixtures over each cell, row by row from the ground. On a wall 6 wide, cell (4,
      // 2) has the index 2 * 6 + 4 = 16.
      std::vector<int> cover(static_cast<std::size_t>(w.rows * w.columns), 0);
      for (const Fixture& f : w.fixtures) {
        // These bounds are ASSERTs because the loop below uses the positions as indexes into
        // cover. Touching the edge is allowed: a fixture 2 wide at x 4 ends at 6 on a wall of 6
        // columns.
        ASSERT_GE(f.x, 0);
        ASSERT_GE(f.z, 0);
        ASSERT_LE(f.x + f.info().w, w.columns);
        ASSERT_LE(f.z + f.info().h, w.rows);
        if (f.info().role == wallgen::Role::Door) {
          EXPECT_EQ(f.z, 0) << f.info().name << " at x " << f.x;
        }
        for (int z = f.z; z < f.z + f.info().h; ++z)
          for (int x = f.x; x < f.x + f.info().w; ++x) ++cover[static_cast<std::size_t>(z * w.columns + x)];
      }
      EXPECT_TRUE(std::all_of(cover.begin(), cover.end(), [](int n) { return n <= 1; }))
          << "fixtures overlap";
      EXPECT_EQ(cover[static_cast<std::size_t>(w.startZ * w.columns + w.startX)], 0)
          << "the start is under a fixture";
      // An empty string means that no rule is broken; otherwise the text names the break.
      EXPECT_EQ(wallgen::houseRuleBreak(w), "");
    }
}

// Hand-made walls, each breaking one rule, and one that keeps them all.
TEST(WallgenTest, HouseRulesCatchEachBreak) {
  struct Case {
    const char* what;
    std::vector<Fixture> fixtures;
    bool fine;
  };
  const int door = type("Door_1x2"), lamp = type("Lamp_1x1"), win = type("Window_1x1"),
            win2 = type("Window_2x1");
  const int flower = type("FlowerBox_1x1"), pipe = type("Pipe_1x2"), sign = type("Sign_2x1"),
            vent = type("Vent_1x1");
  const int shutters = type("Shutters_1x2"), tall = type("Window_1x2");
  // Each fixture is its type, x from the left and z from the ground, on a wall of 6 columns and 5
  // rows. In "overlap" the door at (1, 0) is two high and so also covers (1, 1), where the lamp
  // hangs. In "outside the wall" a window 2 wide at x 5 would need column 6, but the last one is
  // 5. The tidy front shows that lamp, sign, flower box and pipe are accepted in the right places.
  const std::vector<Case> cases = {
      {"a tidy front",
       {{door, 1, 0}, {lamp, 2, 1}, {sign, 1, 2}, {win, 4, 3}, {flower, 4, 2}, {pipe, 5, 0}},
       true},
      {"tall window with shutters", {{tall, 2, 2}, {shutters, 1, 2}, {shutters, 3, 2}}, true},
      {"door up the wall", {{door, 1, 1}}, false},
      {"overlap", {{door, 1, 0}, {lamp, 1, 1}}, false},
      {"outside the wall", {{win2, 5, 3}}, false},
      {"floating lamp", {{door, 1, 0}, {lamp, 4, 1}}, false},
      {"lamp on the ground", {{door, 1, 0}, {lamp, 2, 0}}, false},
      {"flower box under nothing", {{win, 1, 3}, {flower, 3, 2}}, false},
      {"pipe in the middle", {{pipe, 3, 0}}, false},
      {"pipe hanging in the air", {{pipe, 0, 2}}, false},
      {"sign beside the door", {{door, 1, 0}, {sign, 2, 1}}, false},
      {"vent on its own", {{vent, 3, 3}}, false},
      {"shutters by a short window", {{win, 2, 2}, {shutters, 1, 2}}, false},
      {"windows a row apart", {{win, 1, 2}, {win, 3, 3}}, false},
      {"a row of two kinds", {{win, 1, 2}, {win2, 3, 2}}, false},
      {"windows of a row touching", {{win, 1, 2}, {win, 2, 2}}, false},
      {"two signs", {{door, 0, 0}, {sign, 0, 2}, {door, 3, 0}, {sign, 3, 2}}, false},
  };
  for (const auto& c : cases) {
    Wall w;
    w.rows = 5;
    w.columns = 6;
    w.fixtures = c.fixtures;
    const std::string why = wallgen::houseRuleBreak(w);
    // Compares only whether a break was found. Which rule was named is not checked, though the
    // reason is printed on failure.
    EXPECT_EQ(why.empty(), c.fine) << c.what << ": " << (why.empty() ? "no break found" : why);
  }
}

// The quick coverage the generator steers by says yes exactly when the solver finds the wall
// paintable with all its stops in one component.
TEST(WallgenTest, SteeringCoverageAgreesWithTheSolver) {
  // A fixed seed, so the same 300 sketches are judged on each run and a disagreement can be
  // reproduced.
  wallgen::Rng rng(11);
  int agreedOk = 0, agreedBad = 0;
  for (int i = 0; i < 300; ++i) {
    const int rows = rng.between(4, 7), columns = rng.between(4, 7);
    Wall w = wallgen::sketchWall(rng, rows, columns, rng.chance(50));
    const auto mask = w.blockedMask();
    std::vector<int> free;
    for (int c = 0; c < rows * columns; ++c)
      if (!mask[static_cast<std::size_t>(c)]) free.push_back(c);
    // A wall with no free cell has nowhere to start, and below needs a bound of at least 1.
    if (free.empty()) continue;
    const int start = free[static_cast<std::size_t>(rng.below(static_cast<int>(free.size())))];
    // Undoes z * columns + x: start 16 on 6 columns gives x 4 and z 2.
    w.startX = start % columns;
    w.startZ = start / columns;
    puzzle::Options quick;
    // Only paintable and singleComponent are read below, so the search for the shortest solution
    // and the rating of first moves are turned off to keep 300 walls quick.
    quick.maxStates = 0;
    quick.rateFirstMoves = false;
    const puzzle::Report r = puzzle::analyse(w.layout(), quick);
    // cover takes columns before rows, the other way round from sketchWall, and the start as one
    // cell index.
    const bool ok = wallgen::cover(mask, columns, rows, start).ok();
    EXPECT_EQ(ok, r.paintable && r.singleComponent) << show(w);
    (ok ? agreedOk : agreedBad) += 1;
  }
  // Both verdicts must have occurred; a coverage that gave the same answer each time could
  // otherwise agree by luck.
  EXPECT_GT(agreedOk, 0);
  EXPECT_GT(agreedBad, 0);
}

TEST(WallgenTest, GentleNamesTakeTheQuickestWallsAndTheRestRise) {
  const auto specs = sampleFolders();
  const auto& results = sampleResults();
  for (std::size_t s = 0; s < specs.size(); ++s) {
    const auto& layouts = results[s].layouts;
    std::vector<int> names;
    for (const auto& l : layouts) names.push_back(l.name);
    std::vector<int> expected(layouts.size());
    // The names must be 1, 2, 3 and so on without a gap, and the layouts must already stand in
    // that order.
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(i) + 1;
    EXPECT_EQ(names, expected);
    // A wall without a solution counts as 1000 swipes, so as a gentle one it loses to the solved
    // walls.
    auto swipes = [](const wallgen::Named& l) { return l.rated.report.fewestSwipes.value_or(1000); };
    const auto& gentle = specs[s].gentle;
    // Below zero, so that a first wall of difficulty 0 passes.
    double lastDifficulty = -1.0;
    for (const auto& l : layouts) {
      const bool isGentle = std::find(gentle.begin(), gentle.end(), l.name) != gentle.end();
      if (isGentle) {
        for (const auto& other : layouts)
          if (std::find(gentle.begin(), gentle.end(), other.name) == gentle.end()) {
            EXPECT_LE(swipes(l), swipes(other)) << "gentle " << l.name << " against " << other.name;
          }
      } else {
        // Gentle walls are left out of the rising chain. With gentle names 4 and 1 of six, the
        // chain is 2, 3, 5, 6, and wall 5 is held against wall 3.
        EXPECT_GE(l.rated.report.difficulty, lastDifficulty) << "name " << l.name;
        lastDifficulty = l.rated.report.difficulty;
      }
    }
  }
}

// A folder never offers one wall twice, mirrored or moved over, and its gentle names, which the
// fixed houses use side by side, are not even near each other.
TEST(WallgenTest, WallsOfAFolderNeverRepeatAndGentleOnesStayApart) {
  const auto specs = sampleFolders();
  const auto& results = sampleResults();
  for (std::size_t s = 0; s < specs.size(); ++s) {
    const auto& layouts = results[s].layouts;
    const auto& gentle = specs[s].gentle;
    auto isGentle = [&](int name) { return std::find(gentle.begin(), gentle.end(), name) != gentle.end(); };
    for (std::size_t i = 0; i < layouts.size(); ++i)
      for (std::size_t k = i + 1; k < layouts.size(); ++k) {
        const Wall& a = layouts[i].rated.wall;
        const Wall& b = layouts[k].rated.wall;
        SCOPED_TRACE(show(a) + "\nagainst\n" + show(b));
        // No fixture kinds are passed here, unlike in the test of the fixed houses.
        const puzzle::Likeness l = puzzle::compareLayouts(a.layout(), b.layout());
        EXPECT_FALSE(l.repeats());
        // The stricter check needs two gentle names in one folder. Of the sample folders, 5x5 and
        // 7x5 have one such pair each; the other two have none.
        if (isGentle(layouts[i].name) && isGentle(layouts[k].name)) {
          EXPECT_FALSE(l.alike());
        }
      }
  }
}

TEST(WallgenTest, CatalogueCoversEveryDrawableSizeAndFixedName) {
  const auto folders = wallgen::catalogueFolders(12);
  // Gives folders.end() when there is no such folder, so the callers assert on that before they
  // use the result.
  auto find = [&](int rows, int columns, bool filled) {
    return std::find_if(folders.begin(), folders.end(), [&](const FolderSpec& f) {
      return f.rows == rows && f.columns == columns && f.filled == filled;
    });
  };
  for (int rows = 4; rows <= 12; ++rows)
    for (int columns = wallgen::widthsFor(rows).lo; columns <= wallgen::widthsFor(rows).hi; ++columns)
      for (bool filled : {false, true}) {
        const auto it = find(rows, columns, filled);
        ASSERT_NE(it, folders.end()) << rows << "x" << columns;
        EXPECT_GE(it->count, filled ? wallgen::filledCount(12) : 12);
      }
  for (const auto& house : wallgen::kFixedHouses)
    for (const char* path : house) {
      wallgen::WallPath p;
      ASSERT_TRUE(wallgen::parseWallPath(path, p)) << path;
      const auto it = find(p.rows, p.columns, p.filled);
      ASSERT_NE(it, folders.end()) << path;
      // Names count up from 1, so a folder must hold at least as many walls as the highest name a
      // fixed house uses.
      EXPECT_GE(it->count, p.name) << path;
      // Half as many again, where the draw would meet the fixed walls again (the 4-row folders
      // have no more).
      if (p.rows > 4) {
        // The share is a percentage, and the multiplication must come before the division: in
        // whole numbers 12 / 100 is already 0.
        EXPECT_EQ(it->count, (p.filled ? wallgen::filledCount(12) : 12) * wallgen::kFixedFolderShare / 100)
            << path;
      }
      // The fixed names must be among the gentle ones, since those are given the quickest walls of
      // the folder.
      EXPECT_NE(std::find(it->gentle.begin(), it->gentle.end(), p.name), it->gentle.end()) << path;
    }
  wallgen::WallPath p;
  EXPECT_TRUE(wallgen::parseWallPath("Walls/12x7/filled/3", p));
  EXPECT_EQ(p.rows, 12);
  EXPECT_EQ(p.columns, 7);
  EXPECT_TRUE(p.filled);
  EXPECT_EQ(p.name, 3);
  // The whole path has to match. Walls/4x5/1a would pass a number reader that stops at the first
  // letter, and refusing 04x5 leaves one spelling per folder.
  for (const char* bad : {"Walls/4x5", "Walls/4x5/", "Walls/04x5/1", "Walls/4x5/filled", "Walls/4y5/1",
                          "Rooms/4x5/1", "Walls/4x5/1a"})
    EXPECT_FALSE(wallgen::parseWallPath(bad, p)) << bad;
}

}  // namespace
