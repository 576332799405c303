// wallgen: writes the wall catalogue, content/Walls/<rows>x<columns>/[filled/]<n>.json.
//
//   wallgen --seed N --out content/Walls [--count 60] [--only 4x5] [--quiet] [--check]
//   wallgen --rows FILE [--fixture Window_1x1] < rows
//
// With --check nothing is written: the folders must already hold exactly what this run would write.
// With --rows it writes one hand-made test wall from rows of text instead (see wallfile/WallFile.h).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/wallgen/Catalogue.h"
#include "tools/wallgen/Generator.h"
#include "wallfile/ParTable.h"
#include "wallfile/WallFile.h"

namespace {

// Fewer layouts than this in a folder and the draw cannot work (it leaves the last five out).
constexpr int kLeastLayouts = 6;

// An empty stem is turned away first, since the digit search finds no offending character in it
// either. "12" passes; "12a" and "-1" do not. Both the removal of old layouts and the check for
// extra files go by this test, so a .json file under another kind of name is left alone.
bool isNumberName(const std::string& stem) {
  return !stem.empty() && stem.find_first_not_of("0123456789") == std::string::npos;
}

// Returns 2, so a script can tell a wrong command line from a run that failed, which returns 1.
int usage() {
  std::cerr << "usage: wallgen --seed N --out DIR [--count N] [--only RxC] [--quiet] [--check]\n"
               "       wallgen --rows FILE [--fixture KIND] < rows\n";
  return 2;
}

// One test wall from rows of text on standard input, each '#' a fixture of the given kind.
int writeRows(const std::filesystem::path& file, const std::string& fixture) {
  std::vector<std::string> rows;
  for (std::string line; std::getline(std::cin, line);) {
    // On a line of blanks the search gives npos and this erases everything; the next line then
    // adds one to npos, which wraps to 0, and erases nothing from the empty string. Blank lines
    // are thus skipped, and a trailing \r from a Windows text file goes too.
    line.erase(0, line.find_first_not_of(" \t\r"));
    line.erase(line.find_last_not_of(" \t\r") + 1);
    if (!line.empty()) rows.push_back(line);
  }
  const std::string head(wallfile::kFixtureFolder);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: the kind may be given with or without its folder.
  const std::string kind = fixture.rfind(head, 0) == 0 ? fixture.substr(head.size()) : fixture;
  std::string why;
  const auto draft = wallfile::draftFromRows(rows, puzzle::pieceKindOf(kind), &why);
  if (!draft) {
    std::cerr << "wallgen: " << why << "\n";
    return 1;
  }
  std::ofstream f(file, std::ios::binary);
  f << wallfile::wallFileText(*draft);
  if (!f) {
    std::cerr << "wallgen: cannot write " << file << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

// The layouts are all generated before any file is touched. One pass over the plans then brings
// the par table up to date, and a second writes or checks the layout files and prints the figures.
int main(int argc, char** argv) {
  std::uint64_t seed = 0;
  bool haveSeed = false, quiet = false, check = false;
  std::filesystem::path out;
  std::string only, rowsFile, fixture = "Window_1x1";
  int count = 60;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the following argument and moves i past it, so the loop does not read it as an option.
    // At the end of the line it gives empty text: a trailing --out leaves the path empty and a
    // trailing --count gives 0, and both end in the usage text.
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    if (a == "--seed") {
      seed = std::strtoull(value().c_str(), nullptr, 10);
      haveSeed = true;
    } else if (a == "--out") {
      out = value();
    } else if (a == "--count") {
      count = std::atoi(value().c_str());
    } else if (a == "--only") {
      only = value();
    } else if (a == "--quiet") {
      quiet = true;
    } else if (a == "--check") {
      check = true;
    } else if (a == "--rows") {
      rowsFile = value();
    } else if (a == "--fixture") {
      fixture = value();
    } else {
      return usage();
    }
  }
  // Comes before the test for seed and folder, as a hand-made wall needs neither.
  if (!rowsFile.empty()) return writeRows(rowsFile, fixture);
  if (!haveSeed || out.empty() || count < 1) return usage();

  int folders = 0, layouts = 0, shortFolders = 0, stale = 0;
  std::uintmax_t bytes = 0;
  auto sizeOf = [](const wallgen::FolderSpec& plan) {
    return std::to_string(plan.rows) + "x" + std::to_string(plan.columns);
  };
  // Compares the size alone, so --only 4x5 takes in both the plain and the filled folder of that
  // size.
  auto wanted = [&](const wallgen::FolderSpec& plan) { return only.empty() || only == sizeOf(plan); };
  const std::vector<wallgen::FolderSpec> plans = wallgen::catalogueFolders(count);
  // Results are read by the index of their plan, so the two lists must stay in step.
  const std::vector<wallgen::FolderResult> results = wallgen::generateCatalogue(seed, plans, wanted);
  // The par table: entries of the folders this run does not write are kept as they are.
  const std::filesystem::path parFile = out / wallfile::kParFile;
  std::string parBefore;
  {
    std::ifstream f(parFile, std::ios::binary);
    parBefore.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  // A table that is absent or cannot be parsed counts as an empty one.
  wallfile::ParTable par = wallfile::parseParTable(parBefore).value_or(wallfile::ParTable{});
  for (std::size_t i = 0; i < plans.size(); ++i) {
    const wallgen::FolderSpec& plan = plans[i];
    if (!wanted(plan)) continue;
    const std::string folder = wallgen::folderOf(plan.rows, plan.columns, plan.filled);
    // Clears the folder's old entries first, so names this run no longer produces do not linger.
    // Keys with a further slash after the prefix belong to a subfolder and stay.
    std::erase_if(par, [&](const auto& e) {
      return e.first.rfind(folder, 0) == 0 && e.first.find('/', folder.size()) == std::string::npos;
    });
    for (const auto& l : results[i].layouts) {
      const puzzle::Report& r = l.rated.report;
      if (!r.fewestSwipes) continue;
      par[folder + std::to_string(l.name)] =
          wallfile::ParEntry{*r.fewestSwipes, wallfile::solutionLetters(r.solution)};
    }
  }
  // The text covers the whole table, kept entries included, so a check narrowed by --only still
  // compares the complete file.
  const std::string parText = wallfile::parTableText(par);
  if (check && parText != parBefore) {
    std::printf("wallgen: %s differs from what wallgen writes\n", parFile.string().c_str());
    ++stale;
  }
  if (!check) {
    std::filesystem::create_directories(out);
    std::ofstream f(parFile, std::ios::binary);
    f << parText;
    if (!f) {
      std::cerr << "wallgen: cannot write " << parFile << "\n";
      return 1;
    }
  }

  for (std::size_t i = 0; i < plans.size(); ++i) {
    const wallgen::FolderSpec& plan = plans[i];
    if (!wanted(plan)) continue;
    const std::string size = sizeOf(plan);
    const wallgen::FolderResult& res = results[i];
    const std::filesystem::path dir = out / size / (plan.filled ? "filled" : "");
    if (check) {
      // The folder must hold exactly this run's layouts, byte for byte.
      std::vector<std::string> expected;
      for (const auto& l : res.layouts) {
        const auto file = dir / (std::to_string(l.name) + ".json");
        expected.push_back(file.filename().string());
        // A missing file reads as empty text and so counts as different. Reading through the
        // buffer iterators leaves the stream's state alone, so f is false below only when the file
        // did not open.
        std::ifstream f(file, std::ios::binary);
        const std::string have((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        if (have != wallfile::wallFileText(wallgen::draftOf(l.rated.wall))) {
          std::printf("wallgen: %s %s\n", file.string().c_str(),
                      f ? "differs from what wallgen writes" : "is missing");
          ++stale;
        }
        bytes += have.size();
      }
      // With the error code, a missing folder gives an empty walk instead of an exception; its
      // absent layouts were already counted above.
      std::error_code ec;
      for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json" &&
            isNumberName(e.path().stem().string()) &&
            std::find(expected.begin(), expected.end(), e.path().filename().string()) == expected.end()) {
          std::printf("wallgen: %s is not one wallgen writes\n", e.path().string().c_str());
          ++stale;
        }
    } else {
      // Must come before the walk below, which throws when the folder does not exist.
      std::filesystem::create_directories(dir);
      // Layouts of an earlier run go, so the folder holds exactly this run's.
      for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json" && isNumberName(e.path().stem().string()))
          std::filesystem::remove(e.path());
      for (const auto& l : res.layouts) {
        const auto file = dir / (std::to_string(l.name) + ".json");
        std::ofstream f(file, std::ios::binary);
        f << wallfile::wallFileText(wallgen::draftOf(l.rated.wall));
        if (!f) {
          std::cerr << "wallgen: cannot write " << file << "\n";
          return 1;
        }
        // Closing flushes the buffer; before that the size on disk could come out too small.
        f.close();
        bytes += std::filesystem::file_size(file);
      }
    }
    ++folders;
    layouts += static_cast<int>(res.layouts.size());
    // Short of the count asked is said; short of what the draw needs, or of a name a fixed house
    // uses, fails. Small walls have only so many layouts that keep apart from each other.
    const bool isShort = static_cast<int>(res.layouts.size()) < plan.count;
    // With 60 asked, 40 layouts that include every gentle name print "short" and the run can still
    // succeed; 5 layouts print "SHORT" and make it return 1.
    bool failsShort = static_cast<int>(res.layouts.size()) < kLeastLayouts;
    for (int name : plan.gentle)
      failsShort = failsShort || std::none_of(res.layouts.begin(), res.layouts.end(),
                                              [&](const wallgen::Named& l) { return l.name == name; });
    shortFolders += failsShort ? 1 : 0;
    // Quiet drops the lines of full folders only.
    if (!quiet || isShort) {
      std::vector<int> swipes, blocked;
      for (const auto& l : res.layouts) {
        swipes.push_back(l.rated.report.fewestSwipes.value_or(0));
        // Whole percent, rounded down: 11 blocked cells of a 5x7 wall give 1100 / 35 = 31.
        blocked.push_back(100 * l.rated.report.blockedTiles / (plan.rows * plan.columns));
      }
      std::sort(swipes.begin(), swipes.end());
      std::sort(blocked.begin(), blocked.end());
      // Needs sorted input. For an even count it takes the upper of the two middle values: 4, 6,
      // 8, 10 gives 8.
      auto median = [](const std::vector<int>& v) { return v.empty() ? 0 : v[v.size() / 2]; };
      std::printf("%-16s %3zu of %2d  swipes %2d/%2d/%2d  blocked %2d%%  pool %3d from %4d sketches%s\n",
                  (size + (plan.filled ? "/filled" : "")).c_str(), res.layouts.size(), plan.count,
                  swipes.empty() ? 0 : swipes.front(), median(swipes), swipes.empty() ? 0 : swipes.back(),
                  median(blocked), res.pool, res.attempts,
                  failsShort ? "  SHORT"
                  : isShort  ? "  short"
                             : "");
    }
  }
  std::printf("wallgen: seed %llu, %d layouts in %d folders, %ju bytes\n",
              static_cast<unsigned long long>(seed), layouts, folders, bytes);
  if (check) std::printf("wallgen: %d files differ from this run\n", stale);
  return shortFolders == 0 && stale == 0 ? 0 : 1;
}
