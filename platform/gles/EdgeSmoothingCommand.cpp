#include "platform/gles/EdgeSmoothingCommand.h"

#include <stdexcept>

#include "platform/gles/Renderer.h"

namespace render {

engine::Automation::Json edgeSmoothingCommand(Renderer& renderer, const std::vector<std::string>& args,
                                              bool& changed) {
  EdgeSmoothingMode mode{};
  if (args.size() > 1 || (args.size() == 1 && !parseEdgeSmoothingMode(args[0], mode)))
    throw std::invalid_argument("usage: edge-smoothing [auto|on|off]");
  changed = args.size() == 1;
  if (changed) renderer.setEdgeSmoothing(mode);
  return {{"ok", true},
          {"mode", edgeSmoothingModeName(renderer.edgeSmoothingMode())},
          {"edgeSmoothing", renderer.edgeSmoothing()},
          {"samples", renderer.screenSamples()}};
}

}  // namespace render
