#pragma once
// A wall's template file, the one shape the catalogue, the editor and the test walls share: the
// board, the tiles parent and the fixtures, the start marker first. Written and read here only,
// over the puzzle model's draft (size, start, fixtures by kind).
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/WallDraft.h"

namespace wallfile {

using WallJson = nlohmann::ordered_json;

// Fixtures are named in a wall file by their template under this folder.
inline constexpr std::string_view kFixtureFolder = "Fixtures/";

// The template the game builds for the draft, fixtures in the draft's order.
WallJson wallTemplate(const puzzle::WallDraft& draft);
// The file's text: the template on one line (wallTemplate(draft).dump(), written out directly), then
// a newline.
std::string wallFileText(const puzzle::WallDraft& draft);

// The draft a template of wallTemplate's shape describes. Empty, with the reason, for a
// template of any other shape (a hand-made one of one-cell blocks, say).
std::optional<puzzle::WallDraft> readWallTemplate(const WallJson& j, std::string* why = nullptr);
std::optional<puzzle::WallDraft> readWallFile(const std::filesystem::path& file, std::string* why = nullptr);

// A draft from rows of text, top row first: '.' free, 'S' the start (free), '#' a blocked cell,
// each one fixture of the given one-cell kind. Empty, with the reason, when the rows are no wall.
std::optional<puzzle::WallDraft> draftFromRows(const std::vector<std::string>& rows, int blockKind,
                                               std::string* why = nullptr);

}  // namespace wallfile
