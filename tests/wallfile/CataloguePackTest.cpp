// The packed catalogue of the browser download: scripts/web_content.py packs the tree's walls,
// the game's code unpacks them into exactly the tree's files, and a bad pack is refused with the
// line that is wrong.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "wallfile/CataloguePack.h"
#include "wallfile/ParTable.h"
#include "wallfile/WallFile.h"

namespace {
namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, which the byte for byte comparisons need. A file that
// cannot be opened yields an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An empty folder of its own for one test. The process id keeps test runs side by side apart, and
// removing the folder first clears what an earlier process with the same id left behind.
fs::path scratch(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("hc-pack-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(CataloguePack, TheWebBuildsPackUnpacksToEveryCatalogueFileAsItIs) {
#if defined(HC_PYTHON) && defined(HC_SOURCE_DIR)
  const char* content = std::getenv("HC_CONTENT_DIR");
  ASSERT_NE(content, nullptr);
  const fs::path walls = fs::path(content) / "Walls";
  const fs::path packFile = scratch("web") / wallfile::kCataloguePackFile;
  const std::string command = std::string(HC_PYTHON) + " " + HC_SOURCE_DIR +
                              "/scripts/web_content.py --pack-walls '" + walls.string() + "' '" +
                              packFile.string() + "'";
  // The packer runs as a separate process. Anything but 0 stops the test, since there would be no
  // pack to read, and the command is printed so it can be run by hand.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::string why;
  const auto pack = wallfile::parseCataloguePack(slurp(packFile), &why);
  ASSERT_TRUE(pack) << why;
  EXPECT_TRUE(pack->holdsParTable);

  // Every layout of the catalogue is in the pack (one left out would still ship, as a file, but
  // at the cost the pack saves) and comes out byte for byte as the tree has it.
  std::set<std::string> layouts;
  // Matches the whole relative path, such as 4x5/filled/2.json or 12x7/3.json. par.json does not
  // match, so the par table is looked at separately below.
  const std::regex catalogueName(R"([1-9][0-9]*x[1-9][0-9]*(/filled)?/[1-9][0-9]*\.json)");
  for (const auto& e : fs::recursive_directory_iterator(walls))
    if (const std::string rel = e.path().lexically_relative(walls).generic_string();
        std::regex_match(rel, catalogueName))
      layouts.insert(rel);
  std::set<std::string> unpacked;
  for (const auto& [path, text] : wallfile::packedFiles(*pack)) {
    // Compared with the tree's own file, so a change in how either side formats JSON shows up
    // here.
    EXPECT_EQ(text, slurp(walls / path)) << path;
    unpacked.insert(path);
  }
  EXPECT_TRUE(unpacked.count(wallfile::kParFile));
  // Its presence was checked just above; it has to go before the comparison because layouts holds
  // no par.json.
  unpacked.erase(wallfile::kParFile);
  // Comparing whole sets catches a layout left out of the pack as well as one that the tree does
  // not have.
  EXPECT_EQ(unpacked, layouts);
  // Two empty sets would be equal too, so this fails if the walls folder was empty or the pattern
  // matched nothing.
  EXPECT_GT(layouts.size(), 1000u);

  // Read where it lies, as the page does: the same texts, and each folder lists its layouts.
  const auto inMemory = wallfile::readPackedCatalogue(packFile.parent_path(), &why);
  ASSERT_TRUE(inMemory) << why;
  // The size counts layouts only; the par table is not among them although text answers for it.
  EXPECT_EQ(inMemory->size(), layouts.size());
  EXPECT_EQ(inMemory->text(wallfile::kParFile), slurp(walls / wallfile::kParFile));
  std::map<std::string, std::set<std::string>> folders;
  for (const std::string& rel : layouts) {
    EXPECT_EQ(inMemory->text(rel), slurp(walls / rel)) << rel;
    const fs::path p(rel);
    // 4x5/filled/2.json is filed as name 2 under 4x5/filled, the form in which names lists it.
    folders[p.parent_path().generic_string()].insert(p.stem().string());
  }
  for (const auto& [folder, names] : folders) {
    const std::vector<std::string> listed = inMemory->names(folder);
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), names) << folder;
    // The set above hides repeats, so the lengths are compared as well.
    EXPECT_EQ(listed.size(), names.size()) << folder << ": a name listed twice";
  }
  fs::remove_all(packFile.parent_path());
#else
  GTEST_SKIP() << "no Python to run the web build's packer";
#endif
}

