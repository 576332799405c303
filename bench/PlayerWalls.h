#pragma once
// Walls as a player builds them in the editor, for the benchmarks that must hold on any wall.
#include <random>
#include <vector>

#include "editor/EditorModel.h"
#include "puzzle/WallDraft.h"
#include "puzzle/WallVerdict.h"

namespace bench {

// Walls of the given size with fixtures dropped at random where they fit, kept only when they can
// be painted: those take the full search, the others stop early.
inline std::vector<puzzle::WallDraft> playerWalls(int width, int height, int count, unsigned seed = 7) {
  std::mt19937 rng(seed);
  std::vector<puzzle::WallDraft> out;
  for (int attempt = 0; attempt < 200000 && static_cast<int>(out.size()) < count; ++attempt) {
    editor::EditorModel m;
    m.newWall(width, height);
    const int tries = 2 + static_cast<int>(rng() % static_cast<unsigned>(width * height / 6));
    for (int t = 0; t < tries; ++t)
      m.place(static_cast<int>(rng() % puzzle::kPieceKindCount), static_cast<int>(rng() % width),
              static_cast<int>(rng() % height));
    if (m.verdict().paintable) out.push_back(m.draft());
  }
  return out;
}

// Walls of the given size with single cells blocked at random (from a tenth to over a third of
// them, as the editor's one-cell fixtures allow), the start on a free cell, kept only when they
// can be painted: many stops and long finishes, the hardest walls the tip is asked about.
inline std::vector<puzzle::Layout> scatteredWalls(int width, int height, int count, unsigned seed = 2027) {
  std::mt19937 rng(seed);
  std::vector<puzzle::Layout> out;
  const int cells = width * height;
  // Few such walls can be painted to the last tile (some one in ten thousand at 12x12).
  for (int attempt = 0; attempt < 5'000'000 && static_cast<int>(out.size()) < count; ++attempt) {
    puzzle::Layout l;
    l.width = width;
    l.height = height;
    l.blocked.assign(static_cast<std::size_t>(cells), 0);
    const unsigned perMille = 100 + 250 * (rng() % 1000) / 1000;
    for (auto& b : l.blocked) b = rng() % 1000 < perMille ? 1 : 0;
    std::vector<int> open;
    for (int i = 0; i < cells; ++i)
      if (!l.blocked[static_cast<std::size_t>(i)]) open.push_back(i);
    if (open.empty()) continue;
    const int start = open[rng() % open.size()];
    l.startX = start % width;
    l.startZ = start / width;
    if (puzzle::WallJudge(l, 0).verdict().paintable) out.push_back(l);
  }
  return out;
}

}  // namespace bench
