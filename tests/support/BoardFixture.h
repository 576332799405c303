/*
 * Builds small walls from text and reads them back as text, so a board test can state its start
 * and its expected result as rows of characters. Setup fills the temporary content folder with
 * minimal templates, which the walls written later refer to by path. A test first writes a wall,
 * then makes it under the same name, runs frames and compares the grid or the sounds played. Both
 * directions put the highest z in the first row, so the input and output rows line up.
 */
#pragma once
// A fresh engine with the game installed and small wall layouts written from rows of text:
// '.' free, 'S' start, '#' a one-cell fixture (top row first).
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/Ky_Sound_Manager.h"
#include "board/KyBoderManager.h"
#include "board/Ky_Wall_Manager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/Game.h"
#include "support/EngineFixture.h"

namespace testsupport {

// Walls and templates go under contentDir_, which the base class creates anew for each test and
// removes afterwards, so equal wall names in two tests do not collide.
class BoardTest : public EngineTest {
 protected:
  void SetUp() override {
    // Has to come first: it creates the folders and the engine that everything below uses.
    EngineTest::SetUp();
    game::install(eng());
    // The real clips, so what plays can be told apart by name.
    {
      const char* env = std::getenv("HC_CONTENT_DIR");
      // An environment variable that is set but empty counts as unset, and the path built into the
      // tests is used instead.
      const std::filesystem::path content = env && *env ? env : HC_CONTENT_DIR;
      std::error_code ec;
      // Passing ec makes a failed copy report through it instead of throwing.
      std::filesystem::copy(content / "Sounds", contentDir_ / "Sounds",
                            std::filesystem::copy_options::recursive, ec);
    }
    // The paths of this template and the painter's must stay in step with tileTemplate and
    // painterTemplate in writeWall.
    writeContent("Tiles/Tile.json", R"({"name": "Tile", "components": [
        {"type": "Ky_Tile_Manager"}, {"type": "MeshRenderer", "mesh": "quad", "color": [0.9, 0.9, 0.9, 1]}]})");
    writeContent("Painter/Painter.json", R"({"name": "Painter", "components": [
        {"type": "Ky_Tile_Manager"}, {"type": "KyManagerpoint", "paintParticles": {"ref": "Particles"}},
        {"type": "MeshRenderer", "mesh": "disc"}],
        "children": [{"name": "Particles", "components": [{"type": "ParticleEmitter"}]}]})");
    // The four skins share one shape: two coloured parts, reached through refs to child names, so
    // renaming a child means changing its ref too.
    for (const char* skin : {"Character_Sponge", "Character_Roller", "Character_Bucked", "Character_Ball"})
      writeContent(std::string("Characters/") + skin + ".json",
                   std::string(R"({"name": ")") + skin + R"(", "components": [
            {"type": "KyPlayerColorMaanager", "materials": [{"ref": "Swatch"}, {"ref": "Band"}]}],
            "children": [{"name": "Swatch", "components": [{"type": "MeshRenderer", "mesh": "cube"}]},
                         {"name": "Band", "components": [{"type": "MeshRenderer", "mesh": "cube"}]}]})");
  }
  void TearDown() override { EngineTest::TearDown(); }

  // A wall layout at Walls/Test/<name>. Extra environment children (fixtures with other
  // footprints) can be added as JSON.
  void writeWall(const std::string& name, const std::vector<std::string>& rows, nlohmann::json extra = {},
                 glm::vec3 scaleOverride = glm::vec3(0.f)) {
    // The width comes from the first row alone, so there must be at least one row and none may be
    // shorter than the first.
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    nlohmann::json env = nlohmann::json::array();
    for (int r = 0; r < h; ++r)
      for (int x = 0; x < w; ++x) {
        // Text runs downwards while z runs upwards: with three rows, row 0 becomes z 2 and row 2
        // becomes z 0.
        const int z = h - 1 - r;
        const char c = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)];
        // The start is built like a one-cell fixture and differs by its tag. Characters other than
        // 'S' and '#' add no child, which leaves the cell free.
        if (c == 'S')
          env.push_back({{"name", "Start"},
                         {"tag", "PainterStartPos"},
                         {"position", {x, 0, z}},
                         {"components", {{{"type", "KyHomeObject"}, {"size_x", 1}, {"size_y", 1}}}}});
        else if (c == '#')
          env.push_back({{"name", "Block"},
                         {"position", {x, 0, z}},
                         {"components", {{{"type", "KyHomeObject"}, {"size_x", 1}, {"size_y", 1}}}}});
      }
    // The default is null, not an array, so it adds nothing. A single extra object has to be
    // wrapped in an array to be taken.
    if (extra.is_array())
      for (auto& e : extra) env.push_back(e);
    // A positive x in the override replaces all three values. Otherwise four columns and three
    // rows give a scale of (4, 1, 3).
    const glm::vec3 scale = scaleOverride.x > 0 ? scaleOverride : glm::vec3(w, 1, h);
    // Tiles and Environment stand beside the Board, not under it, and are moved back by half its
    // scale. Cell coordinates can then count from 0 while the wall stays centred: for a scale of
    // (4, 1, 3) the shift is (-2, 0, -1.5).
    nlohmann::json wall = {
        {"name", "Wall"},
        {"components", {{{"type", "Ky_Wall_Manager"}, {"board", {{"ref", "Board"}}}}}},
        {"children",
         {{{"name", "Board"},
           {"scale", {scale.x, scale.y, scale.z}},
           {"components",
            {{{"type", "MeshRenderer"}, {"mesh", "quad"}},
             {{"type", "KyBoderManager"},
              {"tileTemplate", "Tiles/Tile"},
              {"painterTemplate", "Painter/Painter"},
              {"tilesParent", {{"ref", "Tiles"}}},
              {"environmentParent", {{"ref", "Environment"}}}}}}},
          {{"name", "Tiles"}, {"position", {-scale.x / 2, 0, -scale.z / 2}}},
          {{"name", "Environment"}, {"position", {-scale.x / 2, 0, -scale.z / 2}}, {"children", env}}}}};
    writeContent("Walls/Test/" + name + ".json", wall.dump());
  }

  // Instantiates and prepares a wall; with play, it is the playable wall with its painter shown.
  Ky_Wall_Manager& makeWall(const std::string& name, bool play = true) {
    // The wall must have been written by writeWall under this name before.
    engine::GameObject* o = world().instantiate("Walls/Test/" + name);
    EXPECT_NE(o, nullptr);
    auto* wall = o->getComponent<Ky_Wall_Manager>();
    // Preparing comes before the wall is opened for painting and its painter is shown; with play
    // false, it is the last step that acts on the wall besides clearing canPaint.
    wall->prepare();
    wall->canPaint = play;
    if (play) wall->showPainter(false);
    return *wall;
  }

  engine::Tweens& tweens() { return eng().service<engine::Tweens>(); }

  // A sound manager as the scenes carry one, with every clip the game asks for.
  Ky_Sound_Manager& makeSoundManager(const std::string& name = "SoundManager", const std::string& clip = "",
                                     float volume = 1.f) {
    auto& o = world().createObject(name);
    auto& source = o.addComponent<engine::AudioSource>();
    // Keeps the source from starting its own clip, which would mix with the sounds a test wants to
    // see.
    source.setPlayOnAwake(false);
    source.setClip(clip);
    source.setVolume(volume);
    o.setActive(false);  // awake runs once the fields are in place, as when built from content
    auto& manager = o.addComponent<Ky_Sound_Manager>();
    manager.audio = &source;
    manager.audioSources = {"paint_1", "paint_2",     "paint_3",     "paint_4",  "paint_5", "paint_6",
                            "zoom_in", "Spin_1_wall", "tool_appear", "Complete", "next",    "LevelUp"};
    o.setActive(true);
    return manager;
  }
  std::vector<std::string> soundsPlayed() {
    std::vector<std::string> names;
    for (auto& p : eng().service<engine::Audio>().drainPlayed()) names.push_back(p.clip);
    return names;
  }

  // Runs frames of dt until `seconds` of game time have passed since the call.
  void run(double seconds, float dt = 0.005f) {
    // Time moves in whole frames, so the run can end up to one dt late: 0.012 seconds at 0.005
    // takes three frames. The tiny allowance keeps a rounding error in the summed time from
    // costing an extra frame.
    const double end = eng().time().time + seconds - 1e-9;
    while (eng().time().time < end) eng().frame(dt);
  }

  static std::vector<std::string> grid(const KyBoderManager& b) {
    std::vector<std::string> rows;
    // Starts at the top row to match the order writeWall takes.
    for (int z = b.height() - 1; z >= 0; --z) {
      std::string row;
      for (int x = 0; x < b.width(); ++x) {
        const auto* t = b.GetTile(x, z);
        // A fixture's cell shows '#' even if it is also marked painted. The start has no sign of
        // its own and reads 'o' or '.' like other free cells, so expected rows must not contain
        // 'S'.
        row += t->isUsed ? '#' : t->isPainted ? 'o' : '.';
      }
      rows.push_back(row);
    }
    return rows;
  }
};

}  // namespace testsupport
