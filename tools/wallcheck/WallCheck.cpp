/*
 * Loads wall layouts in a live engine, reads their boards back as grids and collects what is wrong
 * as lines of text. run() drives it: folders() lists the catalogue, load() turns one path into a
 * grid, and the results of the solver and the greedy player go to judge() and checkPar(). Checks
 * that need more than one layout, such as likeness, leftover par entries and folder counts, follow
 * that loop. The members that load or draw share engine_, and baseline_ holds its object count
 * with no layout loaded, which load() compares against once it has let a layout go.
 */
#include "tools/wallcheck/WallCheck.h"

#include "base/Var.h"
#include "engine/prefs/Prefs.h"

namespace wallcheck {

bool parseFolder(const std::string& folder, int& rows, int& columns, bool& filled) {
  wallgen::WallPath p;
  // The path parser wants a layout and not a folder, so a made-up name is added: "Walls/4x5" is
  // asked as "Walls/4x5/1". On failure the outputs keep what the caller put in them.
  if (!wallgen::parseWallPath(folder + "/1", p)) return false;
  rows = p.rows, columns = p.columns, filled = p.filled;
  return true;
}

bool drawableFolder(int rows, int columns) {
  // The height is tested first, so widthsFor() is asked only about heights inside the range. Both
  // ends of the width range count as drawable.
  if (rows < wallgen::kMinRows || rows > wallgen::kMaxRows) return false;
  const wallgen::WidthRange w = wallgen::widthsFor(rows);
  return columns >= w.lo && columns <= w.hi;
}

// Zero rows means the folder names no size: the size comparison is skipped and columns is ignored.
// Faults go into the returned Layout, and its grid stays empty unless the board could be read and
// its start cell is free.
Layout Checker::load(const std::string& path, int rows, int columns) {
  Layout out;
  out.path = path;
  // Empties the log of earlier messages, so the errors picked up further down belong to this
  // layout.
  engine::Log::drain();
  auto problem = [&](const std::string& what) { out.problems.push_back(path + ": " + what); };
  engine::World& world = engine_.world();
  engine::GameObject* root = world.instantiate(path);
  // A missing root or manager carries through as null, so the one test of board covers all three
  // cases. root then tells which message fits.
  Ky_Wall_Manager* wall = root ? root->getComponent<Ky_Wall_Manager>() : nullptr;
  KyBoderManager* board = wall ? wall->board.get() : nullptr;
  if (!board) {
    problem(root ? "no Ky_Wall_Manager with a board" : "cannot be built");
  } else {
    wall->canPaint = false;  // checked, never played
    const glm::vec3 scale = board->transform().localScale();
    const bool whole = scale.x == std::trunc(scale.x) && scale.z == std::trunc(scale.z);
    if (!whole) problem("board scale " + number(scale.x) + " x " + number(scale.z) + " is not whole");
    wall->prepare();
    const int w = board->width(), h = board->height();
    // Width goes with columns and height with rows: "Walls/4x5" wants h 4 and w 5, so a board
    // turned on its side is a fault.
    if (rows > 0 && (w != columns || h != rows))
      problem("board is " + std::to_string(h) + "x" + std::to_string(w) +
              " (rows x columns), not its folder's " + std::to_string(rows) + "x" + std::to_string(columns));
    readFixtures(*board, w, h, problem);
    if (!board->painter) {
      problem("no start marker: the board has no painter");
    } else if (whole && w > 0 && h > 0) {
      // Reached only with a painter, whole sides and a board that is not empty. A grid with a
      // blocked start is reported and dropped, which keeps it from the solver in run().
      puzzle::Layout grid = board->state().fromPainter();
      if (grid.isBlocked(grid.startX, grid.startZ))
        problem("the start cell is blocked by a fixture");
      else
        out.grid = std::move(grid);
    }
  }
  for (const auto& line : engine::Log::drain())
    if (line.level == engine::LogLevel::Error) problem("log: " + line.text);
  if (root) world.destroy(*root);
  // The frame runs between the destroy and the count, so objects whose removal waits for a frame
  // are not taken for leftovers.
  engine_.frame(1.f / 60.f);
  if (world.objects().size() != baseline_)
    problem("left " + std::to_string(world.objects().size() - baseline_) +
            " objects behind after it was destroyed");
  return out;
}

std::vector<std::string> Checker::fixedHousePaths() {
  std::vector<std::string> out;
  engine::GameObject& holder = engine_.world().createObject("WallCheckLevels");
  holder.setActive(false);  // asked, never run
  auto& manager = holder.addComponent<KyGameManager>();
  for (int level = 1; level <= 11; ++level) {
    manager.level = level;
    // Order and repeats are kept, because run() compares this list with the generator's table
    // entry by entry.
    for (const auto& p : manager.getHouseWalls()) out.push_back(p);
  }
  engine::Log::drain();
  engine_.world().destroy(holder);
  engine_.frame(1.f / 60.f);
  // Counted again once the holder is gone, so whatever this call left in the world is not blamed
  // on the next layout.
  baseline_ = engine_.world().objects().size();
  return out;
}

std::vector<std::string> Checker::folders(std::vector<std::string>* problems) const {
  const std::filesystem::path walls = contentDir_ / "Walls";
  std::vector<std::string> out;
  std::error_code ec;
  // With the error code the walk ends at the first failure instead of throwing. Folders found
  // before it are still returned, and the failure is reported only if the caller passed a list.
  for (auto it = std::filesystem::recursive_directory_iterator(walls, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_directory()) continue;
    const std::string rel = std::filesystem::relative(it->path(), walls).generic_string();
    if (rel == "Test") {
      // Must come before the iterator moves on, or the walk would go down into Test/. Only the
      // Test folder directly under Walls/ is left out.
      it.disable_recursion_pending();
      continue;
    }
    out.push_back("Walls/" + rel);
  }
  if (ec && problems) problems->push_back("Walls: cannot be read: " + ec.message());
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    int ra = 0, ca = 0, rb = 0, cb = 0;
    bool fa = false, fb = false;
    const bool pa = parseFolder(a, ra, ca, fa), pb = parseFolder(b, rb, cb, fb);
    // Folders with a size come first and the rest follow by name. Sizes compare as numbers, so 4x9
    // comes before 4x10, which plain text order would reverse, and false before true puts plain
    // before filled.
    if (pa != pb) return pa;
    if (!pa) return a < b;
    return std::tie(ra, ca, fa) < std::tie(rb, cb, fb);
  });
  return out;
}

