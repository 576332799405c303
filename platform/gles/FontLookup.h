#pragma once
// Finding a text font by name: the content's own Fonts folder first, then the system's fonts, so
// a build with a lost font file still draws its texts, and says which font stood in.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gles/Font.h"

namespace render {

// Where a font name is looked for, in order.
std::vector<std::filesystem::path> fontCandidates(const std::filesystem::path& contentDir,
                                                  const std::string& name);

// The font loaded from the first candidate that reads, or null. Logs one warning when the
// content's file is missing and a system font stands in, or when no font is found at all.
std::unique_ptr<Font> loadFontByName(const std::filesystem::path& contentDir, const std::string& name);

}  // namespace render
