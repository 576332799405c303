#pragma once
// The wall catalogue packed into one small text for the browser download, where a wall file's
// boilerplate and one file-table entry per layout would cost more than the walls themselves.
// scripts/web_content.py writes it (Walls/catalogue.pack) in place of the layouts and the par
// table; the page reads the same files, byte for byte, from it where it lies (PackedCatalogue).
//
//   housecoat walls 2              the version
//   >4x5/filled 5 4                a folder under Walls/, its width and height
//   20A0K3Da                       its layout 1: start and fixtures
//   #7 00J4                        a layout of another name than the one before's plus one
//   par                            the par table follows, one entry a layout, in their order:
//   RUL                            a solution, whose length is the par
//   =4                             a par without a solution
//   -                              no entry
//
// A layout is the start's column and row (hex digits), then per fixture its kind (a capital
// letter: A for the first of puzzle::kPieceKinds) and how many cells lie between it and the
// fixture before it, counted row by row (0-9 a-z A-Z for 0 to 61, each '_' before adding 62), so
// the fixtures go in row order, as the generator writes them. Names, being 1, 2, 3..., go without
// saying, and the solutions gather at the end, where they pack smaller among their own kind.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/WallDraft.h"
#include "wallfile/ParTable.h"

namespace wallfile {

inline constexpr const char* kCataloguePackFile = "catalogue.pack";

struct PackedWall {
  std::string path;  // under Walls/, without ".json": "4x5/filled/12"
  puzzle::WallDraft draft;
  std::optional<ParEntry> par;
};

struct CataloguePack {
  std::vector<PackedWall> walls;
  bool holdsParTable = false;  // the par table is exactly the packed walls' entries
};

// Empty, with the line and what is wrong with it, for a text that is not a pack: an unknown
// version, a folder other than ROWSxCOLUMNS[/filled] or of another size, a name that is not a
// number, a wall the game could not build (puzzle::draftProblem), a solution of other letters.
std::optional<CataloguePack> parseCataloguePack(const std::string& text, std::string* why = nullptr);

// The files the pack stands for, by path under Walls/ ("4x5/12.json", "par.json"), with the
// text wallFileText and parTableText write for them.
std::vector<std::pair<std::string, std::string>> packedFiles(const CataloguePack& pack);

// The files a pack stands for, each made when it is asked for: the page reads the catalogue
// from here rather than writing its thousands of files out before the first frame.
class PackedCatalogue {
 public:
  explicit PackedCatalogue(CataloguePack pack);
  // The text packedFiles gives the path ("4x5/12.json", "par.json"); empty for any other path.
  std::optional<std::string> text(const std::string& path) const;
  // The names of the layouts directly in a folder ("4x5": "1", "2", ...), in the pack's order.
  std::vector<std::string> names(const std::string& folder) const;
  std::size_t size() const { return pack_.walls.size(); }

 private:
  // A few thousand walls, asked for a few at a time (a house's four): looked up in turn.
  CataloguePack pack_;
};

// Reads wallsDir/catalogue.pack. Null when there is none (the native content keeps its files);
// null with the reason in why when the pack is bad or cannot be read.
std::unique_ptr<PackedCatalogue> readPackedCatalogue(const std::filesystem::path& wallsDir,
                                                     std::string* why = nullptr);

// Unpacks wallsDir/catalogue.pack into its files beside it and removes it. True when there is no
// pack (the native content keeps its files); false, with the reason, when the pack is bad or a
// file cannot be written.
bool unpackCatalogue(const std::filesystem::path& wallsDir, std::string* why = nullptr);

}  // namespace wallfile
