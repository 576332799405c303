#pragma once
// The wall catalogue's generator: lays fixtures out the way a house front looks (doors on the
// ground, windows in rows, small things hung beside them), then keeps only the walls the solver
// proves. A library, so the tests take exactly the code the tool runs.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "puzzle/CatalogueRules.h"
#include "puzzle/Greedy.h"
#include "puzzle/Likeness.h"
#include "puzzle/Resemblance.h"
#include "puzzle/Solver.h"
#include "puzzle/WallDraft.h"

namespace wallgen {

// The tools' own generator and range maths (engine/core/Random.h): a seed gives the same
// catalogue with any standard library.
using Rng = engine::Random64;

enum class Role : std::uint8_t { Window, Door, Lamp, FlowerBox, AirCon, Sign, Vent, Shutters, Pipe };

// A fixture kind as the generator uses it: its footprint from the game's table of kinds, and
// the part it plays on a house front.
struct FixtureType {
  const char* name;  // content/Fixtures/<name>.json
  int w;             // cells along x
  int h;             // cells along z
  Role role;
  int kind;  // index into puzzle::kPieceKinds
};

consteval FixtureType fixtureType(std::string_view name, Role role) {
  for (int k = 0; k < puzzle::kPieceKindCount; ++k)
    if (name == puzzle::kPieceKinds[k].name)
      return {puzzle::kPieceKinds[k].name, puzzle::kPieceKinds[k].sizeX, puzzle::kPieceKinds[k].sizeZ, role,
              k};
  throw "no fixture kind of that name";
}

// The generator's own order of the kinds, which its random choices follow.
inline constexpr std::array<FixtureType, 14> kFixtureTypes = {{
    fixtureType("Window_1x1", Role::Window),
    fixtureType("Window_2x1", Role::Window),
    fixtureType("Window_1x2", Role::Window),
    fixtureType("Window_2x2", Role::Window),
    fixtureType("Door_1x2", Role::Door),
    fixtureType("Door_2x2", Role::Door),
    fixtureType("Lamp_1x1", Role::Lamp),
    fixtureType("FlowerBox_1x1", Role::FlowerBox),
    fixtureType("FlowerBox_2x1", Role::FlowerBox),
    fixtureType("AirCon_2x1", Role::AirCon),
    fixtureType("Sign_2x1", Role::Sign),
    fixtureType("Vent_1x1", Role::Vent),
    fixtureType("Shutters_1x2", Role::Shutters),
    fixtureType("Pipe_1x2", Role::Pipe),
}};
static_assert(kFixtureTypes.size() == puzzle::kPieceKindCount, "every fixture kind has its part");

int fixtureIndex(std::string_view name);

struct Fixture {
  int type = 0;  // index into kFixtureTypes
  int x = 0;     // the footprint's lowest-x, lowest-z cell
  int z = 0;
  const FixtureType& info() const { return kFixtureTypes[static_cast<std::size_t>(type)]; }
  bool covers(int cx, int cz) const { return cx >= x && cx < x + info().w && cz >= z && cz < z + info().h; }
};

struct Wall {
  int rows = 0;     // H, along z
  int columns = 0;  // W, along x
  bool filled = false;
  std::vector<Fixture> fixtures;
  int startX = 0;
  int startZ = 0;

