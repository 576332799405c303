/*
 * Builds the JSON description of a playable wall from a draft: a board, a parent for tiles, and an
 * environment holding the start and the fixtures. Objects point at one another by name through
 * "ref" entries, so a renamed child needs its references changed too.
 */
#include "editor/WallTemplate.h"

namespace editor {

engine::Template wallTemplate(const puzzle::WallDraft& d) {
  using nlohmann::json;
  // Taken as doubles so the halves below stay exact: a width of 5 gives -2.5, where whole numbers
  // would give -2.
  const double w = d.width, h = d.height;
  json env = json::array();
  env.push_back({{"name", "Start"},
                 {"tag", "PainterStartPos"},
                 {"position", {d.startX, 0, d.startZ}},
                 {"components", json::array({{{"type", "KyHomeObject"}, {"size_x", 1}, {"size_y", 1}}})}});
  // Pieces keep their draft coordinates, because the Environment parent carries the shift to the
  // wall's corner.
  for (const puzzle::Piece& p : d.pieces)
    env.push_back({{"template", std::string("Fixtures/") + puzzle::kPieceKinds[p.kind].name},
                   {"position", {p.x, 0, p.z}}});
  json board = {{"name", "Board"},
                {"scale", {w, 1, h}},
                {"components",
                 json::array({{{"type", "MeshRenderer"}, {"mesh", "quad"}, {"color", {0.8, 0.78, 0.74, 1}}},
                              {{"type", "KyBoderHelper"}},
                              {{"type", "KyBoderManager"},
                               {"tileTemplate", "Tiles/Tile"},
                               {"painterTemplate", "Painter/Painter"},
                               {"tilesParent", {{"ref", "Tiles"}}},
                               {"environmentParent", {{"ref", "Environment"}}}}})}};
  // Tiles and Environment sit beside the scaled Board, not under it, so its scale does not stretch
  // them. For 6 by 9 both are placed at -3, -4.5.
  json root = {
      {"name", "Wall"},
      {"components", json::array({{{"type", "Ky_Wall_Manager"}, {"board", {{"ref", "Board"}}}}})},
      {"children",
       json::array({board,
                    {{"name", "Tiles"}, {"position", {-w / 2, 0, -h / 2}}},
                    {{"name", "Environment"},
                     {"position", {-w / 2, 0, -h / 2}},
                     {"components", json::array({{{"type", "Ky_Start_Pos"}, {"board", {{"ref", "Board"}}}}})},
                     {"children", env}}})}};
  return engine::Template{"Editor/Wall", "Wall", root};
}

}  // namespace editor
