#pragma once
// The wall on the editor's bench, kept in wall-draft.json in the data folder through the
// engine's save writer after every change, so leaving the editor (or a crash) never loses it:
// the editor opens it again next time, changed or not, under the saved wall's name it had.
#include <filesystem>
#include <optional>
#include <string>

namespace editor {

struct KeptDraft {
  static constexpr const char* kFileName = "wall-draft.json";
  std::string code;  // the wall as it stands
  std::string kept;  // the wall as last saved or opened, to tell whether it changed
  std::string name;  // the saved wall it is, or empty

  // Staged for the end of the frame; nothing happens without an engine.
  void write(const std::filesystem::path& dataDir) const;
  // Empty when there is none or it does not read.
  static std::optional<KeptDraft> read(const std::filesystem::path& dataDir);
};

}  // namespace editor
