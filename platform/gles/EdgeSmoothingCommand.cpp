/*
 * Registers a command whose handler reads or changes the renderer's edge smoothing mode and
 * answers with the resulting state. The handler keeps references to the renderer and to
 * mustRedraw, so both must outlive the command.
 */
#include "platform/gles/EdgeSmoothingCommand.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gles/Renderer.h"

namespace render {

void addEdgeSmoothingCommand(engine::Automation& automation, Renderer& renderer, bool& mustRedraw) {
  automation.addCommand(
      "edge-smoothing",
      [&renderer, &mustRedraw](const std::vector<std::string>& args) -> engine::Automation::Json {
        EdgeSmoothingMode mode{};
        // Arguments are checked before the renderer is touched. With none, parsing is skipped and
        // the command only reports.
        if (args.size() > 1 || (args.size() == 1 && !parseEdgeSmoothingMode(args[0], mode)))
          throw std::invalid_argument("usage: edge-smoothing [auto|on|off]");
        if (args.size() == 1) {
          renderer.setEdgeSmoothing(mode);
          mustRedraw = true;
        }
        return {{"ok", true},
                {"mode", edgeSmoothingModeName(renderer.edgeSmoothingMode())},
                {"edgeSmoothing", renderer.edgeSmoothing()},
                {"samples", renderer.screenSamples()}};
      },
      "edge-smoothing [auto|on|off]");
}

}  // namespace render
