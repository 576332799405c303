#pragma once
// Every layout of the wall catalogue read as a player's draft: the board's size, the start and
// each fixture by its template name. For tests that rebuild the catalogue in the editor.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "puzzle/WallDraft.h"

namespace testsupport {

inline std::filesystem::path contentFolder() {
  const char* dir = std::getenv("HC_CONTENT_DIR");
  return dir ? dir : "content";
}

struct CatalogueDraft {
  std::string path;  // "Walls/4x5/12"
  puzzle::WallDraft draft;
  std::string problem;  // what could not be read
};

inline CatalogueDraft readCatalogueDraft(const std::filesystem::path& file, const std::string& path) {
  CatalogueDraft out{path, {}, {}};
  std::ifstream in(file);
  const auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) return out.problem = "not JSON", out;
  for (const auto& child : j.at("children")) {
    if (child.value("name", "") == "Board") {
      out.draft.width = child.at("scale")[0].get<int>();
      out.draft.height = child.at("scale")[2].get<int>();
    }
    if (child.value("name", "") != "Environment") continue;
    for (const auto& e : child.at("children")) {
      const int x = e.at("position")[0].get<int>(), z = e.at("position")[2].get<int>();
      if (e.value("tag", "") == "PainterStartPos") {
        out.draft.startX = x, out.draft.startZ = z;
        continue;
      }
      const std::string name = e.value("template", "");
      const int kind = puzzle::pieceKindOf(name.substr(name.find('/') + 1));
      if (kind < 0) return out.problem = "unknown fixture " + name, out;
      out.draft.pieces.push_back({kind, x, z});
    }
  }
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
