#pragma once
// The kit's local configuration loader: the configuration text from the cached file in the
// data folder, else from the copy embedded in the content, put in force for the game.
#include <string>

namespace UlmaroInternal {

class RemoteConfigManager {
 public:
  RemoteConfigManager() = delete;

  // Where embedded text resources live in the content; a resource is found by its bare name.
  static constexpr const char* kEmbeddedFolder = "Config/";
  static constexpr const char* kEmbeddedExtension = ".txt";

  static inline bool initialized = false;
  static inline bool shouldInitLocal = true;

  // Finds the text "ulmaro_<appKey>_<version>", parses it into the configuration record in
  // force, indexes its messages and marks the load done. A text that does not parse is logged
  // and the defaults stay; a single value of the wrong kind keeps only its own default.
  static void initLocal(const std::string& appKey, const std::string& version);
  // The text alone, by the cached-versus-embedded rules; empty when neither has one.
  static std::string findText(const std::string& appKey, const std::string& version);
  // A key or version that could leave the data folder or the content folder is refused.
  static bool isSafeNamePart(const std::string& part);

  static void reset() {
    initialized = false;
    shouldInitLocal = true;
  }
};

}  // namespace UlmaroInternal