  // 1 per cell covered by a fixture, index z * columns + x.
  std::vector<std::uint8_t> blockedMask() const {
    std::vector<std::uint8_t> m(static_cast<std::size_t>(rows * columns), 0);
    for (const auto& f : fixtures)
      for (int z = f.z; z < f.z + f.info().h; ++z)
        for (int x = f.x; x < f.x + f.info().w; ++x)
          if (x >= 0 && z >= 0 && x < columns && z < rows) m[static_cast<std::size_t>(z * columns + x)] = 1;
    return m;
  }
  puzzle::Layout layout() const {
    puzzle::Layout l;
    l.width = columns;
    l.height = rows;
    l.blocked = blockedMask();
    l.startX = startX;
    l.startZ = startZ;
    return l;
  }
};

// The wall as the game's draft (fixtures row by row) and back; the wall file speaks drafts.
puzzle::WallDraft draftOf(const Wall& w);
Wall wallOf(const puzzle::WallDraft& d, bool filled = false);

// Fewest swipes a wall must need to be offered at all.
inline int minSwipes(bool filled) { return puzzle::leastCatalogueSwipes(!filled); }

// How many of the small things one wall may carry: they are seasoning, not the meal.
inline constexpr int kMostSigns = 1, kMostVents = 2, kMostAirCons = 2, kMostPipeColumns = 1;

// Cell owners of a wall: the fixture index per cell, -1 where free.
std::vector<int> ownersOf(const Wall& w);

// Where a fixture may hang, given what is around it; null when it may, else why not. Doors stand
// on the bottom row, lamps and signs go by a door, flower boxes under a window, shutters and the
// other small things beside one, pipes run up a wall edge from the ground.
const char* placementBreak(const Wall& w, const std::vector<int>& owner, const Fixture& f);

// What the house rules say about a wall's fixtures, or empty text when it keeps them all.
std::string houseRuleBreak(const Wall& w);

// How much of each kind of thing a style of wall gets, in percent chances, and its limits.
struct Style {
  int doorPct, secondDoorPct, wideDoorPct, lampPct, bothLampsPct, signPct;
  int groundWindowPct, windowRowPct, flowerPct, shutterPct, airConPct, ventPct, pipePct;
  int storeyMin, storeyMax;  // rows from one floor of windows to the next
  int fewWindowsPct;         // a row takes one or two windows rather than as many as fit
  int minBlockedPct, maxBlockedPct;
  int mostVents, mostAirCons, mostPipes;  // pipes in two-cell lengths
};

Style styleFor(bool filled);

// A wall being laid out: its fixtures and which one covers each cell.
class Facade {
 public:
  Facade(int rows, int columns, bool filled) : owner_(static_cast<std::size_t>(rows * columns), -1) {
    wall_.rows = rows;
    wall_.columns = columns;
    wall_.filled = filled;
  }
  explicit Facade(Wall w) : wall_(std::move(w)), owner_(ownersOf(wall_)) {}

  bool fits(const Fixture& f) const {
    const FixtureType& t = f.info();
    if (f.x < 0 || f.z < 0 || f.x + t.w > wall_.columns || f.z + t.h > wall_.rows) return false;
    for (int cz = f.z; cz < f.z + t.h; ++cz)
      for (int cx = f.x; cx < f.x + t.w; ++cx)
        if (owner_[static_cast<std::size_t>(cz * wall_.columns + cx)] >= 0) return false;
    return true;
  }
  // Whether the fixture may join the wall under the style's limits.
  bool allows(const Fixture& f, const Style& st) const {
    if (!fits(f) || placementBreak(wall_, owner_, f) != nullptr) return false;
    const Role role = f.info().role;
    if (role == Role::Door) {
      int doors = 0;
      for (const auto& o : wall_.fixtures)
        if (o.info().role == Role::Door) {
          ++doors;
          if (f.x <= o.x + o.info().w && o.x <= f.x + f.info().w) return false;  // a cell between doors
        }
      return doors < (wall_.columns >= 7 ? 2 : 1);
    }
    int same = 0;
    for (const auto& o : wall_.fixtures) same += o.info().role == role;
    if (role == Role::Vent) return same < st.mostVents;
    if (role == Role::AirCon) return same < st.mostAirCons;
    if (role == Role::Sign) return same < kMostSigns;
    if (role == Role::Pipe) {
      if (same >= st.mostPipes) return false;
      for (const auto& o : wall_.fixtures)
        if (o.info().role == Role::Pipe && o.x != f.x) return false;
    }
    if (role == Role::Lamp) {
      // Two lamps at most by each door.
      int lamps = 0;
      for (const auto& o : wall_.fixtures) lamps += o.info().role == Role::Lamp;
      int doors = 0;
      for (const auto& o : wall_.fixtures) doors += o.info().role == Role::Door;
      return lamps < 2 * doors;
    }
    // Windows sit on the wall's floors, as in a house.
    if (role == Role::Window)
      return floors.empty() || std::find(floors.begin(), floors.end(), f.z) != floors.end();
    return true;
  }

  // Heights where a row of windows may sit; empty for anywhere.
  std::vector<int> floors;

