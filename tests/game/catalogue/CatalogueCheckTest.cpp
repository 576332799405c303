// The catalogue check on a small planted catalogue: it fails on a wall that asks nothing, on a
// wall that is another turned round and on a wall that is another in a folder one house can show
// with it, and says nothing of the kind about the real walls they were made from.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "puzzle/WallDraft.h"
#include "tools/wallcheck/WallCheck.h"
#include "wallfile/WallFile.h"

namespace {

namespace fs = std::filesystem;

// A content folder of the game's own content but for Walls/, which holds one real folder.
class PlantedCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("hc-planted-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "Walls");
    const fs::path content = HC_CONTENT_DIR;
    for (const auto& e : fs::directory_iterator(content))
      if (e.path().filename() != "Walls") fs::create_directory_symlink(e.path(), root_ / e.path().filename());
    fs::copy(content / "Walls" / "7x6", root_ / "Walls" / "7x6", fs::copy_options::recursive);
    fs::copy(content / "Walls" / "par.json", root_ / "Walls" / "par.json");
  }
  void TearDown() override { fs::remove_all(root_); }

  puzzle::WallDraft real(const std::string& name) {
    std::string why;
    const auto d = wallfile::readWallFile(HC_CONTENT_DIR "/Walls/7x6/" + name + ".json", &why);
    EXPECT_TRUE(d.has_value()) << why;
    return d.value_or(puzzle::WallDraft{});
  }
  void plant(const std::string& path, const puzzle::WallDraft& d) {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / (path + ".json")) << wallfile::wallFileText(d);
  }
  // The check's problems that name both paths (or the one, when b is empty).
  std::vector<std::string> problemsNaming(const std::string& a, const std::string& b = "") {
    wallcheck::Checker checker{root_};
    std::vector<std::string> out;
    for (const auto& p : checker.run().problems)
      if (p.find(a) != std::string::npos && (b.empty() || p.find(b) != std::string::npos)) out.push_back(p);
    return out;
  }

  fs::path root_;
};

bool anyHas(const std::vector<std::string>& lines, const std::string& what) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(what) != std::string::npos; });
}

TEST_F(PlantedCatalogue, TheRealFolderHasNoLikenessOrGreedyFault) {
  const auto lines = problemsNaming("Walls/7x6/");
  EXPECT_FALSE(anyHas(lines, "the same grid")) << lines.front();
  EXPECT_FALSE(anyHas(lines, "cells from"));
  EXPECT_FALSE(anyHas(lines, "asks nothing"));
}

TEST_F(PlantedCatalogue, AWallTurnedHalfRoundIsTheSameGrid) {
  puzzle::WallDraft d = real("1");
  for (puzzle::Piece& p : d.pieces) {
    const auto& k = puzzle::kPieceKinds[p.kind];
    p.x = d.width - p.x - k.sizeX;
    p.z = d.height - p.z - k.sizeZ;
  }
  d.startX = d.width - 1 - d.startX;
  d.startZ = d.height - 1 - d.startZ;
  plant("Walls/7x6/90", d);
  const auto lines = problemsNaming("Walls/7x6/90", "Walls/7x6/1");
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(anyHas(lines, "the same grid")) << lines.front();
  EXPECT_TRUE(anyHas(lines, "turned half round")) << lines.front();
}

TEST_F(PlantedCatalogue, AWallMovedOverByACellIsTooNear) {
  // The first layout whose fixtures all still fit once moved one cell right.
  for (int n = 1; n <= 24; ++n) {
    puzzle::WallDraft d = real(std::to_string(n));
    bool fits = true;
    for (puzzle::Piece& p : d.pieces) fits = fits && ++p.x + puzzle::kPieceKinds[p.kind].sizeX <= d.width;
    if (!fits || d.pieceAt(d.startX, d.startZ) >= 0) continue;
    plant("Walls/7x6/91", d);
    const auto lines = problemsNaming("Walls/7x6/91", "Walls/7x6/" + std::to_string(n) + ":");
    const auto also = problemsNaming("Walls/7x6/91", "Walls/7x6/" + std::to_string(n) + " ");
    EXPECT_TRUE(anyHas(lines, "moved") || anyHas(also, "moved")) << "from 7x6/" << n;
    return;
  }
  FAIL() << "no 7x6 layout can be moved over";
}

TEST_F(PlantedCatalogue, AWallCopiedIntoAFolderOfItsHouseIsCaught) {
  // The same wall as a filled one of its size, and one column wider (7 rows, 7 columns) with
  // that column blocked.
  plant("Walls/7x6/filled/1", real("3"));
  puzzle::WallDraft wide = real("3");
  wide.width = 7;
  for (int z = 0; z < wide.height; ++z) wide.pieces.push_back({puzzle::pieceKindOf("Vent_1x1"), 6, z});
  plant("Walls/7x7/1", wide);
  const auto filled = problemsNaming("Walls/7x6/3", "Walls/7x6/filled/1");
  EXPECT_TRUE(anyHas(filled, "the same grid")) << (filled.empty() ? "" : filled.front());
  const auto wider = problemsNaming("Walls/7x6/3", "Walls/7x7/1");
  EXPECT_TRUE(anyHas(wider, "the same grid")) << (wider.empty() ? "" : wider.front());
}

TEST_F(PlantedCatalogue, AWallTheGreedyPlayerFinishesInParAsksNothing) {
  // Three slides along a hook of free cells (7 rows, 6 columns): right, up, left. Taking the
  // most new tiles each swipe is the only play.
  puzzle::WallDraft d;
  d.width = 6, d.height = 7;
  const int vent = puzzle::pieceKindOf("Vent_1x1");
  for (int z = 1; z <= 5; ++z)
    for (int x = 0; x <= 4; ++x) d.pieces.push_back({vent, x, z});
  plant("Walls/7x6/92", d);
  const auto lines = problemsNaming("Walls/7x6/92");
  EXPECT_TRUE(anyHas(lines, "asks nothing")) << (lines.empty() ? "no problem" : lines.front());
}

}  // namespace
