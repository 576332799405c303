#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/ContentSource.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Registry.h"
#include "support/EngineFixture.h"

namespace {
using testsupport::EngineTest;

// The callbacks append here in the order they run. It is global, so SetUp clears it, and tests
// clear it again when only later callbacks matter.
std::vector<std::string> seen;

// Has one field of each kind the tests load from JSON. The defaults matter: BadContentTest expects
// width to stay 1 when its JSON value is rejected.
struct Board : engine::Component {
  int width = 1;
  float speed = 0.5f;
  std::string label;
  glm::vec3 offset{0.f};
  glm::vec4 color{1.f};
  bool flag = false;
  std::vector<int> counts;
  engine::ObjRef tiles;
  engine::TemplateRef tilePrefab;
  // Not registered as a JSON field. It is a copy of tiles taken inside awake, so a test can tell
  // whether the reference was already resolved at that moment.
  engine::ObjRef awakeSawTiles;
  void awake() override {
    awakeSawTiles = tiles;
    seen.push_back(gameObject().name() + ":awake width=" + std::to_string(width));
  }
  void start() override { seen.push_back(gameObject().name() + ":start"); }
};

// Holds a typed reference to a component, not an object. Its JSON sits on a child, yet the "."
// there resolves from the template's root, so it finds the Board on the wall.
struct Painter : engine::Component {
  engine::Ref<Board> board;
  void awake() override { seen.push_back("painter:awake"); }
};

// Asks to outlive scene changes from its own awake, so merely loading a scene that contains it is
// enough.
struct Survivor : engine::Component {
  void awake() override { gameObject().world().dontDestroyOnLoad(gameObject()); }
  void onDestroy() override { seen.push_back("survivor:onDestroy"); }
};

// The strings are the keys used in the JSON. The registry is a single instance for the process and
// this runs in every SetUp, so registering the same type again has to be harmless.
void registerTestTypes() {
  engine::ComponentRegistry::instance()
      .add<Board>("Board")
      .field("width", &Board::width)
      .field("speed", &Board::speed)
      .field("label", &Board::label)
      .field("offset", &Board::offset)
      .field("color", &Board::color)
      .field("flag", &Board::flag)
      .field("counts", &Board::counts)
      .field("tiles", &Board::tiles)
      .field("tilePrefab", &Board::tilePrefab);
  engine::ComponentRegistry::instance().add<Painter>("Painter").field("board", &Painter::board);
  engine::ComponentRegistry::instance().add<Survivor>("Survivor");
}

class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registerTestTypes();
    seen.clear();
    writeContent("Tiles/Tile.json", R"({"name": "Tile", "scale": [1, 1, 1]})");
    // The painter refers to the board before the board's object is even described.
    writeContent("Walls/4x5/12.json", R"({
      "name": "Wall",
      "scale": [5, 1, 4],
      "children": [
        {"name": "Painter", "components": [{"type": "Painter", "board": {"ref": "."}}]},
        {"name": "Tiles", "position": [-2.5, 0, -2]}
      ],
      "components": [{"type": "Board", "width": 5, "speed": 0.035, "label": "front", "offset": [1, 2, 3],
                      "color": [0.5, 0.25, 1], "flag": true, "counts": [3, 1, 2], "tiles": {"ref": "Tiles"},
                      "tilePrefab": "Tiles/Tile"}]
    })");
  }
};

TEST_F(SceneTest, InstantiateSetsFieldsAndReferencesBeforeAwake) {
  auto* wall = world().instantiate("Walls/4x5/12");
  ASSERT_NE(wall, nullptr);
  auto* board = wall->getComponent<Board>();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->width, 5);
  EXPECT_FLOAT_EQ(board->speed, 0.035f);
  EXPECT_EQ(board->label, "front");
  EXPECT_EQ(board->offset, glm::vec3(1, 2, 3));
  EXPECT_EQ(board->color, glm::vec4(0.5f, 0.25f, 1.f, 1.f));
  EXPECT_TRUE(board->flag);
  EXPECT_EQ(board->counts, (std::vector<int>{3, 1, 2}));
  ASSERT_TRUE(board->tiles);
  EXPECT_EQ(board->tiles->name(), "Tiles");
  // If references were resolved only after awake, the copy would be empty here while tiles itself
  // looked right.
  EXPECT_EQ(board->awakeSawTiles.get(), board->tiles.get());
  ASSERT_TRUE(board->tilePrefab);
  EXPECT_EQ(board->tilePrefab.tpl->path, "Tiles/Tile");
  auto* painter = wall->transform().find("Painter")->gameObject().getComponent<Painter>();
  EXPECT_EQ(painter->board.get(), board);
  // awake ran once every field was set; the wall's own awake first, in creation order.
  EXPECT_EQ(seen, (std::vector<std::string>{"Wall:awake width=5", "painter:awake"}));
  EXPECT_EQ(wall->transform().localScale(), glm::vec3(5, 1, 4));
}