std::vector<Layout> Checker::loadAll() {
  std::vector<Layout> out;
  for (const std::string& folder : folders()) {
    int rows = 0, columns = 0;
    bool filled = false;
    const bool sized = parseFolder(folder, rows, columns, filled);
    for (const auto& tpl : engine_.resources().list(folder))
      out.push_back(load(tpl->path, sized ? rows : 0, columns));
  }
  return out;
}

Result Checker::run(const puzzle::Options& solve) {
  const auto t0 = std::chrono::steady_clock::now();
  Result res;
  engine::Resources& resources = engine_.resources();
  resources.clearCache();  // every run reads the content afresh
  std::error_code ec;
  // The par table must give each layout the fewest swipes proved here, and nothing else.
  std::optional<wallfile::ParTable> par;
  if (auto text = resources.readText(std::string("Walls/") + wallfile::kParFile))
    par = wallfile::parseParTable(*text);
  if (!par)
    res.problems.push_back(std::string("Walls/") + wallfile::kParFile + ": missing or not a par table");
  // Starts as the whole table, and checkPar() takes out the path of each layout it is given. With
  // no readable table it is empty, so that fault is reported once and not again for every layout.
  wallfile::ParTable unmatched = par.value_or(wallfile::ParTable{});
  for (const std::string& folder : folders(&res.problems)) {
    FolderReport fr;
    fr.folder = folder;
    int rows = 0, columns = 0;
    const bool sized = parseFolder(folder, rows, columns, fr.filled);
    if (sized) fr.rows = rows, fr.columns = columns;
    fr.drawable = sized && drawableFolder(rows, columns);
    const auto listing = resources.list(folder);
    int files = 0;
    // Counts this folder's own files only, so those of a "filled" folder inside it are left to
    // that folder's turn. A folder that cannot be opened counts as 0.
    for (const auto& e : std::filesystem::directory_iterator(contentDir_ / folder, ec))
      files += e.is_regular_file() && e.path().extension() == ".json";
    // A size folder without files is kept, with no layouts, so the count check further down still
    // meets it.
    if (files == 0 && !sized) continue;  // a folder of folders
    if (!sized) res.warnings.push_back(folder + ": not a wall size folder; sizes are not checked");
    if (files != static_cast<int>(listing.size()))
      res.problems.push_back(folder + ": " + std::to_string(files - static_cast<int>(listing.size())) +
                             " files do not load");
    // The key is the blocked cells alone, so two layouts that differ only in their start cell are
    // the same grid here. The first name stays in the map, and a third copy is also reported
    // against the first.
    std::map<std::string, std::string> grids;  // blocked cells as text -> first name
    for (const auto& tpl : listing) {
      Checked c;
      c.layout = load(tpl->path, sized ? rows : 0, columns);
      if (c.layout.grid) {
        const puzzle::Layout& g = *c.layout.grid;
        c.report = puzzle::analyse(g, solve);
        c.greedy = puzzle::playGreedy(g);
        c.analysed = true;
        judge(c, fr);
        if (par) checkPar(c, *par, unmatched);
        const auto [it, fresh] = grids.emplace(std::string(g.blocked.begin(), g.blocked.end()), tpl->name);
        if (!fresh)
          c.layout.problems.push_back(tpl->path + ": the same grid as " + folder + "/" + it->second);
      }
      // judge() and checkPar() write to the layout's own list, so they have to run before it is
      // copied here.
      for (const auto& p : c.layout.problems) res.problems.push_back(p);
      fr.layouts.push_back(std::move(c));
    }
    // Counted before the next line moves the report away.
    res.layouts += static_cast<int>(fr.layouts.size());
    res.folders.push_back(std::move(fr));
  }

  compareHouseMates(res.folders, res.problems);

  for (const auto& [path, entry] : unmatched)
    res.problems.push_back(std::string("Walls/") + wallfile::kParFile + ": par " + std::to_string(entry.par) +
                           " for " + path + ", which is no layout of the catalogue");

  // Every folder the draw can reach holds enough layouts for it.
  for (int rows = wallgen::kMinRows; rows <= wallgen::kMaxRows; ++rows)
    for (int columns = wallgen::widthsFor(rows).lo; columns <= wallgen::widthsFor(rows).hi; ++columns)
      for (bool filled : {false, true}) {
        std::string folder = wallgen::folderOf(rows, columns, filled);
        // Drops the last character of folderOf()'s answer, since the folder names in the reports
        // have no slash at the end.
        folder.pop_back();
        auto it = std::find_if(res.folders.begin(), res.folders.end(),
                               [&](const FolderReport& f) { return f.folder == folder; });
        // A missing folder and an empty one both count as 0 layouts and so fall under kMinLayouts.
        const int n = it == res.folders.end() ? 0 : static_cast<int>(it->layouts.size());
        if (n < kMinLayouts)
          res.problems.push_back(folder + ": " + std::to_string(n) + " layouts; the draw needs at least " +
                                 std::to_string(kMinLayouts));
        else if (n < kWantLayouts)
          res.warnings.push_back(folder + ": only " + std::to_string(n) + " layouts, " +
                                 std::to_string(n - 5) + " of them drawable");
      }

  // The fixed houses name layouts that exist; the game's table and the generator's agree.
  const auto fixed = fixedHousePaths();
  std::vector<std::string> ours;
  for (const auto& house : wallgen::kFixedHouses)
    for (const char* p : house) ours.push_back(p);
  if (fixed != ours)
    res.problems.push_back("Walls: the game's fixed houses differ from the generator's table");
  for (const auto& p : fixed)
    if (!engine::Resources::isSafePath(p) || !resources.tryLoad(p))
      res.problems.push_back(p + ": named by a fixed house but missing");

  res.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return res;
}

