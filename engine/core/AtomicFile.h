#pragma once
// Whole-file reads and crash-safe writes for the small files the game keeps in its data folder.
// A write goes to a temporary file beside the real one, is synced, then renamed over it, so a
// crash at any moment leaves the previous file or the new one, never a torn one.
#include <filesystem>
#include <string>

namespace engine {

// The whole file into bytes; false with errno set when it cannot be opened or read.
bool readWholeFile(const std::filesystem::path& file, std::string& bytes);

// Replaces the file with text (creating its folder). False with a reason in error; the old
// file is then untouched and no temporary is left behind.
bool writeFileAtomically(const std::filesystem::path& file, const std::string& text, std::string& error);

// Appends one whole line (a newline is added) in a single write and syncs it, for logs that
// only ever grow. False with a reason in error.
bool appendLineDurably(const std::filesystem::path& file, const std::string& line, std::string& error);

}  // namespace engine
