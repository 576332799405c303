#pragma once
// Appending whole lines to a log that only ever grows (the analytics events file). Only a regular
// file with one name is appended to: a symbolic link (which could point anywhere), a hard link
// (another name for a file elsewhere), a FIFO (which would block) or a device is refused. A line
// reaches the file whole or not at all: a write that fails part way is cut back off, and a torn
// last line left by a crash (no final newline) is cut back to the last newline before the next
// line goes on, so a line is never glued onto half of another. Only the file's last
// kLongestLine bytes are ever read for that: a tail with no newline in them is no torn line of
// ours, and the file is kept aside whole while a new one starts. At kLogLimit bytes the file is
// rotated to "<file>.1" (the one before goes), so the log's size stays bounded.
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

inline constexpr std::uintmax_t kLongestLine = 64 * 1024;
inline constexpr std::uintmax_t kLogLimit = 4 * 1024 * 1024;

// Appends line and a newline in one write, synced. False with a reason in error. When the file
// was rotated or kept aside first, note says so (for a log line); it is left alone otherwise.
bool appendLineDurably(const std::filesystem::path& file, const std::string& line, std::string& error,
                       std::string* note = nullptr);

}  // namespace engine