TEST(CataloguePack, UnpackingWritesTheFilesBesideThePackAndRemovesIt) {
  const fs::path dir = scratch("unpack");
  EXPECT_TRUE(wallfile::unpackCatalogue(dir)) << "no pack: nothing to do";
  {
    // A folder line gives width and height, here 5 and 4. #2 names the first layout, and the two
    // after it take the next numbers, 3 and 4. A layout begins with its start, so 20 is (2, 0).
    // After par comes one entry per layout in the same order.
    std::ofstream(dir / wallfile::kCataloguePackFile) << "housecoat walls 2\n"
                                                         ">4x5/filled 5 4\n"
                                                         "#2 20K0Na\n"
                                                         "00J4\n"
                                                         "40\n"
                                                         "par\n"
                                                         "RUL\n"
                                                         "=4\n"
                                                         "-\n";
  }
  std::string why;
  ASSERT_TRUE(wallfile::unpackCatalogue(dir, &why)) << why;
  EXPECT_FALSE(fs::exists(dir / wallfile::kCataloguePackFile));
  const auto par = wallfile::parseParTable(slurp(dir / wallfile::kParFile));
  ASSERT_TRUE(par);
  // The solution RUL gives a par of 3 by its length, =4 gives a par without a solution, and the
  // dash leaves layout 4 out of the table.
  EXPECT_EQ(*par, (wallfile::ParTable{{"Walls/4x5/filled/2", {3, "RUL"}}, {"Walls/4x5/filled/3", {4, ""}}}));
  // Layout 4 has no par entry but still gets its file.
  for (const char* wall : {"4x5/filled/2.json", "4x5/filled/3.json", "4x5/filled/4.json"})
    EXPECT_TRUE(fs::is_regular_file(dir / wall)) << wall;
  // A Window_1x1 (K) in the corner cell, a Window_2x2 (N) ten cells on, at (1, 2).
  std::string problem;
  const auto two = wallfile::parseCataloguePack("housecoat walls 2\n>4x5/filled 5 4\n#2 20K0Na\n", &problem);
  ASSERT_TRUE(two) << problem;
  EXPECT_EQ(slurp(dir / "4x5/filled/2.json"), wallfile::wallFileText(two->walls.at(0).draft));
  // On a wall 5 wide, (1, 2) is cell 2 * 5 + 1 = 11: the first window takes cell 0, and ten more
  // cells are passed from cell 1.
  EXPECT_EQ(two->walls.at(0).draft.pieces,
            (std::vector<puzzle::Piece>{{puzzle::pieceKindOf("Window_1x1"), 0, 0},
                                        {puzzle::pieceKindOf("Window_2x2"), 1, 2}}));
  fs::remove_all(dir);
}

TEST(CataloguePack, ReadWhereItLiesItAnswersOnlyForItsOwnFiles) {
  const fs::path dir = scratch("memory");
  std::string why;
  EXPECT_EQ(wallfile::readPackedCatalogue(dir, &why), nullptr);
  // Both a missing and a bad pack give null; the reason is what tells them apart, so it must stay
  // empty here.
  EXPECT_EQ(why, "") << "no pack is no fault";
  std::ofstream(dir / wallfile::kCataloguePackFile)
      << "housecoat walls 2\n>4x5/filled 5 4\n#2 20K0Na\n00J4\n>4x5 5 4\n00\n";
  const auto pack = wallfile::readPackedCatalogue(dir, &why);
  ASSERT_NE(pack, nullptr) << why;
  // The unnamed layout after #2 becomes 3. The next folder line starts the count over, which is
  // why its only layout is 1.
  EXPECT_EQ(pack->names("4x5/filled"), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(pack->names("4x5"), (std::vector<std::string>{"1"}));
  // A folder the pack does not have gives an empty list, not a failure.
  EXPECT_TRUE(pack->names("4x4").empty());
  EXPECT_TRUE(pack->names("").empty());
  EXPECT_TRUE(pack->text("4x5/filled/3.json"));
  for (const char* other :
       {"4x5/filled/3", "4x5/filled/4.json", "4x5/1.txt", "4x5.json", ".json", "", "par.json"})
    EXPECT_EQ(pack->text(other), std::nullopt) << other << " (a pack without a par table holds no par.json)";
  // A bad pack is refused with its reason, not taken for no pack.
  std::ofstream(dir / wallfile::kCataloguePackFile) << "housecoat walls 2\n>4x5 5 4\n90\n";
  // Opening the stream again replaced the earlier pack, so this reads only the bad one. Its start,
  // column 9, is past the last column 4.
  EXPECT_EQ(wallfile::readPackedCatalogue(dir, &why), nullptr);
  EXPECT_NE(why.find("line 3: 4x5/1: the start (9, 0) lies off the wall"), std::string::npos) << why;
  fs::remove_all(dir);
}

TEST(CataloguePack, APackThatIsNoCatalogueIsRefusedWithItsLine) {
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  };
  const std::string head = "housecoat walls 2\n>4x5 5 4\n";
  const std::vector<Case> cases = {
      {"another version", "housecoat walls 1\n", "line 1: not a wall catalogue pack of version 2"},
      {"a wall before its folder", "housecoat walls 2\n00\n", "line 2: a wall before its folder"},
      {"a folder of another size", "housecoat walls 2\n>4x5 4 5\n",
       "line 2: a folder that is not ROWSxCOLUMNS[/filled] followed by its width and height"},
      {"a folder out of the tree", "housecoat walls 2\n>../4x5 5 4\n",
       "line 2: a folder that is not ROWSxCOLUMNS[/filled] followed by its width and height"},
      {"a name that is no number", head + "#../x 00\n",
       "line 3: not a layout, or '#' and its name before it"},
      {"a start off the wall", head + "90\n", "line 3: 4x5/1: the start (9, 0) lies off the wall"},
      {"an unknown kind", head + "00Z1\n", "line 3: 4x5/1: unknown fixture kind 'Z'"},
      {"a fixture past the wall", head + "00Kk\n", "line 3: 4x5/1: a fixture past the wall"},
      {"a fixture without its place", head + "00K4\n#3 00K\n", "line 4: 4x5/3: a fixture without its place"},
      {"a solution of other letters", head + "00K4\npar\nRUX\n",
       "line 5: 4x5/1: a solution of other letters"},
      {"a par past 999", head + "00K4\npar\n=1000\n", "line 5: 4x5/1: a par that is no number to 999"},
      {"more entries than layouts", head + "00K4\npar\n-\nRU\n",
       "line 6: a par table entry past the last layout"},
      {"fewer entries than layouts", head + "00K4\n10\npar\nRU\n",
       "line 6: the par table ends before the layouts do"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(wallfile::parseCataloguePack(c.text, &why)) << c.what;
    // The full text is compared, so a changed wording or a shifted line number fails here.
    EXPECT_EQ(why, c.reason) << c.what;
  }
}

}  // namespace