TEST_F(SceneTest, TwoInstancesAreIndependent) {
  auto* a = world().instantiate("Walls/4x5/12");
  auto* b = world().instantiate("Walls/4x5/12");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->getComponent<Board>()->tiles.get(), b->getComponent<Board>()->tiles.get());
  // References resolve inside the instance being built: b's tiles hang under b, not under the
  // first wall that has a child of the same name.
  EXPECT_EQ(b->getComponent<Board>()->tiles->transform().parent(), &b->transform());
}

// One malformed template. Only text that is not JSON at all yields no object; the other cases lose
// just the faulty part.
struct BadContentCase {
  const char* name;
  const char* text;
  bool builds;  // the object still comes out, with the bad part left at its default
};

class BadContentTest : public SceneTest, public ::testing::WithParamInterface<BadContentCase> {};

TEST_P(BadContentTest, LogsAnErrorAndNeverCrashes) {
  writeContent("Bad/x.json", GetParam().text);
  // Drops lines logged during setup, so the first line drained below comes from this load.
  engine::Log::clear();
  auto* o = world().instantiate("Bad/x");
  EXPECT_EQ(o != nullptr, GetParam().builds);
  const auto lines = engine::Log::drain();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().level, engine::LogLevel::Info);
  if (o) {
    if (auto* b = o->getComponent<Board>()) {
      // Covers "five", 2.5 and the misspelt "wdth": none of them may change width, and 2.5 is not
      // rounded to 2.
      EXPECT_EQ(b->width, 1);
    }
  }
  // The partly built object must also get through start and update, not only creation.
  frames(2);
}

INSTANTIATE_TEST_SUITE_P(
    Content, BadContentTest,
    ::testing::Values(
        BadContentCase{"unknown type", R"({"components": [{"type": "Nope"}]})", true},
        BadContentCase{"wrong field type", R"({"components": [{"type": "Board", "width": "five"}]})", true},
        BadContentCase{"fraction for int", R"({"components": [{"type": "Board", "width": 2.5}]})", true},
        BadContentCase{"unknown field", R"({"components": [{"type": "Board", "wdth": 3}]})", true},
        BadContentCase{"dangling ref", R"({"components": [{"type": "Board", "tiles": {"ref": "X"}}]})", true},
        BadContentCase{"missing template", R"({"children": [{"template": "No/Such"}]})", true},
        BadContentCase{"self nesting", R"({"children": [{"template": "Bad/x"}]})", true},
        BadContentCase{"position not vector", R"({"position": "up"})", true},
        BadContentCase{"children not array", R"({"children": 3})", true},
        BadContentCase{"not json", "{oops", false}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "unknown type" becomes
      // "unknown_type".
      std::string n = info.param.name;
      for (auto& c : n)
        if (c == ' ') c = '_';
      return n;
    });

