#pragma once
// Reading a file the game did not necessarily write itself: a save in the data folder or a file
// of the content. Only regular files are read (a symbolic link to one is fine): a FIFO, a device
// or a folder is refused before anything waits on it, and nothing past the limit of the file's
// kind is ever held in memory.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Limits by kind: a preference or kit storage file, or a cached configuration, in the data
// folder; a template, a text or a font of the content.
inline constexpr std::size_t kSaveFileLimit = 1024 * 1024;
inline constexpr std::size_t kContentFileLimit = 4 * 1024 * 1024;

enum class FileRead {
  Ok,
  Missing,     // no such file (or a folder on the way is missing): a first run, not an error
  NotRegular,  // a FIFO, a device, a socket or a folder
  TooLarge,    // more than the limit
  Failed,      // anything else: no access, a symbolic link loop, an I/O error
};

// The whole file into bytes when it is a regular file of at most limit bytes. bytes is left
// alone unless the result is Ok; error says why otherwise.
FileRead readBoundedRegularFile(const std::filesystem::path& file, std::size_t limit, std::string& bytes,
                                std::string& error);

// "larger than 1 MB" and the like, for log lines.
std::string describeLimit(std::size_t limit);

}  // namespace engine
