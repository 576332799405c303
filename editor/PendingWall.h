#pragma once
// A shared wall waiting for the editor scene to open: a link's code is checked at once, then
// the editor, when it starts, opens it and plays it. One per engine.
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace editor {

struct PendingWall {
  explicit PendingWall(engine::Engine&) {}
  std::optional<std::string> code;
};

}  // namespace editor