TEST_F(SceneTest, SceneChangeAtEndOfFrameKeepsSurvivors) {
  // References in a scene are paths from its root objects, so the board names "Level/Tiles" where
  // a template would say just "Tiles".
  writeContent("Scenes/First.json", R"({"objects": [
      {"name": "Keeper", "components": [{"type": "Survivor"}]},
      {"name": "Level", "components": [{"type": "Board", "width": 2, "tiles": {"ref": "Level/Tiles"}}],
       "children": [{"name": "Tiles"}]}
  ]})");
  writeContent("Scenes/Second.json", R"({"objects": [
      {"name": "Wall", "template": "Walls/4x5/12", "position": [0, 0, 7]}
  ]})");
  ASSERT_TRUE(world().loadSceneNow("First"));
  auto* level = world().find("Level");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->getComponent<Board>()->tiles->name(), "Tiles");
  // A reference that turns false once its object is destroyed. The raw level pointer must not be
  // used after the change.
  engine::ObjRef levelRef(level);
  std::vector<std::string> loaded;
  world().addSceneLoadedListener([&](const std::string& name) {
    // Counting boards inside the listener shows when it is called: "walls=1" means the old Level
    // is already gone and the new Wall already exists.
    loaded.push_back(name + " walls=" + std::to_string(world().findObjectsOfType<Board>().size()));
  });
  // Lets the first scene's objects start, so their start entries are cleared below and not
  // mistaken for the new scene's.
  frames(1);
  seen.clear();
  world().loadScene("Second");
  EXPECT_TRUE(levelRef) << "the old scene stays until the frame ends";
  EXPECT_TRUE(loaded.empty());
  frames(1);
  EXPECT_FALSE(levelRef);
  EXPECT_EQ(world().sceneName(), "Second");
  EXPECT_EQ(loaded, (std::vector<std::string>{"Second walls=1"}));
  ASSERT_NE(world().find("Keeper"), nullptr) << "a survivor lives across the change";
  auto* wall = world().find("Wall");
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->transform().localPosition(), glm::vec3(0, 0, 7));
  // The new scene's objects woke during the change and start before their first update.
  EXPECT_EQ(seen, (std::vector<std::string>{"Wall:awake width=5", "painter:awake"}));
  frames(1);
  // The change came at the end of the previous frame, so Wall woke then but starts only in this
  // one.
  EXPECT_EQ(seen.back(), "Wall:start");
  // Only Wall is a root of the new scene. Keeper is still alive but is not counted under this
  // scene's handle.
  EXPECT_EQ(world().rootObjects(world().sceneHandle()).size(), 1u);
}

TEST_F(SceneTest, MissingSceneKeepsTheCurrentOne) {
  writeContent("Scenes/First.json", R"({"objects": [{"name": "Level"}]})");
  ASSERT_TRUE(world().loadSceneNow("First"));
  // The request returns before the scene is looked up, so the failure shows only after the frame:
  // name and objects are unchanged.
  world().loadScene("Nowhere");
  frames(1);
  EXPECT_EQ(world().sceneName(), "First");
  EXPECT_NE(world().find("Level"), nullptr);
  EXPECT_FALSE(world().loadSceneNow("../etc/passwd"));
}

TEST_F(SceneTest, FolderListingIsNumericThenText) {
  // Written out of order on purpose. Plain text order would put "10" before "2"; here 1, 2, 10, 30
  // come by value and then a, b.
  for (const char* n : {"10", "2", "1", "b", "a", "30"})
    writeContent(std::string("Walls/4x4/") + n + ".json", "{}");
  // Neither the subfolder's template nor the .txt file may show up: a listing covers one folder
  // and only its .json files.
  writeContent("Walls/4x4/filled/1.json", "{}");
  writeContent("Walls/4x4/notes.txt", "not a template");
  std::vector<std::string> names;
  for (auto& t : eng().resources().list("Walls/4x4")) names.push_back(t->name);
  EXPECT_EQ(names, (std::vector<std::string>{"1", "2", "10", "30", "a", "b"}));
  EXPECT_EQ(eng().resources().listNames("Walls/4x4"), names);
  EXPECT_TRUE(eng().resources().list("Walls/9x9").empty());
  EXPECT_TRUE(eng().resources().listNames("../Walls").empty());
}