void Checker::checkPar(Checked& c, const wallfile::ParTable& par, wallfile::ParTable& unmatched) {
  const std::string& path = c.layout.path;
  unmatched.erase(path);
  const auto it = par.find(path);
  const std::optional<int>& proved = c.report.fewestSwipes;
  auto problem = [&](const std::string& what) { c.layout.problems.push_back(path + ": " + what); };
  // A table entry and a proof must come together and agree: par 7 with 6 proved is a fault, and so
  // is either one without the other. With neither, nothing is said here.
  if (it == par.end()) {
    if (proved) problem("has no par in the par table (fewest swipes " + std::to_string(*proved) + ")");
  } else if (!proved) {
    problem("has par " + std::to_string(it->second.par) + " that the solver could not prove");
  } else if (it->second.par != *proved) {
    problem("has par " + std::to_string(it->second.par) + " but its fewest swipes are " +
            std::to_string(*proved));
  }
  // A wrong par does not end the check: the stored solution is still played, so one layout can get
  // both complaints.
  if (it == par.end() || !c.layout.grid) return;
  // The stored solution, played on the grid itself, paints the wall in exactly par swipes.
  puzzle::Sim sim(*c.layout.grid);
  const auto moves = wallfile::solutionMoves(it->second.solution);
  const int moved = sim.apply(moves);
  // "RUL" with par 3 has to give a count of 3 and leave the wall done. An empty solution is
  // refused even where par is 0.
  if (it->second.solution.empty() || moved != it->second.par || !sim.done())
    problem("its stored solution does not paint it in " + std::to_string(it->second.par) + " swipes");
}

