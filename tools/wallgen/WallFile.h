/*
 * Turns a Wall into the JSON object tree the game loads, and such a tree back into a Wall.
 * wallTemplate builds the tree, readWallTemplate walks it by child name and stops at the first
 * thing it cannot map to whole cells and known fixtures, and readWallFile puts the parsing in
 * front. Both directions spell out the same names, tag and "Fixtures/" prefix, so a change on one
 * side needs the same change on the other. Keys keep their insertion order in ordered_json, so
 * reordering them changes the dumped text.
 */
#pragma once
// A wall's template file, the way the game reads it: written by wallgen and read back by the
// catalogue's checks, which need the fixtures a grid alone does not show.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tools/wallgen/Generator.h"

namespace wallgen {

using WallJson = nlohmann::ordered_json;

inline WallJson homeObject(int w, int h) {
  return WallJson{{"type", "KyHomeObject"}, {"size_x", w}, {"size_y", h}};
}

// The template the game reads for a wall: the board, the tiles parent and the fixtures, with
// the start marker first.
inline WallJson wallTemplate(const Wall& w) {
  // Half the wall, negated: it shifts the Tiles and Environment parents so that cells counted from
  // zero lie centred around the wall's origin. With 5 columns and 4 rows this gives -2.5 and -2;
  // dividing by 2.0 keeps the half.
  const double cx = -w.columns / 2.0, cz = -w.rows / 2.0;
  WallJson env = WallJson::array();
  env.push_back(WallJson{{"name", "Start"},
                         {"tag", "PainterStartPos"},
                         {"position", {w.startX, 0, w.startZ}},
                         {"components", WallJson::array({homeObject(1, 1)})}});
  // Written in the order of w.fixtures, which the reader keeps, so a round trip does not shuffle
  // them.
  for (const auto& f : w.fixtures)
    env.push_back(
        WallJson{{"template", std::string("Fixtures/") + f.info().name}, {"position", {f.x, 0, f.z}}});
  WallJson board{
      {"name", "Board"},
      {"scale", {w.columns, 1, w.rows}},
      {"components",
       WallJson::array({WallJson{{"type", "MeshRenderer"}, {"mesh", "quad"}, {"color", {0.8, 0.78, 0.74, 1}}},
                        WallJson{{"type", "KyBoderHelper"}},
                        WallJson{{"type", "KyBoderManager"},
                                 {"tileTemplate", "Tiles/Tile"},
                                 {"painterTemplate", "Painter/Painter"},
                                 {"tilesParent", {{"ref", "Tiles"}}},
                                 {"environmentParent", {{"ref", "Environment"}}}}})}};
  // The strings under "ref" repeat the names of the children built here, so renaming a child means
  // changing its refs too.
  return WallJson{
      {"name", "Wall"},
      {"components", WallJson::array({WallJson{{"type", "Ky_Wall_Manager"}, {"board", {{"ref", "Board"}}}}})},
      {"children",
       WallJson::array({board, WallJson{{"name", "Tiles"}, {"position", {cx, 0, cz}}},
                        WallJson{{"name", "Environment"},
                                 {"position", {cx, 0, cz}},
                                 {"components", WallJson::array({WallJson{{"type", "Ky_Start_Pos"},
                                                                          {"board", {{"ref", "Board"}}}}})},
                                 {"children", env}}})}};
}

// The wall a template of wallTemplate's shape describes: size, start and fixtures. Empty, with
// the reason, for a template of any other shape (a hand-made one, say).
inline std::optional<Wall> readWallTemplate(const WallJson& j, std::string* why = nullptr) {
  auto fail = [&](const char* reason) -> std::optional<Wall> {
    if (why) *why = reason;
    return std::nullopt;
  };
  // Accepts 3 and 3.0 but refuses 2.5, which casts to 2 and no longer compares equal. The out
  // value may be written even when the result is false.
  auto whole = [](const WallJson& v, std::size_t i, int& out) {
    if (!v.is_array() || v.size() <= i || !v[i].is_number()) return false;
    const double d = v[i].get<double>();
    out = static_cast<int>(d);
    return d == out;
  };
  // contains has to come before the const operator[], which may not be used with a missing key.
  if (!j.is_object() || !j.contains("children") || !j["children"].is_array()) return fail("no children");
  Wall w;
  bool board = false, start = false;
  for (const auto& child : j["children"]) {
    const std::string name = child.value("name", "");
    if (name == "Board") {
      if (!child.contains("scale") || !whole(child["scale"], 0, w.columns) ||
          !whole(child["scale"], 2, w.rows))
        return fail("the board's scale is not whole");
      board = true;
    } else if (name == "Environment" && child.contains("children") && child["children"].is_array()) {
      for (const auto& e : child["children"]) {
        Fixture f;
        if (!e.contains("position") || !whole(e["position"], 0, f.x) || !whole(e["position"], 2, f.z))
          return fail("an environment child off the cells");
        if (e.value("tag", "") == "PainterStartPos") {
          w.startX = f.x, w.startZ = f.z, start = true;
          continue;
        }
        const std::string tpl = e.value("template", "");
        const std::string head = "Fixtures/";
        // rfind from position 0 is a starts-with test. Text without the prefix gives -1 and is
        // refused like an unknown name.
        f.type = tpl.rfind(head, 0) == 0 ? fixtureIndex(tpl.substr(head.size())) : -1;
        if (f.type < 0) return fail("an environment child that is no known fixture");
        w.fixtures.push_back(f);
      }
    }
  }
  // Tested after the loop because the children may come in any order.
  if (!board) return fail("no board");
  if (!start) return fail("no start marker");
  return w;
}

inline std::optional<Wall> readWallFile(const std::filesystem::path& file, std::string* why = nullptr) {
  std::ifstream in(file, std::ios::binary);
  // With exceptions off, bad text gives a discarded value instead of a throw. A file that cannot
  // be opened reads as empty and ends up there too.
  const WallJson j = WallJson::parse(in, nullptr, false);
  if (j.is_discarded()) {
    if (why) *why = "not JSON";
    return std::nullopt;
  }
  return readWallTemplate(j, why);
}

}  // namespace wallgen
