#pragma once
// The download's packed wall catalogue as the content's Walls folder, read from memory: its
// thousands of files are never written out before the first frame.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/ContentSource.h"
#include "wallfile/CataloguePack.h"

namespace platform {

class PackedWalls : public engine::ContentSource {
 public:
  explicit PackedWalls(std::unique_ptr<wallfile::PackedCatalogue> pack) : pack_(std::move(pack)) {}
  std::optional<std::string> text(const std::string& path) const override { return pack_->text(path); }
  std::vector<std::string> templateNames(const std::string& folder) const override {
    return pack_->names(folder);
  }

 private:
  std::unique_ptr<wallfile::PackedCatalogue> pack_;
};

}  // namespace platform
