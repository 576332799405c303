// wallcheck CONTENT_DIR: builds every wall layout of the catalogue through the game's wall code
// and proves it with the solver. Exit 1 with one line per problem.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/wallcheck/WallCheck.h"

namespace {

// Runs the checker once over the given folder and prints what it found. Each folder becomes one
// table row summarising its analysed layouts, followed by the warnings, the problems and the
// totals. Warnings leave the exit code alone; a wrong argument count gives 2.
struct Spread {
  int lo = 0, mid = 0, hi = 0;
};
// Takes a copy because it sorts. With an even count the middle is the upper of the two: 4, 6, 9,
// 12 gives 4/9/12. Empty input gives 0/0/0.
Spread spread(std::vector<int> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  return {v.front(), v[v.size() / 2], v.back()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wallcheck CONTENT_DIR\n");
    return 2;
  }
  wallcheck::Checker checker{std::filesystem::path(argv[1])};
  const wallcheck::Result res = checker.run();

  std::printf("%-20s %5s  %-14s %-14s %-9s  %s\n", "folder", "count", "free tiles", "fewest swipes",
              "dead ends", "closest pair");
  for (const auto& f : res.folders) {
    std::vector<int> free, swipes;
    int dead = 0, analysed = 0;
    for (const auto& c : f.layouts) {
      // A skipped layout still shows in the count column, which prints the full list's size.
      if (!c.analysed) continue;
      ++analysed;
      free.push_back(c.report.freeTiles);
      // Layouts with no known fewest still count towards free tiles and dead ends.
      if (c.report.fewestSwipes) swipes.push_back(*c.report.fewestSwipes);
      dead += c.report.hasDeadEnd ? 1 : 0;
    }
    const Spread fs = spread(free), ss = spread(swipes);
    char freeText[32], swipeText[32];
    std::snprintf(freeText, sizeof freeText, "%d/%d/%d", fs.lo, fs.mid, fs.hi);
    std::snprintf(swipeText, sizeof swipeText, "%d/%d/%d", ss.lo, ss.mid, ss.hi);
    // The nearest two layouts: how many cells differ after the best mirror, and which they are.
    char closeText[64] = "-";
    if (f.closest.found) {
      const puzzle::Likeness& l = f.closest.likeness;
      // A longer text is cut to 63 characters.
      std::snprintf(closeText, sizeof closeText, "%2d cells %3.0f%%  %s~%s%s%s", l.differingCells,
                    100.0 * l.differingShare, f.closest.a.c_str(), f.closest.b.c_str(),
                    l.mirrored ? " mirrored" : "", l.shifted ? " moved" : "");
    }
    // The share is of analysed layouts, so 1 of 3 prints 33%; with none it prints 0%, avoiding
    // 0/0.
    std::printf("%-20s %5zu  %-14s %-14s %8.0f%%  %s\n", f.folder.c_str(), f.layouts.size(), freeText,
                swipeText, analysed ? 100.0 * dead / analysed : 0.0, closeText);
  }
  for (const auto& w : res.warnings) std::printf("warning: %s\n", w.c_str());
  for (const auto& p : res.problems) std::printf("%s\n", p.c_str());
  std::printf("wallcheck: checked in %.2f s\n", res.seconds);
  std::printf("wallcheck: %d layouts in %zu folders, %zu problems\n", res.layouts, res.folders.size(),
              res.problems.size());
  return res.problems.empty() ? 0 : 1;
}
