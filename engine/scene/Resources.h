#pragma once
// Content beside the program, by resource path: templates ("Roofs/Chimney" reads
// content/Roofs/Chimney.json), folder listings, raw text. Parsed templates are cached; past
// kCacheLimit, the least recently used that nothing else holds are dropped and read again when
// next asked for, so a long run through a large catalogue keeps a steady size. A content file is
// read only when it is a regular file of at most 4 MB (kContentFileLimit); anything else is
// refused like a missing one, with its reason in the error line. A folder may be mounted from
// memory (a ContentSource): what it holds is read from there first, then from the disk.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/ContentSource.h"
#include "engine/scene/Template.h"

namespace engine {

class Resources {
 public:
  explicit Resources(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // Null, with one error line per path, when the template is missing or unreadable.
  TemplatePtr load(const std::string& path);
  // Null and silent: for callers that test whether a path names anything.
  TemplatePtr tryLoad(const std::string& path);
  // The templates directly in the folder (not its subfolders), in ascending numeric order of
  // their names, then by text for names that are not numbers.
  std::vector<TemplatePtr> list(const std::string& folder);
  // The names of those templates, in the same order, without reading them.
  std::vector<std::string> listNames(const std::string& folder) const;
  // A text file of the content, by its path with extension ("Config/ulmaro_x_1.txt").
  std::optional<std::string> readText(const std::string& relativePath) const;

  // Resource paths come from content and from configuration: only plain relative names made
  // of letters, digits, '_', '-', '.', ' ' and '/' are taken, never "..", never absolute.
  static bool isSafePath(const std::string& path);
  // Orders two template names the way folder listings do.
  static bool nameLess(const std::string& a, const std::string& b);

  // What source holds under folder ("Walls") is read from it before the disk; listings of that
  // folder and those under it hold both. One mount at a time: a later one (or null) replaces it.
  void mount(const std::string& folder, std::shared_ptr<const ContentSource> source);

  void clearCache() { cache_.clear(); }
  std::size_t cachedTemplates() const;

  static constexpr std::size_t kCacheLimit = 64;

 private:
  struct Entry {
    TemplatePtr tpl;  // null remembers a path that failed; those are never dropped
    std::uint64_t used = 0;
  };
  TemplatePtr read(const std::string& path, bool logErrors);
  void trim();
  // A safe relative path's text from the mounted sources, when one holds it.
  std::optional<std::string> mountedText(const std::string& relativePath) const;

  std::string mountedFolder_;
  std::shared_ptr<const ContentSource> mounted_;

  std::filesystem::path root_;
  std::map<std::string, Entry> cache_;
  std::uint64_t clock_ = 0;
};

}  // namespace engine
