/*
 * Reads a text pack of wall layouts with an optional par table and gives it back as wall files.
 * readPack() checks and loads the file, and parseCataloguePack() turns its lines into walls. From
 * there PackedCatalogue serves them from memory, or unpackCatalogue() writes them to disk; both
 * build their text with the same functions. Parsing stops at the first problem, with a reason that
 * names the line, and no partial pack is returned.
 */
#include "wallfile/CataloguePack.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "wallfile/WallFile.h"

namespace wallfile {
namespace {

constexpr const char* kHeader = "housecoat walls 2";
constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kDigitCount = 62;
// Packs larger than this are refused unread: the whole catalogue is a few hundred kilobytes.
constexpr std::uintmax_t kMostPackBytes = 16u << 20;

// Case matters: '0' to '9' are 0 to 9, 'a' to 'z' are 10 to 35, 'A' to 'Z' are 36 to 61.
int digit(char c) {
  for (int i = 0; i < kDigitCount; ++i)
    if (kDigits[i] == c) return i;
  return -1;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A whole number of at most six digits, no leading zero.
bool number(const std::string& s, int& out) {
  if (s.empty() || s.size() > 6 || s[0] == '0' || s.find_first_not_of("0123456789") != std::string::npos)
    return false;
  // One to six digits are left by now, so stoi can neither throw nor overflow.
  out = std::stoi(s);
  return true;
}

// The words of a line between spaces. No stream library: the browser build carries none.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  for (std::size_t at = 0; (at = line.find_first_not_of(' ', at)) != std::string::npos;) {
    // After the last word find gives npos, which min turns into the end of the line.
    const std::size_t end = std::min(line.find(' ', at), line.size());
    out.push_back(line.substr(at, end - at));
    at = end;
  }
  return out;
}

bool readFile(const std::filesystem::path& file, std::string& out) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return false;
  char buf[16384];
  for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, in)) > 0;) out.append(buf, got);
  // fread returns 0 both at the end and on an error; only ferror tells them apart.
  const bool ok = !std::ferror(in);
  std::fclose(in);
  return ok;
}

bool writeFile(const std::filesystem::path& file, const std::string& text) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  const bool wrote = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // fclose comes first so the file is closed even after a short write, and because buffered data
  // may fail to reach the disk only then.
  return std::fclose(out) == 0 && wrote;
}

// "ROWSxCOLUMNS" or "ROWSxCOLUMNS/filled", the folders the catalogue names.
bool folderSize(const std::string& folder, int& rows, int& columns) {
  const std::size_t x = folder.find('x'), slash = folder.find('/');
  if (x == std::string::npos) return false;
  const std::string tail = slash == std::string::npos ? std::string() : folder.substr(slash);
  if (!tail.empty() && tail != "/filled") return false;
  // Without a slash the count comes out huge, and substr stops at the end of the string.
  // "12x9/filled" gives 12 rows and 9 columns.
  return number(folder.substr(0, x), rows) && number(folder.substr(x + 1, slash - x - 1), columns);
}

// Start and fixtures, as the header describes; the reason when the field is not one.
std::string readWall(const std::string& f, puzzle::WallDraft& d) {
  if (f.size() < 2 || hexDigit(f[0]) < 0 || hexDigit(f[1]) < 0) return "no start";
  d.startX = hexDigit(f[0]);
  d.startZ = hexDigit(f[1]);
  // Cells count along the rows, and each place is the distance past the fixture before, so two
  // fixtures cannot share a cell. On a wall 10 by 10, "A3" lands on cell 3; a following "A_2" adds
  // 62 + 2 + 1 and lands on 68, which is column 8, row 6.
  long long cell = -1;
  for (std::size_t i = 2; i < f.size();) {
    const int kind = f[i] - 'A';
    if (kind < 0 || kind >= puzzle::kPieceKindCount)
      return std::string("unknown fixture kind '") + f[i] + "'";
    long long gap = 0;
    for (++i; i < f.size() && f[i] == '_'; ++i) gap += kDigitCount;
    if (i >= f.size() || digit(f[i]) < 0) return "a fixture without its place";
    cell += gap + digit(f[i++]) + 1;
    // Width and height may have six digits each, so their product is taken in long long.
    if (cell >= static_cast<long long>(d.width) * d.height) return "a fixture past the wall";
    d.pieces.push_back({kind, static_cast<int>(cell % d.width), static_cast<int>(cell / d.width)});
  }
  return {};
}

