/*
 * Tries a font name against a fixed list of files and returns the first that loads, or null. The
 * position in the list carries meaning: index 0 is the content's own file, and loadFontByName
 * bases its warnings on that, so fontCandidates must keep it first. A name that is not a plain
 * file name skips the search and ends in the "no font" warning.
 */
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
  std::string refused;  // why the content's own file, there but damaged, was not used
  if (safe) {
    const auto candidates = fontCandidates(contentDir, name);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      auto font = std::make_unique<Font>();
      if (!font->loadFile(candidates[i])) {
        std::error_code ec;
        // The error is copied now, since this Font is destroyed before the next candidate is
        // tried. The error_code form of exists() reports a failed lookup as false instead of
        // throwing.
        if (i == 0 && std::filesystem::exists(candidates[0], ec)) refused = font->error();
        continue;
      }
      if (i > 0)
        engine::Log::warning("renderer: the content font '" + name + "' " +
                             (refused.empty() ? "is missing from " + candidates[0].string()
                                              : "at " + candidates[0].string() + " is refused: " + refused) +
                             "; drawing with " + candidates[i].string());
      return font;
    }
  }
  if (!refused.empty())
    engine::Log::warning("renderer: the content font '" + name + "' is refused: " + refused +
                         "; no other font of that name, so its texts are not drawn");
  else
    engine::Log::warning("renderer: no font '" + name + "'; its texts are not drawn");
  return nullptr;
}

}  // namespace render
