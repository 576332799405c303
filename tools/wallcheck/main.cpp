// wallcheck CONTENT_DIR: builds every wall layout of the catalogue through the game's wall code
// and proves it with the solver. Exit 1 with one line per problem.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/wallcheck/WallCheck.h"

namespace {

// The low, middle and high figure of a sample, printed as lo/mid/hi. An empty sample stays 0/0/0.
struct Spread {
  int lo = 0, mid = 0, hi = 0;
};
// Takes its list by value, since it sorts it. For an even count the middle is the upper of the two
// central figures: {1, 2, 3, 4} gives index 2, so 3.
Spread spread(std::vector<int> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  return {v.front(), v[v.size() / 2], v.back()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wallcheck CONTENT_DIR\n");
    // A wrong call exits with 2, so a script can tell it from 1, which means problems were found.
    return 2;
  }
  wallcheck::Checker checker{std::filesystem::path(argv[1])};
  const wallcheck::Result res = checker.run();

  std::printf("%-20s %5s  %-14s %-14s %-9s  %-22s %s\n", "folder", "count", "free tiles", "fewest swipes",
              "dead ends", "greedy/par in-par +2", "closest pair");
  std::vector<const wallcheck::Checked*> all;
  for (const auto& f : res.folders) {
    std::vector<int> free, swipes;
    int dead = 0, analysed = 0;
    for (const auto& c : f.layouts) {
      // Layouts without an analysis stay out of the spreads and the dead-end share, but the count
      // column still includes them, as it prints the folder's full size.
      if (!c.analysed) continue;
      ++analysed;
      free.push_back(c.report.freeTiles);
      // A layout whose fewest swipes are unknown still counts for free tiles and dead ends, just
      // not here.
      if (c.report.fewestSwipes) swipes.push_back(*c.report.fewestSwipes);
      dead += c.report.hasDeadEnd ? 1 : 0;
    }
    const Spread fs = spread(free), ss = spread(swipes);
    char freeText[32], swipeText[32];
    std::snprintf(freeText, sizeof freeText, "%d/%d/%d", fs.lo, fs.mid, fs.hi);
    std::snprintf(swipeText, sizeof swipeText, "%d/%d/%d", ss.lo, ss.mid, ss.hi);
    // The greedy player against par: the median share, walls it finishes in par, walls it needs
    // par + 2 or more on.
    std::vector<const wallcheck::Checked*> mine;
    // These pointers, and those in the lists below, point into res. It is const and lives to the
    // end of main, so they stay valid.
    for (const auto& c : f.layouts) mine.push_back(&c);
    all.insert(all.end(), mine.begin(), mine.end());
    const wallcheck::GreedyFigures g = wallcheck::greedyFigures(mine);
    char greedyText[48];
    // The last figure is the share at par + 2 or more: 3 of 50 layouts print as 6%. A folder with
    // no layouts to count prints 0 rather than dividing by zero.
    std::snprintf(greedyText, sizeof greedyText, "%.2f %3d %3.0f%%", g.medianShare, g.inPar,
                  g.layouts ? 100.0 * g.twoOver / g.layouts : 0.0);
    // The nearest two layouts under every symmetry and a small move, and which they are.
    char closeText[96] = "-";
    if (f.closest.found) {
      const puzzle::Resemblance& r = f.closest.resemblance;
      // Long names are cut at the buffer's end by snprintf. The max keeps the share defined when
      // there are no cells to compare.
      std::snprintf(closeText, sizeof closeText, "%2d cells %3.0f%%  %s~%s %s", r.differingCells,
                    100.0 * r.differingCells / std::max(1, r.cells), f.closest.a.c_str(), f.closest.b.c_str(),
                    r.how.c_str());
    }
    std::printf("%-20s %5zu  %-14s %-14s %8.0f%%  %-22s %s\n", f.folder.c_str(), f.layouts.size(), freeText,
                swipeText, analysed ? 100.0 * dead / analysed : 0.0, greedyText, closeText);
  }
  const wallcheck::GreedyFigures g = wallcheck::greedyFigures(all);
  std::printf(
      "wallcheck: greedy against par over %d layouts: median %.2f, %d in par, %d at par + 2 or more\n",
      g.layouts, g.medianShare, g.inPar, g.twoOver);
  std::vector<const wallcheck::Checked*> asked;
  for (const auto& f : res.folders)
    if (wallcheck::mustBeatGreedy(f))
      for (const auto& c : f.layouts) asked.push_back(&c);
  const wallcheck::GreedyFigures ga = wallcheck::greedyFigures(asked);
  std::printf(
      "wallcheck: outside the 4-row folders, %d drawn-folder layouts: median %.2f, %d in par, %d at par + 2 "
      "or more\n",
      ga.layouts, ga.medianShare, ga.inPar, ga.twoOver);
  // The layouts the draw can give: all but the last five of a folder, in name order.
  std::vector<const wallcheck::Checked*> drawn, drawnAsked;
  // Written as i + 5 < size because size() - 5 is unsigned and would wrap round in a folder of
  // fewer than five. Twelve layouts give indexes 0 to 6, five give none.
  for (const auto& f : res.folders)
    for (std::size_t i = 0; i + 5 < f.layouts.size(); ++i) {
      drawn.push_back(&f.layouts[i]);
      if (f.rows > 4) drawnAsked.push_back(&f.layouts[i]);
    }
  const wallcheck::GreedyFigures gd = wallcheck::greedyFigures(drawn),
                                 gda = wallcheck::greedyFigures(drawnAsked);
  std::printf(
      "wallcheck: drawable layouts: %d, greedy in par on %d, median %.2f; outside the 4-row folders %d, "
      "in par on %d, median %.2f\n",
      gd.layouts, gd.inPar, gd.medianShare, gda.layouts, gda.inPar, gda.medianShare);
  const wallcheck::Repeats rep = checker.repeatsOverLevels(30, 20);
  std::printf("wallcheck: walls met again over levels 1 to %d, seeds 1 to %zu: %.1f on average (", rep.levels,
              rep.perSeed.size(), rep.mean());
  // A space goes before each figure but the first, so the list sits neatly inside the brackets.
  for (std::size_t i = 0; i < rep.perSeed.size(); ++i) std::printf("%s%d", i ? " " : "", rep.perSeed[i]);
  std::printf(")\n");
  for (const auto& e : rep.examples) std::printf("  %s\n", e.c_str());
  std::printf("wallcheck: met again, by folder over all seeds:");
  // Skips six characters, the length of "Walls/", so a key must be at least that long.
  for (const auto& [folder, n] : rep.byFolder) std::printf(" %s %d", folder.c_str() + 6, n);
  std::printf("\n");
  for (const auto& w : res.warnings) std::printf("warning: %s\n", w.c_str());
  for (const auto& p : res.problems) std::printf("%s\n", p.c_str());
  std::printf("wallcheck: checked in %.2f s\n", res.seconds);
  std::printf("wallcheck: %d layouts in %zu folders, %zu problems\n", res.layouts, res.folders.size(),
              res.problems.size());
  // Warnings are printed but do not fail the run; problems alone decide between 0 and 1.
  return res.problems.empty() ? 0 : 1;
}