  bool place(const Fixture& f) {
    if (!fits(f)) return false;
    for (int cz = f.z; cz < f.z + f.info().h; ++cz)
      for (int cx = f.x; cx < f.x + f.info().w; ++cx)
        owner_[static_cast<std::size_t>(cz * wall_.columns + cx)] = static_cast<int>(wall_.fixtures.size());
    wall_.fixtures.push_back(f);
    return true;
  }
  // Places the fixture if the house rules and the style allow it here.
  bool add(const Fixture& f, const Style& st) { return allows(f, st) && place(f); }
  // Adds all of them, each allowed by those before it, or none.
  bool addAll(const std::vector<Fixture>& group, const Style& st) {
    Facade trial = *this;
    for (const auto& f : group)
      if (!trial.add(f, st)) return false;
    *this = std::move(trial);
    return true;
  }
  // Drops a fixture and then whatever no longer has anything to hang on.
  void removeWithDependents(std::size_t i) {
    wall_.fixtures.erase(wall_.fixtures.begin() + static_cast<std::ptrdiff_t>(i));
    owner_ = ownersOf(wall_);
    for (bool again = true; again;) {
      again = false;
      for (std::size_t k = 0; k < wall_.fixtures.size(); ++k)
        if (placementBreak(wall_, owner_, wall_.fixtures[k]) != nullptr) {
          wall_.fixtures.erase(wall_.fixtures.begin() + static_cast<std::ptrdiff_t>(k));
          owner_ = ownersOf(wall_);
          again = true;
          break;
        }
    }
  }
  const Wall& wall() const { return wall_; }
  Wall& wall() { return wall_; }
  const std::vector<int>& owners() const { return owner_; }
  int blockedCells() const {
    return static_cast<int>(std::count_if(owner_.begin(), owner_.end(), [](int o) { return o >= 0; }));
  }