// Files held in memory, as the page's packed catalogue holds its walls.
class HeldFiles : public engine::ContentSource {
 public:
  std::map<std::string, std::string> files;  // path under the mounted folder -> text
  std::optional<std::string> text(const std::string& path) const override {
    const auto it = files.find(path);
    return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  std::vector<std::string> templateNames(const std::string& folder) const override {
    std::vector<std::string> out;
    for (const auto& [path, text] : files) {
      const auto slash = path.rfind('/');
      const std::string in = slash == std::string::npos ? "" : path.substr(0, slash);
      if (in == folder && path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0)
        out.push_back(
            path.substr(in.empty() ? 0 : slash + 1, path.size() - 5 - (in.empty() ? 0 : slash + 1)));
    }
    return out;
  }
};

TEST_F(SceneTest, AFolderMountedFromMemoryIsReadBeforeTheDiskAndListedWithIt) {
  writeContent("Walls/4x4/1.json", R"({"from": "disk"})");
  writeContent("Walls/4x4/3.json", R"({"from": "disk"})");
  writeContent("Walls/par.json", "disk");
  writeContent("Tiles/Two.json", R"({"from": "disk"})");
  auto& res = eng().resources();
  EXPECT_EQ(res.load("Walls/4x4/2"), nullptr) << "not there before the mount";
  auto held = std::make_shared<HeldFiles>();
  held->files = {{"4x4/2.json", R"({"from": "memory"})"},        {"4x4/3.json", R"({"from": "memory"})"},
                 {"4x4/filled/1.json", R"({"from": "memory"})"}, {"par.json", "memory"},
                 {"Two.json", R"({"from": "memory"})"},          {"4x4/notes.txt", "not a template"}};
  res.mount("Walls", held);
  const auto from = [&](const std::string& path) {
    const auto t = res.load(path);
    return t ? t->root.value("from", std::string("?")) : std::string("none");
  };
  EXPECT_EQ(from("Walls/4x4/2"), "memory") << "a path that failed before the mount is asked again";
  EXPECT_EQ(from("Walls/4x4/3"), "memory") << "memory before the disk";
  EXPECT_EQ(from("Walls/4x4/1"), "disk") << "what memory lacks comes from the disk";
  EXPECT_EQ(from("Walls/4x4/filled/1"), "memory");
  EXPECT_EQ(from("Tiles/Two"), "disk") << "only the mounted folder is asked of memory";
  EXPECT_EQ(res.readText("Walls/par.json"), "memory");
  EXPECT_EQ(res.readText("Walls/4x4/notes.txt"), "not a template");
  EXPECT_EQ(res.listNames("Walls/4x4"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(res.listNames("Walls/4x4/filled"), (std::vector<std::string>{"1"}));
  EXPECT_EQ(res.listNames("Walls"), (std::vector<std::string>{"Two", "par"})) << "each name once";
  EXPECT_EQ(res.listNames("Tiles"), (std::vector<std::string>{"Tile", "Two"}));
  EXPECT_EQ(res.readText("Walls/../Walls/par.json"), std::nullopt) << "unsafe paths stay refused";
  EXPECT_EQ(res.load("Walls/4x4/../4x4/2"), nullptr);
  res.mount("Walls", nullptr);
  EXPECT_EQ(from("Walls/4x4/2"), "none") << "unmounted, the disk alone again";
  EXPECT_EQ(from("Walls/4x4/3"), "disk");
}

TEST_F(SceneTest, TemplateCacheStaysBoundedAndKeepsWhatIsHeld) {
  // Three times the limit guarantees that entries must be dropped, whatever the limit is.
  constexpr std::size_t kMany = engine::Resources::kCacheLimit * 3;
  for (std::size_t n = 0; n < kMany; ++n) writeContent("Walls/Many/" + std::to_string(n) + ".json", "{}");
  auto& res = eng().resources();
  // A strong pointer that is not loaded again in the loop, so only its being held can keep it
  // reachable.
  const engine::TemplatePtr held = res.load("Walls/Many/0");
  // Only the cache holds these: a weak pointer tells whether it kept them.
  const std::weak_ptr<const engine::Template> recent = res.load("Walls/Many/1");
  // Loaded once and never touched again, so it is the one expected to go. A strong pointer here
  // would keep it alive and spoil the check.
  const std::weak_ptr<const engine::Template> old = res.load("Walls/Many/2");
  // Fails and logs once before the log is cleared, so the repeat at the end has to be silent.
  EXPECT_EQ(res.load("Walls/Gone"), nullptr);
  engine::Log::clear();
  for (std::size_t n = 3; n < kMany; ++n) {
    ASSERT_NE(res.load("Walls/Many/" + std::to_string(n)), nullptr);
    (void)res.load("Walls/Many/1");  // used all along
  }
  EXPECT_LE(res.cachedTemplates(), engine::Resources::kCacheLimit);
  EXPECT_EQ(res.load("Walls/Many/0"), held) << "a template still held is never read again";
  EXPECT_FALSE(recent.expired()) << "the most recently used stays";
  EXPECT_TRUE(old.expired()) << "the least recently used went";
  // A failed path stays failed, and says so only the first time.
  EXPECT_EQ(res.load("Walls/Gone"), nullptr);
  EXPECT_TRUE(engine::Log::drain().empty());
  // A dropped template reads back whole.
  const auto dropped = res.load("Walls/Many/2");
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->name, "2");
}

// Generates small files that expand into huge trees, to test the limit on how many objects one
// build may make.
class FanOutTest : public SceneTest {
 protected:
  // Fan/<fan>x<depth>_<level>: an object holding `fan` copies of the next level, down to a leaf with a Board.
  std::string writeFanOut(int fan, int depth) {
    // For fan 10 and depth 4 the stem is "Fan/10x4_": the leaf is "Fan/10x4_4" and the returned
    // top is "Fan/10x4_0". Both numbers are in the stem so that cases do not overwrite each
    // other's files.
    const std::string stem = "Fan/" + std::to_string(fan) + "x" + std::to_string(depth) + "_";
    writeContent(stem + std::to_string(depth) + ".json",
                 R"({"name": "leaf", "components": [{"type": "Board"}]})");
    // Writes depth + 1 files in all, however many objects they expand to: depth 30 with fan 2
    // needs only 31 files.
    for (int level = depth - 1; level >= 0; --level) {
      std::string children;
      for (int i = 0; i < fan; ++i)
        children +=
            std::string(i ? "," : "") + R"({"template": ")" + stem + std::to_string(level + 1) + R"("})";
      writeContent(stem + std::to_string(level) + ".json",
                   R"({"name": "n", "children": [)" + children + "]}");
    }
    return stem + "0";
  }
};

TEST_F(FanOutTest, OneBuildMakesAtMostTheBoundOfObjectsOrNothing) {
  struct Case {
    int fan, depth;
    bool scene;
    std::size_t objects;  // 0: refused
  };
  // 10^4 + ... + 1 = 11,111 objects build; 111,111 or 2^31 are over the bound.
  for (const Case& c : {Case{10, 4, false, 11111}, Case{10, 5, false, 0}, Case{2, 30, false, 0},
                        Case{10, 4, true, 11111}, Case{10, 5, true, 0}}) {
    const std::string top = writeFanOut(c.fan, c.depth);
    // Objects of earlier cases stay in the world, so a plain instantiate is measured as a
    // difference. A scene load replaces them, so there the whole count is used.
    const std::size_t before = world().objects().size();
    seen.clear();
    engine::Log::clear();
    if (c.scene) {
      const std::string scene = "Fan" + std::to_string(c.depth);
      writeContent("Scenes/" + scene + ".json",
                   R"({"objects": [{"name": "keep"}, {"template": ")" + top + R"("}]})");
      // Loading succeeds even when the contents are refused; the refusal shows in the object count
      // and the log.
      ASSERT_TRUE(world().loadSceneNow(scene));
    } else {
      engine::GameObject* o = world().instantiate(top);
      EXPECT_EQ(o != nullptr, c.objects > 0) << c.fan << "^" << c.depth;
    }
    eng().frame(1.f / 60.f);
    const std::size_t made = c.scene ? world().objects().size() : world().objects().size() - before;
    // A scene that builds has one more object, "keep": 11,111 + 1 = 11,112. A refused one has 0,
    // so "keep" is dropped too and no half-built scene remains.
    EXPECT_EQ(made, c.scene ? c.objects + (c.objects ? 1 : 0) : c.objects) << c.fan << "^" << c.depth;
    int refusals = 0;
    for (const auto& line : engine::Log::drain())
      refusals += line.text.find("more than 100000 objects") != std::string::npos;
    // One line for the whole build, not one for each nested template that hits the bound.
    EXPECT_EQ(refusals, c.objects ? 0 : 1) << c.fan << "^" << c.depth;
    if (!c.objects) {
      EXPECT_TRUE(seen.empty()) << "nothing that was thrown away woke";
    }
  }
}

// The names are relative, use forward slashes and carry no extension. The refused list covers
// empty names, a leading or trailing slash, empty, "." and ".." parts, backslashes and control
// characters.
TEST(ResourcePaths, OnlyPlainRelativeNamesAreTaken) {
  for (const char* good : {"Walls/4x5/12", "Roofs/Chimney", "Walls/4x4/filled/1", "Scenes/My_House"})
    EXPECT_TRUE(engine::Resources::isSafePath(good)) << good;
  for (const char* bad :
       {"", "/etc/passwd", "../x", "Walls/../../x", "Walls//1", "Walls/1/", "a\\b", "./a", "x\ny"})
    EXPECT_FALSE(engine::Resources::isSafePath(bad)) << bad;
}

}  // namespace
