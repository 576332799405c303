// The move tip must answer within a frame (16 ms). Worst case over 10,000 reachable positions
// sampled from the whole catalogue, over every reachable position of the walls of levels 1 to 30
// (up to kMostPositionsPerWall per wall, breadth first from the start, so the positions nearest
// the start, where the searches are longest, always come in), and over the reachable positions
// nearest the start of every catalogue wall, asked as the game asks (the wall's stored solution
// as the tip's guide). "fallbacks" counts tips
// whose search hit its bound and fell back to a move that still finishes the wall; "none" counts
// positions given no tip at all (there are none on walls without dead ends).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/Var.h"
#include "bench/PlayerWalls.h"
#include "engine/prefs/Prefs.h"
#include "level/HouseSelection.h"
#include "puzzle/NextMove.h"
#include "puzzle/WallState.h"
#include "tools/wallcheck/WallCheck.h"
#include "wallfile/ParTable.h"

namespace {

struct Position {
  const puzzle::Layout* wall = nullptr;
  int cell = 0;
  puzzle::Tiles painted;
  bool operator==(const Position& o) const { return cell == o.cell && painted == o.painted; }
};
struct PositionHash {
  std::size_t operator()(const Position& p) const {
    return std::hash<puzzle::Tiles>()(p.painted) * 31 + static_cast<std::size_t>(p.cell);
  }
};

Position startOf(const puzzle::Layout& l) {
  Position p{&l, l.index(l.startX, l.startZ), {}};
  p.painted.set(static_cast<std::size_t>(p.cell));
  return p;
}

bool slide(const Position& from, puzzle::Move m, Position& to) {
  const puzzle::Layout& l = *from.wall;
  to = from;
  return puzzle::slideFrom(
             from.cell % l.width, from.cell / l.width, m, [&](int x, int z) { return l.isBlocked(x, z); },
             [&](int x, int z) {
               to.cell = l.index(x, z);
               to.painted.set(static_cast<std::size_t>(to.cell));
             }) > 0;
}

puzzle::WallState stateOf(const Position& p) {
  const puzzle::Layout& l = *p.wall;
  puzzle::WallState s(l);
  s.standAt(p.cell % l.width, p.cell / l.width);
  for (int i = 0; i < l.width * l.height; ++i)
    if (p.painted.test(static_cast<std::size_t>(i))) s.paint(i % l.width, i / l.width);
  return s;
}

bool finished(const Position& p) {
  const puzzle::Layout& l = *p.wall;
  for (int i = 0; i < l.width * l.height; ++i)
    if (!l.blocked[static_cast<std::size_t>(i)] && !p.painted.test(static_cast<std::size_t>(i))) return false;
  return true;
}

const std::vector<wallcheck::Layout>& catalogue() {
  static const std::vector<wallcheck::Layout> layouts = [] {
    wallcheck::Checker checker{std::filesystem::path(HC_CONTENT_DIR)};
    return checker.loadAll();
  }();
  return layouts;
}

// The walls of levels 1 to 30 as a player meets them, the drawn houses as the game draws them.
const std::vector<puzzle::Layout>& levelWalls() {
  static const std::vector<puzzle::Layout> walls = [] {
    wallcheck::Checker checker{std::filesystem::path(HC_CONTENT_DIR)};
    std::vector<puzzle::Layout> out;
    for (int level = 1; level <= 30; ++level) {
      for (const char* key : Var::Pref::walls) checker.engine().prefs().setString(key, "");
      for (const std::string& path : level::getHouseWalls(level)) {
        const wallcheck::Layout l = checker.load(path, 0, 0);
        if (l.grid) out.push_back(*l.grid);
      }
    }
    return out;
  }();
  return walls;
}

constexpr std::size_t kMostPositionsPerWall = 3000;

std::vector<Position> reachable(const puzzle::Layout& l, std::size_t most) {
  std::vector<Position> out{startOf(l)};
  std::unordered_set<Position, PositionHash> seen{out[0]};
  for (std::size_t i = 0; i < out.size() && out.size() < most; ++i) {
    if (finished(out[i])) continue;
    for (puzzle::Move m : puzzle::kMoves) {
      Position next;
      if (slide(out[i], m, next) && seen.insert(next).second && out.size() < most) out.push_back(next);
    }
  }
  return out;
}

// This thread's processor time: on a shared machine the wall clock also counts the time other
// processes hold the core, which says nothing about the tip.
double threadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// guides: per position, the solution its wall's tip follows (none when empty).
void time(benchmark::State& state, const std::vector<Position>& positions,
          const std::vector<const std::vector<puzzle::Move>*>& guides = {}) {
  double worst = 0.0, worstCpu = 0.0;
  const puzzle::Layout* worstWall = nullptr;
  std::vector<double> all;
  int fallbacks = 0, none = 0;
  std::size_t mostStates = 0;
  for (auto _ : state) {
    all.clear();
    fallbacks = none = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
      const Position& p = positions[i];
      if (finished(p)) continue;
      const puzzle::WallState at = stateOf(p);
      puzzle::TipGuide guide;
      const std::vector<puzzle::Move>* path = i < guides.size() ? guides[i] : nullptr;
      // A slow answer is timed again, up to five times in all, and its quickest run counts: on a
      // shared machine one run may lose the core to another process midway.
      puzzle::MoveTip tip;
      double ms = 1e9, cpu = 1e9;
      for (int run = 0; run < 5 && (run == 0 || ms > 1.0); ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = threadMs();
        if (path) {
          puzzle::WallState start(*p.wall);
          start.paint(p.wall->startX, p.wall->startZ);
          puzzle::followFrom(guide, start, *path);
        }
        tip = puzzle::nextMove(at, path ? &guide : nullptr);
        cpu = std::min(cpu, threadMs() - c0);
        ms = std::min(
            ms, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(tip.move);
      }
      worst = std::max(worst, ms);
      if (cpu > worstCpu) worstCpu = cpu, worstWall = p.wall;
      all.push_back(cpu);
      fallbacks += tip.kind == puzzle::MoveTip::Kind::Finishing ? 1 : 0;
      none += tip.kind == puzzle::MoveTip::Kind::None ? 1 : 0;
      mostStates = std::max(mostStates, tip.states);
    }
  }
  std::sort(all.begin(), all.end());
  state.counters["positions"] = static_cast<double>(all.size());
  state.counters["median_ms"] = all.empty() ? 0.0 : all[all.size() / 2];
  state.counters["p99_ms"] = all.empty() ? 0.0 : all[all.size() * 99 / 100];
  state.counters["worst_cpu_ms"] = worstCpu;
  state.counters["worst_wall_ms"] = worst;
  state.counters["fallbacks"] = fallbacks;
  state.counters["none"] = none;
  state.counters["max_states"] = static_cast<double>(mostStates);
  for (const auto& l : catalogue())
    if (worstWall && l.grid && &*l.grid == worstWall) state.SetLabel("worst on " + l.path);
}

// 10,000 positions: a wall of the catalogue at random, then a random walk of 0 to 40 swipes.
void BM_TipCatalogueSample(benchmark::State& state) {
  std::vector<const puzzle::Layout*> grids;
  for (const auto& l : catalogue())
    if (l.grid) grids.push_back(&*l.grid);
  if (grids.empty()) {
    state.SkipWithError("no catalogue layouts under " HC_CONTENT_DIR "/Walls");
    return;
  }
  std::mt19937 rng(2026);
  std::vector<Position> positions;
  while (positions.size() < 10000) {
    Position p = startOf(*grids[rng() % grids.size()]);
    const int walk = static_cast<int>(rng() % 41);
    for (int k = 0; k < walk && !finished(p); ++k) {
      Position next;
      if (slide(p, puzzle::kMoves[rng() % 4], next)) p = next;
    }
    if (!finished(p)) positions.push_back(p);  // a finished wall asks for no tip
  }
  time(state, positions);
}
BENCHMARK(BM_TipCatalogueSample)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TipLevels1To30(benchmark::State& state) {
  const std::vector<puzzle::Layout>& walls = levelWalls();
  std::vector<Position> positions;
  int capped = 0;
  for (const puzzle::Layout& w : walls) {
    const std::vector<Position> r = reachable(w, kMostPositionsPerWall);
    capped += r.size() >= kMostPositionsPerWall ? 1 : 0;
    positions.insert(positions.end(), r.begin(), r.end());
  }
  time(state, positions);
  state.counters["walls"] = static_cast<double>(walls.size());
  state.counters["walls_capped"] = capped;
}
BENCHMARK(BM_TipLevels1To30)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

namespace {

constexpr std::size_t kNearestPositionsPerWall = 120;

// Every catalogue wall: its positions nearest the start, where the tip's searches are longest.
void BM_TipEveryCatalogueWall(benchmark::State& state) {
  wallcheck::Checker checker{std::filesystem::path(HC_CONTENT_DIR)};
  const auto text = checker.engine().resources().readText(std::string("Walls/") + wallfile::kParFile);
  const auto table = text ? wallfile::parseParTable(*text) : std::nullopt;
  if (!table) {
    state.SkipWithError("no par table under " HC_CONTENT_DIR "/Walls");
    return;
  }
  static std::vector<std::vector<puzzle::Move>> solutions;
  solutions.clear();
  solutions.reserve(catalogue().size());
  std::vector<Position> positions;
  std::vector<const std::vector<puzzle::Move>*> guides;
  int walls = 0;
  for (const auto& l : catalogue()) {
    if (!l.grid) continue;
    const auto entry = table->find(l.path);
    solutions.push_back(entry == table->end() ? std::vector<puzzle::Move>{}
                                              : wallfile::solutionMoves(entry->second.solution));
    ++walls;
    for (const Position& p : reachable(*l.grid, kNearestPositionsPerWall)) {
      positions.push_back(p);
      guides.push_back(solutions.back().empty() ? nullptr : &solutions.back());
    }
  }
  time(state, positions, guides);
  state.counters["walls"] = walls;
}
BENCHMARK(BM_TipEveryCatalogueWall)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

namespace {

// The tip from the start of random walls the editor can make, up to 12x12 with many stops (see
// bench::scatteredWalls), worked out over frames as the game does, kTipStepsPerFrame steps a frame:
// the worst single frame, the worst and p99 time to the answer (processor time, all frames), how
// many were exact (a fewest-swipe move, checked as such by the search), how many are not yet
// proven (a move that still finishes the wall) and how many got no tip at all. Arg 0 is the plain
// search alone, as the tip was; 1 adds the quick looks and the search with exact bounds.
void BM_TipScatteredWalls(benchmark::State& state) {
  static const std::vector<puzzle::Layout> walls = [] {
    std::vector<puzzle::Layout> all = bench::scatteredWalls(12, 12, 40);
    for (const puzzle::Layout& l : bench::scatteredWalls(10, 10, 20, 2028)) all.push_back(l);
    return all;
  }();
  const bool deep = state.range(0) != 0;
  double worstFrame = 0.0, worstAnswer = 0.0;
  std::vector<double> answers;
  int exact = 0, fallbacks = 0, none = 0;
  std::size_t mostFrames = 0, mostStates = 0;
  for (auto _ : state) {
    answers.clear();
    exact = fallbacks = none = 0;
    for (const puzzle::Layout& l : walls) {
      puzzle::WallState at(l);
      at.paint(l.startX, l.startZ);
      double total = 0.0;
      std::size_t frames = 0;
      double c0 = threadMs();
      puzzle::TipSearch search = deep ? puzzle::nextMoveSearch(at)
                                      : puzzle::TipSearch(l, l.startX, l.startZ, at.paintedTiles(), nullptr,
                                                          puzzle::TipBudget{puzzle::kTipStates, 0});
      for (bool done = search.think(puzzle::kTipStepsPerFrame);;
           done = search.think(puzzle::kTipStepsPerFrame)) {
        const double ms = threadMs() - c0;
        worstFrame = std::max(worstFrame, ms);
        total += ms;
        ++frames;
        if (done) break;
        c0 = threadMs();
      }
      benchmark::DoNotOptimize(search.tip().move);
      answers.push_back(total);
      worstAnswer = std::max(worstAnswer, total);
      mostFrames = std::max(mostFrames, frames);
      mostStates = std::max(mostStates, search.tip().states);
      exact += search.tip().kind == puzzle::MoveTip::Kind::Fewest ? 1 : 0;
      fallbacks += search.tip().kind == puzzle::MoveTip::Kind::Finishing ? 1 : 0;
      none += search.tip().kind == puzzle::MoveTip::Kind::None ? 1 : 0;
    }
  }
  std::sort(answers.begin(), answers.end());
  state.counters["walls"] = static_cast<double>(walls.size());
  state.counters["exact"] = exact;
  state.counters["fallbacks"] = fallbacks;
  state.counters["none"] = none;
  state.counters["steps_per_frame"] = static_cast<double>(puzzle::kTipStepsPerFrame);
  state.counters["worst_frame_ms"] = worstFrame;
  state.counters["worst_answer_ms"] = worstAnswer;
  state.counters["p99_answer_ms"] = answers.empty() ? 0.0 : answers[answers.size() * 99 / 100];
  state.counters["median_answer_ms"] = answers.empty() ? 0.0 : answers[answers.size() / 2];
  state.counters["most_frames"] = static_cast<double>(mostFrames);
  state.counters["max_states"] = static_cast<double>(mostStates);
}
BENCHMARK(BM_TipScatteredWalls)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