std::string readPar(const std::string& f, std::optional<ParEntry>& par) {
  ParEntry e;
  // "=12" gives a par alone; letters give a solution whose length is the par, so "RRU" is par 3.
  if (f[0] == '=') {
    // number() refuses a leading zero, hence 0 too, so "=0" is matched by itself.
    if (f.size() > 4 || !(f == "=0" || number(f.substr(1), e.par))) return "a par that is no number to 999";
  } else {
    if (f.size() > 999 || f.find_first_not_of("RLUD") != std::string::npos)
      return "a solution of other letters";
    e.par = static_cast<int>(f.size());
    e.solution = f;
  }
  par = e;
  return {};
}

}  // namespace

std::optional<CataloguePack> parseCataloguePack(const std::string& text, std::string* why) {
  CataloguePack pack;
  std::size_t next = 0;
  auto getline = [&](std::string& line) {
    if (next >= text.size()) return false;
    const std::size_t end = std::min(text.find('\n', next), text.size());
    line = text.substr(next, end - next);
    // Steps past the newline, so a newline at the very end of the text yields no extra empty line.
    next = end + 1;
    return true;
  };
  std::string line;
  int at = 0;
  auto fail = [&](const std::string& what) -> std::optional<CataloguePack> {
    if (why) *why = "line " + std::to_string(at) + ": " + what;
    return std::nullopt;
  };
  ++at;
  if (!getline(line) || line != kHeader) return fail("not a wall catalogue pack of version 2");
  std::string folder;
  int width = 0, height = 0, name = 0;
  std::size_t entries = 0;  // par table entries read
  while (getline(line)) {
    ++at;
    if (line.empty()) continue;
    const std::vector<std::string> f = fields(line);
    // Once "par" has been read, every line that is not empty is a table entry, matched to the
    // layouts by order alone. A "-" uses up its turn and leaves that wall without a par.
    if (pack.holdsParTable) {
      if (entries == pack.walls.size()) return fail("a par table entry past the last layout");
      PackedWall& w = pack.walls[entries++];
      const std::string problem = f.size() != 1 ? "not one par table entry"
                                  : f[0] == "-" ? ""
                                                : readPar(f[0], w.par);
      if (!problem.empty()) return fail(w.path + ": " + problem);
      continue;
    }
    if (line == "par") {
      pack.holdsParTable = true;
      continue;
    }
    if (line[0] == '>') {
      int rows = 0, columns = 0;
      // The size is stated twice and must agree, with width before height the second time: ">12x9
      // 9 12".
      if (f.size() != 3 || !folderSize(f[0].substr(1), rows, columns) || !number(f[1], width) ||
          !number(f[2], height) || width != columns || height != rows)
        return fail("a folder that is not ROWSxCOLUMNS[/filled] followed by its width and height");
      folder = f[0].substr(1);
      name = 0;
      continue;
    }
    if (folder.empty()) return fail("a wall before its folder");
    // A line of spaces alone is not empty, so it gets this far and fails here.
    if (f.empty() || f.size() > 2 || (f.size() == 2 && (f[0][0] != '#' || !number(f[0].substr(1), name))))
      return fail("not a layout, or '#' and its name before it");
    // A bare layout is named one above the last: after "#7" and its layout, the next is 8. Each
    // folder line starts the count again.
    if (f.size() == 1) ++name;
    PackedWall w;
    w.path = folder + "/" + std::to_string(name);
    w.draft.width = width;
    w.draft.height = height;
    std::string problem = readWall(f.back(), w.draft);
    if (problem.empty()) problem = puzzle::draftProblem(w.draft);
    if (!problem.empty()) return fail(w.path + ": " + problem);
    pack.walls.push_back(std::move(w));
  }
  // Extra entries fail inside the loop and missing ones here, so a pack with a table has exactly
  // one entry per wall.
  if (pack.holdsParTable && entries != pack.walls.size())
    return fail("the par table ends before the layouts do");
  return pack;
}

