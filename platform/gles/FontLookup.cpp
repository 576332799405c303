#include "platform/gles/FontLookup.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace render {

std::vector<std::filesystem::path> fontCandidates(const std::filesystem::path& contentDir,
                                                  const std::string& name) {
  return {contentDir / "Fonts" / (name + ".ttf"),
          std::filesystem::path("/usr/share/fonts/truetype/dejavu") / (name + ".ttf"),
          std::filesystem::path("/usr/share/fonts/TTF") / (name + ".ttf")};
}

std::unique_ptr<Font> loadFontByName(const std::filesystem::path& contentDir, const std::string& name) {
  // Names come from content: a plain file name only, never a path.
  const bool safe = engine::Resources::isSafePath(name) && name.find('/') == std::string::npos;
  if (safe) {
    const auto candidates = fontCandidates(contentDir, name);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      auto font = std::make_unique<Font>();
      if (!font->loadFile(candidates[i])) continue;
      if (i > 0)
        engine::Log::warning("renderer: the content font '" + name + "' is missing from " +
                             candidates[0].string() + "; drawing with " + candidates[i].string());
      return font;
    }
  }
  engine::Log::warning("renderer: no font '" + name + "'; its texts are not drawn");
  return nullptr;
}

}  // namespace render
