/*
 * Turns resource paths into parsed JSON templates, asking the mounted source first and the root
 * folder second. The loaders meet in read, which keeps both templates and failures in one cache,
 * ordered by a use counter. Folder listings merge names from both places, and mounting a source
 * empties the cache because earlier answers may no longer hold.
 */
#include "engine/scene/Resources.h"

#include <algorithm>
#include <cctype>

#include "engine/core/BoundedRead.h"
#include "engine/core/Log.h"
#include "engine/json/JsonMapper.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// The limit of nine digits keeps std::stoll in range; a longer run of digits is sorted as text.
bool isNumber(const std::string& s) {
  return !s.empty() && s.size() < 10 &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}
// A content file: a regular file of at most kContentFileLimit bytes. why says what else it is.
std::optional<std::string> slurp(const fs::path& p, std::string* why = nullptr) {
  std::string bytes, error;
  const FileRead result = readBoundedRegularFile(p, kContentFileLimit, bytes, error);
  if (result == FileRead::Ok) return bytes;
  // A missing file leaves why empty, which is how read tells "No resource" from a file it could
  // not take.
  if (why && result != FileRead::Missing) *why = error;
  return std::nullopt;
}
}  // namespace

Resources::Resources(fs::path root) : root_(std::move(root)) {}

bool Resources::isSafePath(const std::string& path) {
  if (path.empty() || path.size() > 512 || path.front() == '/' || path.back() == '/') return false;
  for (unsigned char c : path)
    if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ' ' || c == '/')) return false;
  std::size_t start = 0;
  // Checks each part between slashes. "4x5/12" gives "4x5" and "12", then start becomes 7, past
  // the size of 6, and the loop ends. "a//b" gives an empty second part and is refused.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

bool Resources::nameLess(const std::string& a, const std::string& b) {
  const bool na = isNumber(a), nb = isNumber(b);
  if (na && nb) {
    const long long x = std::stoll(a), y = std::stoll(b);
    // Values are compared first, so "2" comes before "10"; equal values such as "07" and "7" fall
    // back to text, so different names never tie.
    return x != y ? x < y : a < b;
  }
  if (na != nb) return na;  // numbers first
  return a < b;
}

// Remembered failures have a null tpl and are left out, so they don't count towards kCacheLimit.
std::size_t Resources::cachedTemplates() const {
  std::size_t n = 0;
  for (const auto& [path, entry] : cache_) n += entry.tpl != nullptr;
  return n;
}

void Resources::trim() {
  while (cachedTemplates() > kCacheLimit) {
    // The least recently used template nobody else holds; one still held costs nothing to keep.
    auto oldest = cache_.end();
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
      if (it->second.tpl && it->second.tpl.use_count() == 1 &&
          (oldest == cache_.end() || it->second.used < oldest->second.used))
        oldest = it;
    // Every cached template is in use elsewhere, so the cache stays above its limit until a later
    // trim.
    if (oldest == cache_.end()) return;
    cache_.erase(oldest);
  }
}

TemplatePtr Resources::read(const std::string& path, bool logErrors) {
  if (auto it = cache_.find(path); it != cache_.end()) {
    it->second.used = ++clock_;
    return it->second.tpl;
  }
  if (!isSafePath(path)) {
    if (logErrors) Log::error("Refused resource path '" + path + "'");
    return nullptr;  // never cached: a refused name must not grow the cache
  }
  std::string why;
  auto text = mountedText(path + ".json");
  if (!text) text = slurp(root_ / (path + ".json"), &why);
  if (!text) {
    if (logErrors)
      Log::error(why.empty() ? "No resource at '" + path + "'" : "Resource '" + path + "': " + why);
    // Remembering the failure spares later calls another look at the disk, until mount clears the
    // cache.
    cache_[path] = Entry{nullptr, ++clock_};
    return nullptr;
  }
  nlohmann::json doc = json::parseBounded(*text);
  if (doc.is_discarded() || !doc.is_object()) {
    if (logErrors) Log::error("Resource '" + path + "' is not a JSON object");
    cache_[path] = Entry{nullptr, ++clock_};
    return nullptr;
  }
  auto tpl = std::make_shared<Template>();
  tpl->path = path;
  const auto slash = path.rfind('/');
  tpl->name = slash == std::string::npos ? path : path.substr(slash + 1);
  tpl->root = std::move(doc);
  cache_[path] = Entry{tpl, ++clock_};
  // The local tpl still shares ownership here, so its use count is at least 2 and trim cannot
  // evict the template just read.
  trim();
  return tpl;
}

TemplatePtr Resources::load(const std::string& path) {
  // A path that failed before stays failed for the run; say so only the first time.
  if (auto it = cache_.find(path); it != cache_.end() && !it->second.tpl) return nullptr;
  return read(path, true);
}

TemplatePtr Resources::tryLoad(const std::string& path) { return read(path, false); }

std::vector<std::string> Resources::listNames(const std::string& folder) const {
  std::vector<std::string> names;
  if (!isSafePath(folder)) return names;
  std::error_code ec;
  // If the folder can't be opened, ec takes the error and the loop has no entries, so a folder
  // that exists just in the mounted source still gets listed.
  for (const auto& entry : fs::directory_iterator(root_ / folder, ec)) {
    if (!entry.is_regular_file(ec) || entry.path().extension() != ".json") continue;
    names.push_back(entry.path().stem().string());
  }
  // The added slash keeps a sibling out: with "walls" mounted, "walls/4x5" matches but "walls2"
  // does not.
  if (mounted_ && (folder == mountedFolder_ || folder.rfind(mountedFolder_ + "/", 0) == 0)) {
    const std::string under =
        folder == mountedFolder_ ? std::string() : folder.substr(mountedFolder_.size() + 1);
    for (std::string& n : mounted_->templateNames(under))
      if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(std::move(n));
  }
  std::sort(names.begin(), names.end(), nameLess);
  return names;
}

std::vector<TemplatePtr> Resources::list(const std::string& folder) {
  std::vector<TemplatePtr> out;
  // Names whose template fails to load are skipped, so the result can be shorter than listNames.
  for (const auto& n : listNames(folder))
    if (auto tpl = load(folder + "/" + n)) out.push_back(tpl);
  return out;
}

// Takes the path with its extension, unlike load, and bypasses the cache, so each call reads
// again.
std::optional<std::string> Resources::readText(const std::string& relativePath) const {
  if (!isSafePath(relativePath)) return std::nullopt;
  if (auto text = mountedText(relativePath)) return text;
  return slurp(root_ / relativePath);
}

// One source is held at a time, so a second mount replaces the first. Templates already handed out
// live on through their shared pointers.
void Resources::mount(const std::string& folder, std::shared_ptr<const ContentSource> source) {
  if (!isSafePath(folder)) return;
  mountedFolder_ = folder;
  mounted_ = std::move(source);
  cache_.clear();  // what was read, or found missing, before may now read otherwise
}

std::optional<std::string> Resources::mountedText(const std::string& relativePath) const {
  if (!mounted_ || relativePath.size() <= mountedFolder_.size() + 1 ||
      relativePath.rfind(mountedFolder_ + "/", 0) != 0)
    return std::nullopt;
  // With "walls" mounted, "walls/4x5/12.json" is asked for as "4x5/12.json". An empty answer sends
  // the caller on to the disk.
  return mounted_->text(relativePath.substr(mountedFolder_.size() + 1));
}

}  // namespace engine
