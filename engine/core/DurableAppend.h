#pragma once
// Appending whole lines to a log that only ever grows (the analytics events file). Only a regular
// file is appended to: a symbolic link (which could point anywhere), a FIFO (which would block)
// or a device is refused. A line reaches the file whole or not at all: a write that fails part
// way is cut back off, and a torn last line left by a crash (no final newline) is cut back to
// the last newline before the next line goes on, so a line is never glued onto half of another.
#include <filesystem>
#include <string>

namespace engine {

// Appends line and a newline in one write, synced. False with a reason in error.
bool appendLineDurably(const std::filesystem::path& file, const std::string& line, std::string& error);

}  // namespace engine