namespace {
ParTable parTableOf(const CataloguePack& pack) {
  ParTable table;
  // The table's keys carry a "Walls/" prefix that the pack's paths lack. Walls without a par are
  // left out.
  for (const PackedWall& w : pack.walls)
    if (w.par) table["Walls/" + w.path] = *w.par;
  return table;
}
}  // namespace

std::vector<std::pair<std::string, std::string>> packedFiles(const CataloguePack& pack) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const PackedWall& w : pack.walls) out.emplace_back(w.path + ".json", wallFileText(w.draft));
  if (pack.holdsParTable) out.emplace_back(kParFile, parTableText(parTableOf(pack)));
  return out;
}

PackedCatalogue::PackedCatalogue(CataloguePack pack) : pack_(std::move(pack)) {}

std::optional<std::string> PackedCatalogue::text(const std::string& path) const {
  if (path == kParFile) {
    if (!pack_.holdsParTable) return std::nullopt;
    return parTableText(parTableOf(pack_));
  }
  constexpr std::string_view kJson = ".json";
  // The length test comes first because the subtraction would wrap around on a shorter path.
  if (path.size() <= kJson.size() || path.compare(path.size() - kJson.size(), kJson.size(), kJson) != 0)
    return std::nullopt;
  const std::string_view wall(path.data(), path.size() - kJson.size());
  for (const PackedWall& w : pack_.walls)
    if (w.path == wall) return wallFileText(w.draft);
  return std::nullopt;
}

std::vector<std::string> PackedCatalogue::names(const std::string& folder) const {
  std::vector<std::string> out;
  // Only walls directly in the folder match, since the last slash must sit right after its name:
  // "12x9" does not list "12x9/filled/1".
  for (const PackedWall& w : pack_.walls)
    if (const std::size_t slash = w.path.rfind('/');
        slash == folder.size() && w.path.compare(0, slash, folder) == 0)
      out.push_back(w.path.substr(slash + 1));
  return out;
}

namespace {
// The pack's text, or the reason it is none; nullopt with why left empty when there is no pack.
std::optional<CataloguePack> readPack(const std::filesystem::path& packFile, std::string* why) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(packFile, ec)) return std::nullopt;
  auto fail = [&](const std::string& what) -> std::optional<CataloguePack> {
    if (why) *why = packFile.string() + ": " + what;
    return std::nullopt;
  };
  // On an error file_size returns the largest value of its type, so a size that cannot be read is
  // refused here too.
  if (std::filesystem::file_size(packFile, ec) > kMostPackBytes) return fail("larger than any catalogue");
  std::string text, problem;
  if (!readFile(packFile, text)) return fail("cannot be read");
  auto pack = parseCataloguePack(text, &problem);
  if (!pack) return fail(problem);
  return pack;
}
}  // namespace

std::unique_ptr<PackedCatalogue> readPackedCatalogue(const std::filesystem::path& wallsDir,
                                                     std::string* why) {
  // Null with why untouched means there is no pack; null with why filled in means the pack was
  // refused.
  auto pack = readPack(wallsDir / kCataloguePackFile, why);
  return pack ? std::make_unique<PackedCatalogue>(std::move(*pack)) : nullptr;
}

bool unpackCatalogue(const std::filesystem::path& wallsDir, std::string* why) {
  namespace fs = std::filesystem;
  const fs::path packFile = wallsDir / kCataloguePackFile;
  std::string problem;
  const auto pack = readPack(packFile, &problem);
  if (!pack) {
    if (why) *why = problem;
    // No pack counts as success, so calling this again after a finished unpacking returns true.
    return problem.empty();
  }
  std::error_code ec;
  fs::path folder;
  for (const auto& [path, content] : packedFiles(*pack)) {
    const fs::path file = wallsDir / path;
    // The directories are made only when the folder changes from one file to the next. If that
    // fails, the write below reports it.
    if (file.parent_path() != folder) fs::create_directories(folder = file.parent_path(), ec);
    if (!writeFile(file, content)) {
      if (why) *why = packFile.string() + ": cannot write " + file.string();
      return false;
    }
  }
  // The pack goes last: when a write fails part way it is still there, and the next call writes
  // every file again.
  fs::remove(packFile, ec);
  return true;
}

}  // namespace wallfile