 private:
  Wall wall_;
  std::vector<int> owner_;
};

// Left edges of k items of width w spread evenly over [lo, lo + length): equal gaps of at least
// one cell between them; the margins are even too, or (asymmetric) shifted to one side.
std::vector<int> evenlySpaced(Rng& rng, int lo, int length, int k, int w, bool asymmetric);

// Most items of width w that fit in length cells with a cell between each two.
inline int mostThatFit(int length, int w) { return length >= w ? (length + 1) / (w + 1) : 0; }

// Indices into kFixtureTypes, for the generator's own use.
inline constexpr int kWindow1x1 = 0, kWindow2x1 = 1, kWindow1x2 = 2, kWindow2x2 = 3, kDoor1x2 = 4,
                     kDoor2x2 = 5, kLamp = 6, kFlowerBox1x1 = 7, kFlowerBox2x1 = 8, kAirCon = 9, kSign = 10,
                     kVent = 11, kShutters = 12, kPipe = 13;
static_assert(kFixtureTypes[kWindow2x2].role == Role::Window && kFixtureTypes[kDoor2x2].role == Role::Door &&
                  kFixtureTypes[kLamp].role == Role::Lamp &&
                  kFixtureTypes[kFlowerBox2x1].role == Role::FlowerBox &&
                  kFixtureTypes[kAirCon].role == Role::AirCon && kFixtureTypes[kSign].role == Role::Sign &&
                  kFixtureTypes[kVent].role == Role::Vent &&
                  kFixtureTypes[kShutters].role == Role::Shutters &&
                  kFixtureTypes[kPipe].role == Role::Pipe && kFixtureTypes[kWindow1x2].h == 2 &&
                  kFixtureTypes[kDoor1x2].w == 1,
              "fixture indices out of step with the table");

// One wall's first layout, drawn in the given style: doors, rows of windows, their dressing.
Wall sketchWall(Rng& rng, int rows, int columns, bool filled);

// A quick look at a grid from one start, cheaper than the solver and used only to steer the
// layout: the free tiles no reachable slide paints, and the reachable stops from which the start
// cannot be reached again (each one a way to get stuck).
struct Coverage {
  int uncovered = 0;
  int trapped = 0;
  int score() const { return uncovered + 2 * trapped; }
  bool ok() const { return uncovered == 0 && trapped == 0; }
};

Coverage cover(const std::vector<std::uint8_t>& blocked, int width, int height, int start);

// Free cells to try as the start, bottom row first, each row in random order.
std::vector<int> startCandidates(Rng& rng, const Wall& w, const std::vector<std::uint8_t>& mask, int most);

// One change to a wall while it is steered: fixtures to add (a single one, or a whole row of
// windows) or a fixture to drop, with whatever hung on it.
struct Change {
  std::vector<Fixture> add;
  int remove = -1;
};

// Every evenly spaced row of windows of one type that could go in at height z.
void windowRowChanges(const Facade& fa, const Style& st, int type, int z, std::vector<Change>& out);

// Steers a sketch towards a wall that can be finished from its start without getting stuck:
// each step makes the one change the house rules allow that helps the most.
bool repairWall(Rng& rng, Facade& fa, const Style& st, int steps, int sampled = 160);

// A wall with its start cell and what the solver says of it.
struct Rated {
  Wall wall;
  puzzle::Report report;
  int greedy = 0;  // swipes of the player who always takes the most new tiles (puzzle/Greedy.h)
  // How much more than that player's play the wall asks: its swipes over par.
  double asks() const {
    return report.fewestSwipes && *report.fewestSwipes > 0
               ? static_cast<double>(greedy) / *report.fewestSwipes
               : 0.0;
  }
};

// Why the solver refuses the wall for the catalogue, or empty text when it is fine.
std::string solverRuleBreak(const Wall& w, const puzzle::Report& r);

// Puts the painter on a cell that works and rates the wall: the cell the wall was steered for
// first, then other free cells, bottom row first. False when no tried cell gives a wall the
// catalogue can take.
// With beatGreedy, a start also needs the greedy player to take more swipes than par; the
// greedy player's swipes go to greedy.
bool chooseStart(Rng& rng, Wall& w, puzzle::Report& out, int tries = 6, bool beatGreedy = false,
                 int* greedy = nullptr);

struct FolderSpec {
  int rows = 0;
  int columns = 0;
  bool filled = false;
  int count = 12;
  // Names the fixed houses use, in the order the levels reach them: they get the gentlest walls.
  std::vector<int> gentle;
  int maxAttempts = 3000;  // sketches tried before the folder settles for what it has
  int repairSteps = 30;    // fixtures a sketch may gain or lose on its way to a playable wall
  int poolFactor = 3;      // proven walls gathered per wall kept, to choose from
  // Keep only walls the greedy player cannot finish in par (all but the first, gentlest sizes).
  bool beatGreedy = false;
  int mostBlockedPct = 0;  // above the style's share, for small plain walls; 0 keeps the style's
};

struct Named {
  int name = 0;  // the layout's name in its folder, "1", "2", ...
  Rated rated;
};

struct FolderResult {
  std::vector<Named> layouts;  // by name
  int attempts = 0;
  int pool = 0;
};

// Order used to hand out gentle names: fewest swipes first, then the solver's score.
bool gentler(const Rated& a, const Rated& b);

inline int swipesOf(const Rated& r) { return r.report.fewestSwipes.value_or(0); }

// The kinds of a wall's fixtures, one name per fixture.
std::vector<std::string> fixtureKinds(const Wall& w);

// The proven walls a folder's names are handed out from, gentlest first.
struct Pool {
  std::vector<Rated> walls;
  int attempts = 0;
};

// Gathers proven walls for a folder from its own random stream. A wall whose blocked cells repeat
// one already gathered (the same, mirrored or moved over) is dropped: a folder never offers one
// wall twice.
Pool gatherPool(std::uint64_t seed, const FolderSpec& plan);

// Names a folder: the gentle names take the pool walls picked for them (name -> index into the
// pool), and the other names the rest that ask the most of a greedy player, by rising difficulty.
// The rest leaves out any wall quicker than a picked one, so the fixed houses' walls stay the
// gentlest of their folder, and any wall too like one of its housemates (the walls already named
// in folders one house can show with it).
FolderResult nameFolder(const FolderSpec& plan, const Pool& pool,
                        const std::vector<std::pair<int, std::size_t>>& picks,
                        const std::vector<puzzle::Layout>& housemates = {});

}  // namespace wallgen
