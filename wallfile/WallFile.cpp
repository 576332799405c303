/*
 * Converts between a wall draft and its template JSON, and builds drafts from rows of text. There
 * are two writers, wallTemplate as a JSON tree and wallFileText as a string, and a change to the
 * shape, key order or number format of one has to be made in the other. readWallTemplate takes
 * back only what it needs from that shape: the board's scale and the Environment's children. It
 * does not run puzzle::draftProblem on the result, while draftFromRows does, so a caller who needs
 * a buildable wall from a file has to check it.
 */
#include "wallfile/WallFile.h"

#include <cstdlib>
#include <fstream>

namespace wallfile {
namespace {

WallJson homeObject(int w, int h) { return WallJson{{"type", "KyHomeObject"}, {"size_x", w}, {"size_y", h}}; }

// A whole number at v[i], for positions and scales that must sit on cells.
bool whole(const WallJson& v, std::size_t i, int& out) {
  // False for a missing or non-numeric element. With 2.5, out becomes 2 and the comparison fails,
  // while 3.0 passes as 3; out may be written even when the result is false.
  if (!v.is_array() || v.size() <= i || !v[i].is_number()) return false;
  const double d = v[i].get<double>();
  out = static_cast<int>(d);
  return d == out;
}

}  // namespace

WallJson wallTemplate(const puzzle::WallDraft& d) {
  // Half the board, negated: a 5 by 4 wall gives -2.5 and -2.0. Tiles and Environment both carry
  // this shift, so the positions inside Environment stay plain cell numbers.
  const double cx = -d.width / 2.0, cz = -d.height / 2.0;
  WallJson env = WallJson::array();
  // The tag, not the name or the place in the list, is what readWallTemplate knows the start by.
  env.push_back(WallJson{{"name", "Start"},
                         {"tag", "PainterStartPos"},
                         {"position", {d.startX, 0, d.startZ}},
                         {"components", WallJson::array({homeObject(1, 1)})}});
  for (const puzzle::Piece& p : d.pieces)
    env.push_back(WallJson{{"template", std::string(kFixtureFolder) + puzzle::kPieceKinds[p.kind].name},
                           {"position", {p.x, 0, p.z}}});
  WallJson board{
      {"name", "Board"},
      {"scale", {d.width, 1, d.height}},
      {"components",
       WallJson::array({WallJson{{"type", "MeshRenderer"}, {"mesh", "quad"}, {"color", {0.8, 0.78, 0.74, 1}}},
                        WallJson{{"type", "KyBoderHelper"}},
                        WallJson{{"type", "KyBoderManager"},
                                 {"tileTemplate", "Tiles/Tile"},
                                 {"painterTemplate", "Painter/Painter"},
                                 {"tilesParent", {{"ref", "Tiles"}}},
                                 {"environmentParent", {{"ref", "Environment"}}}}})}};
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

std::string wallFileText(const puzzle::WallDraft& d) {
  // Written out directly, the very text of wallTemplate(d).dump() (a test holds the two to each
  // other): the browser writes out its whole catalogue so as it starts, where building each
  // wall's JSON first would cost a noticeable part of a second.
  const auto n = [](int v) { return std::to_string(v); };
  // Half a wall, as JSON writes the double: "-2.5", "-5.0".
  const auto half = [](int v) {
    // The sign is written by hand and the half taken from the remainder: 5 gives "-", "2" and
    // ".5". The ".0" for even sizes is needed because a JSON double keeps its decimal part when
    // dumped.
    return (v < 0 ? "" : "-") + std::to_string(std::abs(v) / 2) + (v % 2 ? ".5" : ".0");
  };
  // One string for both parents, as the tiles and the fixtures must be shifted alike.
  const std::string corner = "\"position\":[" + half(d.width) + ",0," + half(d.height) + "]";
  std::string out =
      "{\"name\":\"Wall\",\"components\":[{\"type\":\"Ky_Wall_Manager\",\"board\":{\"ref\":\"Board\"}}],"
      "\"children\":[{\"name\":\"Board\",\"scale\":[" +
      n(d.width) + ",1," + n(d.height) +
      "],\"components\":[{\"type\":\"MeshRenderer\",\"mesh\":\"quad\",\"color\":[0.8,0.78,0.74,1]},"
      "{\"type\":\"KyBoderHelper\"},{\"type\":\"KyBoderManager\",\"tileTemplate\":\"Tiles/Tile\","
      "\"painterTemplate\":\"Painter/Painter\",\"tilesParent\":{\"ref\":\"Tiles\"},"
      "\"environmentParent\":{\"ref\":\"Environment\"}}]},{\"name\":\"Tiles\"," +
      corner + "},{\"name\":\"Environment\"," + corner +
      ",\"components\":[{\"type\":\"Ky_Start_Pos\",\"board\":{\"ref\":\"Board\"}}],\"children\":["
      "{\"name\":\"Start\",\"tag\":\"PainterStartPos\",\"position\":[" +
      n(d.startX) + ",0," + n(d.startZ) +
      "],\"components\":[{\"type\":\"KyHomeObject\",\"size_x\":1,\"size_y\":1}]}";
  // The start is already in the list, so each fixture can begin with a comma, and a wall without
  // fixtures still closes properly. The kind's name goes in unescaped, so it must hold nothing
  // that JSON would escape.
  for (const puzzle::Piece& p : d.pieces)
    out += ",{\"template\":\"" + std::string(kFixtureFolder) + puzzle::kPieceKinds[p.kind].name +
           "\",\"position\":[" + n(p.x) + ",0," + n(p.z) + "]}";
  // Closes, in turn, the Environment's children, the Environment, the wall's children and the
  // wall.
  return out + "]}]}\n";
}

// Works in one pass over the wall's children, so Board and Environment may come in either order,
// and children of other names are passed over. The reason is written only on failure.
std::optional<puzzle::WallDraft> readWallTemplate(const WallJson& j, std::string* why) {
  auto fail = [&](const std::string& reason) -> std::optional<puzzle::WallDraft> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (!j.is_object() || !j.contains("children") || !j["children"].is_array()) return fail("no children");
  puzzle::WallDraft d;
  bool board = false, start = false;
  for (const auto& child : j["children"]) {
    const std::string name = child.value("name", "");
    if (name == "Board") {
      // Elements 0 and 2 are width and height; element 1, the thickness, is not looked at.
      if (!child.contains("scale") || !whole(child["scale"], 0, d.width) ||
          !whole(child["scale"], 2, d.height))
        return fail("the board's scale is not whole");
      board = true;
    } else if (name == "Environment" && child.contains("children") && child["children"].is_array()) {
      for (const auto& e : child["children"]) {
        puzzle::Piece p;
        // Checked before the kind of child is known, since the start and the fixtures both need
        // whole cell positions. The parents' half-board shift is not read, so these are the
        // draft's own coordinates.
        if (!e.contains("position") || !whole(e["position"], 0, p.x) || !whole(e["position"], 2, p.z))
          return fail("an environment child off the cells");
        if (e.value("tag", "") == "PainterStartPos") {
          d.startX = p.x, d.startZ = p.z, start = true;
          continue;
        }
        const std::string tpl = e.value("template", "");
        // The folder prefix must stand at the very beginning: "Fixtures/" is cut off and the rest
        // looked up as a kind's name. Without the prefix the kind is -1, which fails below just as
        // an unknown name does.
        p.kind =
            tpl.rfind(kFixtureFolder, 0) == 0 ? puzzle::pieceKindOf(tpl.substr(kFixtureFolder.size())) : -1;
        if (p.kind < 0)
          return fail(tpl.empty() ? "an environment child that is no known fixture"
                                  : "unknown fixture " + tpl);
        // Appended as they come, so the draft keeps the file's fixture order and writing it again
        // gives the same sequence.
        d.pieces.push_back(p);
      }
    }
  }
  // Both flags are needed because a draft has no value of its own that says its size or start was
  // never read.
  if (!board) return fail("no board");
  if (!start) return fail("no start marker");
  return d;
}

// Parsing is told not to throw, so broken text comes back as a discarded value. A file that cannot
// be opened gives no text and ends with the same reason.
std::optional<puzzle::WallDraft> readWallFile(const std::filesystem::path& file, std::string* why) {
  std::ifstream in(file, std::ios::binary);
  const WallJson j = WallJson::parse(in, nullptr, false);
  if (j.is_discarded()) {
    if (why) *why = "not JSON";
    return std::nullopt;
  }
  return readWallTemplate(j, why);
}

std::optional<puzzle::WallDraft> draftFromRows(const std::vector<std::string>& rows, int blockKind,
                                               std::string* why) {
  auto fail = [&](const std::string& reason) -> std::optional<puzzle::WallDraft> {
    if (why) *why = reason;
    return std::nullopt;
  };
  // The range is tested first, since the size lookups index the kind table with it. Larger
  // fixtures are refused because each '#' places one fixture for exactly one cell.
  if (blockKind < 0 || blockKind >= puzzle::kPieceKindCount || puzzle::kPieceKinds[blockKind].sizeX != 1 ||
      puzzle::kPieceKinds[blockKind].sizeZ != 1)
    return fail("a blocked cell needs a one-cell fixture");
  if (rows.empty()) return fail("no rows");
  puzzle::WallDraft d;
  d.height = static_cast<int>(rows.size());
  // The first row sets the width that the others are held to.
  d.width = static_cast<int>(rows.front().size());
  bool start = false;
  for (int r = 0; r < d.height; ++r) {
    const std::string& row = rows[static_cast<std::size_t>(r)];
    if (static_cast<int>(row.size()) != d.width) return fail("rows differ in length");
    // Rows are read from the top while z counts up from the bottom: of three rows, the first gets
    // z 2 and the last z 0.
    const int z = d.height - 1 - r;
    for (int x = 0; x < d.width; ++x) {
      const char c = row[static_cast<std::size_t>(x)];
      if (c == 'S') {
        if (start) return fail("more than one start cell 'S'");
        d.startX = x, d.startZ = z, start = true;
      } else if (c == '#') {
        d.pieces.push_back({blockKind, x, z});
      } else if (c != '.') {
        return fail(std::string("unknown cell '") + c + "'");
      }
    }
  }
  if (!start) return fail("no start cell 'S'");
  // Left to the end because the check takes the whole draft, with its size, start and fixtures
  // filled in; its text is passed on as the reason.
  if (const std::string problem = puzzle::draftProblem(d); !problem.empty()) return fail(problem);
  return d;
}

}  // namespace wallfile