puzzle::Options Checker::quickOptions() {
  puzzle::Options o;
  o.rateFirstMoves = false;
  return o;
}

engine::EngineOptions Checker::options(const std::filesystem::path& content,
                                       const std::filesystem::path& data) {
  // Called while the constructor is still setting up engine_, so the echo is already off when the
  // engine is built. It is static and uses only its arguments for the same reason.
  engine::Log::setEcho(false);
  engine::EngineOptions o;
  o.contentDir = content;
  o.dataDir = data;
  return o;
}

std::string Checker::number(float v) {
  // to_string gives six decimals: "4.500000" is cut to "4.5" and "4.000000" to "4." and then "4".
  // The point stops the cutting, so 10 keeps its own zero.
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

void Checker::readFixtures(KyBoderManager& board, int w, int h,
                           const std::function<void(const std::string&)>& problem) {
  if (!board.environmentParent) {
    problem("the board has no Environment");
    return;
  }
  for (engine::Transform* child : board.environmentParent->transform().children()) {
    const auto* home = child->gameObject().getComponent<KyHomeObject>();
    // Children without this component, whatever else the Environment holds, take no part in the
    // cell checks.
    if (!home) continue;
    const glm::vec3 p = child->localPosition();
    const std::string name = child->gameObject().name();
    if (p.x != std::trunc(p.x) || p.z != std::trunc(p.z)) problem(name + " does not sit on a whole cell");
    const int sx = static_cast<int>(std::trunc(p.x)), sz = static_cast<int>(std::trunc(p.z));
    // A size below 1 counts as one cell. On a board 5 wide, a fixture 2 wide fits at x 3, where it
    // ends at 5, but not at x 4. A position of -0.5 truncates to 0, so it is reported as off the
    // cell and not as outside.
    const int ex = sx + std::max(1, home->size_x), ez = sz + std::max(1, home->size_y);
    if (sx < 0 || sz < 0 || ex > w || ez > h)
      problem(name + " at " + std::to_string(sx) + "," + std::to_string(sz) + " reaches outside the grid");
  }
}

void Checker::compareHouseMates(std::vector<FolderReport>& folders, std::vector<std::string>& problems) {
  auto nameOf = [](const Checked& c) { return c.layout.path.substr(c.layout.path.rfind('/') + 1); };
  for (std::size_t f = 0; f < folders.size(); ++f)
    for (std::size_t g = f; g < folders.size(); ++g) {
      FolderReport& a = folders[f];
      const FolderReport& b = folders[g];
      // Folders pair up by height, so 4x5 meets 4x6 and both their filled folders. A folder
      // without a size has 0 rows and is compared only with itself.
      if (f != g && (a.rows == 0 || a.rows != b.rows)) continue;
      for (std::size_t i = 0; i < a.layouts.size(); ++i)
        for (std::size_t k = f == g ? i + 1 : 0; k < b.layouts.size(); ++k) {
          const auto& la = a.layouts[i].layout.grid;
          const auto& lb = b.layouts[k].layout.grid;
          if (!la || !lb) continue;
          const puzzle::Resemblance r = puzzle::resemble(*la, *lb);
          if (!r.comparable) continue;
          // Kept before the likeness test, so the report has a nearest pair even where nothing is
          // at fault. Only pairs inside one folder count, and on a tie the first one found stays.
          if (f == g && (!a.closest.found || r.differingCells < a.closest.resemblance.differingCells))
            a.closest = {true, nameOf(a.layouts[i]), nameOf(b.layouts[k]), r};
          if (!r.tooAlike()) continue;
          const std::string& pa = a.layouts[i].layout.path;
          const std::string& pb = b.layouts[k].layout.path;
          problems.push_back(pb + ": " +
                             (r.sameGrid
                                  ? "the same grid as " + pa
                                  : "only " + std::to_string(r.differingCells) + " cells from " + pa +
                                        " (at least " + std::to_string(r.leastApart(r.cells)) + " wanted)") +
                             ", " + r.how);
        }
    }
}

// Reads the solver's report and the greedy play, so run() fills both before calling it.
void Checker::judge(Checked& c, const FolderReport& fr) {
  const puzzle::Report& r = c.report;
  auto problem = [&](const std::string& what) { c.layout.problems.push_back(c.layout.path + ": " + what); };
  for (const auto& broken :
       puzzle::catalogueRuleBreaks(r, puzzle::leastCatalogueSwipes(fr.drawable && !fr.filled)))
    problem(broken);
  // Nothing is asked of the greedy player without a proved par. With par 6, a greedy finish in 6
  // is a fault and one in 7 passes; not finishing at all is a fault too.
  if (mustBeatGreedy(fr) && r.fewestSwipes && (!c.greedy.finished || c.greedy.swipes <= *r.fewestSwipes))
    problem(c.greedy.finished ? "asks nothing: taking the most new tiles every swipe finishes it in par (" +
                                    std::to_string(c.greedy.swipes) + " swipes)"
                              : "the greedy player cannot finish it");
}

bool mustBeatGreedy(const FolderReport& fr) { return fr.drawable && fr.rows > wallgen::kMinRows; }

GreedyFigures greedyFigures(const std::vector<const Checked*>& layouts) {
  GreedyFigures out;
  std::vector<double> shares;
  for (const Checked* c : layouts) {
    // These layouts have no usable ratio, and a par of 0 would divide by zero. They are left out
    // of the layouts figure as well, so it can be smaller than the list given.
    if (!c->analysed || !c->report.fewestSwipes || !c->greedy.finished || *c->report.fewestSwipes <= 0)
      continue;
    const int par = *c->report.fewestSwipes;
    shares.push_back(static_cast<double>(c->greedy.swipes) / par);
    out.inPar += c->greedy.swipes <= par;
    // With par 5, greedy plays of 5, 6 and 8 give shares of 1.0, 1.2 and 1.6: the median is 1.2,
    // one is in par, one is two over, and the 6 counts as neither.
    out.twoOver += c->greedy.swipes >= par + 2;
  }
  out.layouts = static_cast<int>(shares.size());
  if (!shares.empty()) {
    std::sort(shares.begin(), shares.end());
    const std::size_t n = shares.size();
    out.medianShare = n % 2 ? shares[n / 2] : (shares[n / 2 - 1] + shares[n / 2]) / 2;
  }
  return out;
}

double Repeats::mean() const {
  if (perSeed.empty()) return 0.0;
  double sum = 0;
  for (int n : perSeed) sum += n;
  return sum / static_cast<double>(perSeed.size());
}

Repeats Checker::repeatsOverLevels(int levels, int seeds) {
  Repeats out;
  out.levels = levels;
  engine::GameObject& holder = engine_.world().createObject("WallCheckRepeats");
  holder.setActive(false);  // asked, never run
  auto& manager = holder.addComponent<KyGameManager>();
  engine::Prefs& prefs = engine_.prefs();
  for (int seed = 1; seed <= seeds; ++seed) {
    // Seeding and emptying the stored walls at the start makes each run stand alone, whatever the
    // runs before it drew.
    engine_.random().setSeed(static_cast<std::uint64_t>(seed));
    for (const char* key : Var::Pref::walls) prefs.setString(key, "");
    // Emptied here once per seed and not after each level, so within a run it carries over from
    // one level to the next.
    for (const char* key : Var::Pref::previous_walls) prefs.setString(key, "");
    std::map<std::string, int> firstMet;
    int again = 0;
    for (int level = 1; level <= levels; ++level) {
      manager.level = level;
      for (const auto& p : manager.getHouseWalls()) {
        // The level of the first meeting stays in the map. A wall met three times adds 2 to the
        // count, and both examples quote that first level.
        const auto [it, fresh] = firstMet.emplace(p, level);
        if (fresh) continue;
        ++again;
        // Cuts the layout's name off: "Walls/4x5/filled/3" is counted under "Walls/4x5/filled".
        // Every seed adds to the same totals.
        ++out.byFolder[p.substr(0, p.rfind('/'))];
        if (seed == 1 || seed == 7)
          out.examples.push_back("seed " + std::to_string(seed) + ": " + p + " at levels " +
                                 std::to_string(it->second) + " and " + std::to_string(level));
      }
      // A finished level lets its drawn house go, as the game does.
      for (const char* key : Var::Pref::walls) prefs.setString(key, "");
    }
    out.perSeed.push_back(again);
  }
  // Leaves no history of the last seed behind for later draws on the same engine.
  for (const char* key : Var::Pref::previous_walls) prefs.setString(key, "");
  engine::Log::drain();
  engine_.world().destroy(holder);
  engine_.frame(1.f / 60.f);
  baseline_ = engine_.world().objects().size();
  return out;
}
}  // namespace wallcheck
