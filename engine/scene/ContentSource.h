#pragma once
// Content held in memory in place of files on disk, mounted at a folder of the content
// (Resources::mount): the browser download's packed wall catalogue is read where it lies
// instead of being written out as thousands of files before the first frame.
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ContentSource {
 public:
  virtual ~ContentSource() = default;
  // The text of a file by its path under the mounted folder ("4x5/12.json"), when held.
  virtual std::optional<std::string> text(const std::string& path) const = 0;
  // The names, without ".json", of the templates held directly in a folder under the mounted one
  // ("4x5": "1", "2", ...; "" for the mounted folder itself).
  virtual std::vector<std::string> templateNames(const std::string& folder) const = 0;
};

}  // namespace engine
