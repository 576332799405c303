#pragma once
// The wall catalogue check: every layout under Walls/ (but Test/) is built by the game's own wall
// code, read back as a grid and proved by the solver. A library, so the tests and the benchmarks run
// the very same check.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "board/KyBoderManager.h"
#include "board/KyHomeObject.h"
#include "board/Ky_Wall_Manager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "game/Game.h"
#include "game/KyGameManager.h"
#include "puzzle/CatalogueRules.h"
#include "puzzle/Greedy.h"
#include "puzzle/Resemblance.h"
#include "puzzle/Sim.h"
#include "puzzle/Solver.h"
#include "tools/wallgen/Catalogue.h"
#include "wallfile/ParTable.h"

namespace wallcheck {

// Fewer layouts than this in a folder the draw reaches is a fault; fewer than kWantLayouts a warning.
inline constexpr int kMinLayouts = 6, kWantLayouts = 30;

struct Layout {
  std::string path;                    // "Walls/4x5/12"
  std::optional<puzzle::Layout> grid;  // what the board holds, when it could be built
  std::vector<std::string> problems;
};

struct Checked {
  Layout layout;
  puzzle::Report report;
  bool analysed = false;
  puzzle::GreedyPlay greedy;  // what a player who never plans ahead needs
};

// The two layouts of a folder that are nearest each other under every symmetry and a small move.
struct Closest {
  bool found = false;  // at least two layouts could be compared
  std::string a, b;    // their names
  puzzle::Resemblance resemblance;
};

struct FolderReport {
  std::string folder;         // "Walls/4x5" or "Walls/4x5/filled"
  int rows = 0, columns = 0;  // 0 for a folder that is no wall size
  bool drawable = false;
  bool filled = false;
  std::vector<Checked> layouts;
  Closest closest;
};

// Walls met again over the first levels played in order, counted per run of one seed: every
// meeting of a wall already met in that run counts once.
struct Repeats {
  int levels = 0;
  std::vector<int> perSeed;             // seeds 1, 2, ...
  std::vector<std::string> examples;    // "seed 1: Walls/4x4/1 at levels 1 and 13"
  std::map<std::string, int> byFolder;  // meetings again, over all seeds, by the wall's folder
  double mean() const;
};

struct Result {
  std::vector<FolderReport> folders;
  std::vector<std::string> problems;  // one line each, naming the path
  std::vector<std::string> warnings;
  int layouts = 0;
  double seconds = 0.0;
};

// The greedy player's swipes against par, over the layouts given: the median share, how many
// it finishes in par and how many take it at least par + 2.
struct GreedyFigures {
  int layouts = 0;
  double medianShare = 0.0;
  int inPar = 0;
  int twoOver = 0;
};
GreedyFigures greedyFigures(const std::vector<const Checked*>& layouts);

// Whether a folder's layouts must ask more than the greedy player brings: every drawn folder but
// the 4-row ones, which hold the first, gentlest houses.
bool mustBeatGreedy(const FolderReport& fr);

// Splits "Walls/<rows>x<columns>" and "Walls/<rows>x<columns>/filled"; false for other folders.
bool parseFolder(const std::string& folder, int& rows, int& columns, bool& filled);

bool drawableFolder(int rows, int columns);

class Checker {
 public:
  explicit Checker(std::filesystem::path contentDir)
      : contentDir_(std::move(contentDir)),
        dataDir_(
            std::filesystem::temp_directory_path() /
            ("hc-wallcheck-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))),
        engine_(options(contentDir_, dataDir_)) {
    game::install(engine_);
    baseline_ = engine_.world().objects().size();
  }
  ~Checker() {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
  Checker(const Checker&) = delete;
  Checker& operator=(const Checker&) = delete;

  engine::Engine& engine() { return engine_; }

  // Builds one layout as a house would, reads its board into a grid, then lets it go again.
  Layout load(const std::string& path, int rows, int columns);

  // The fixed houses of the first levels, as the game's level selection answers them.
  std::vector<std::string> fixedHousePaths();

  // Every folder under Walls/ but Test/, sizes in order, plain before filled.
  std::vector<std::string> folders(std::vector<std::string>* problems = nullptr) const;

  // Every layout of the catalogue, built and read back; for timing the solver alone.
  std::vector<Layout> loadAll();

  Result run(const puzzle::Options& solve = quickOptions());

  // Plays the house draw for levels 1 to `levels` in order, once per seed 1 to `seeds`, as a new
  // player would meet them, and counts the walls met again.
  Repeats repeatsOverLevels(int levels, int seeds);

  // The check wants whether a wall is fair and its fewest swipes, not the difficulty score.
  // The layout's entry in the par table against the fewest swipes the solver proved here.
  static void checkPar(Checked& c, const wallfile::ParTable& par, wallfile::ParTable& unmatched);

  static puzzle::Options quickOptions();

 private:
  static engine::EngineOptions options(const std::filesystem::path& content,
                                       const std::filesystem::path& data);
  static std::string number(float v);

  static void readFixtures(KyBoderManager& board, int w, int h,
                           const std::function<void(const std::string&)>& problem);

  // Every pair of layouts one house can hold together (folders of one height, plain or filled):
  // a pair that is one grid under a symmetry, or too few cells apart, is a fault. Each folder's
  // nearest pair is kept for the report.
  static void compareHouseMates(std::vector<FolderReport>& folders, std::vector<std::string>& problems);

  static void judge(Checked& c, const FolderReport& fr);

  std::filesystem::path contentDir_;
  std::filesystem::path dataDir_;
  engine::Engine engine_;
  std::size_t baseline_ = 0;
};

}  // namespace wallcheck
