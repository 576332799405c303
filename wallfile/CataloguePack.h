#pragma once
// The wall catalogue packed into one small text for the browser download, where a wall file's
// boilerplate and one file-table entry per layout would cost more than the walls themselves.
// scripts/web_content.py writes it (Walls/catalogue.pack) in place of the layouts and the par
// table; the page unpacks it into the same files, byte for byte, before the game starts.
//
//   housecoat walls 1 par          the version; "par" when the par table is packed too
//   >4x5/filled 5 4                a folder under Walls/, its width and height
//   12 20A0K3Da RUL                a layout: name, start and fixtures, its solution
//
// The second field is the start's column and row (hex digits), then per fixture its kind (a
// capital letter: A for the first of puzzle::kPieceKinds) and how many cells lie between it and
// the fixture before it, counted row by row (0-9 a-z A-Z for 0 to 61, each '_' before adding 62),
// so the fixtures go in row order, as the generator writes them.
// The third, when there is one, is the layout's par table entry: its solution, whose length is
// the par, or "=N" for a par of N without one.
#include <filesystem>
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

// Unpacks wallsDir/catalogue.pack into its files beside it and removes it. True when there is no
// pack (the native content keeps its files); false, with the reason, when the pack is bad or a
// file cannot be written.
bool unpackCatalogue(const std::filesystem::path& wallsDir, std::string* why = nullptr);

}  // namespace wallfile
