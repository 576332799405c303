#pragma once
// Every layout of the wall catalogue read as a player's draft: the board's size, the start and
// each fixture by its kind. For tests that rebuild the catalogue in the editor.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "puzzle/WallDraft.h"
#include "wallfile/WallFile.h"

namespace testsupport {

inline std::filesystem::path contentFolder() {
  // The content of the build the tests were made from, unless the run names another.
  const char* dir = std::getenv("HC_CONTENT_DIR");
  return dir && *dir ? dir : HC_CONTENT_DIR;
}

struct CatalogueDraft {
  std::string path;  // "Walls/4x5/12"
  puzzle::WallDraft draft;
  std::string problem;  // what could not be read
};

inline CatalogueDraft readCatalogueDraft(const std::filesystem::path& file, const std::string& path) {
  CatalogueDraft out{path, {}, {}};
  if (auto d = wallfile::readWallFile(file, &out.problem)) out.draft = std::move(*d);
  return out;
}

// Every layout under Walls/ but Test/ (and the par table), in path order.
inline std::vector<CatalogueDraft> catalogueDrafts() {
  std::vector<CatalogueDraft> out;
  const auto root = contentFolder();
  for (const auto& f : std::filesystem::recursive_directory_iterator(root / "Walls")) {
    if (f.path().extension() != ".json") continue;
    std::string rel = std::filesystem::relative(f.path(), root).replace_extension().generic_string();
    if (rel.rfind("Walls/Test/", 0) == 0) continue;
    if (rel == "Walls/par") continue;  // the par table beside the layouts
    out.push_back(readCatalogueDraft(f.path(), rel));
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
  return out;
}

}  // namespace testsupport
