#pragma once
// Crash-safe whole-file writes for the small files the game keeps in its data folder. A write
// goes to a temporary file of its own beside the real one, is synced, then renamed over it, so a
// crash at any moment leaves the previous file or the new one, never a torn one.
//
// The temporary file gets a fresh name ("<file>.tmp.<pid>.<random>") and is created exclusively,
// never following a link: whatever sits at a name chosen in advance (a planted symbolic link, a
// leftover folder) can neither redirect the write nor block it, and two copies of the game on
// one folder never write through the same temporary file. Of two copies saving one file, the
// last rename wins, whole.
#include <filesystem>
#include <string>

namespace engine {

// The whole file into bytes (a regular file of at most 16 MB); false with errno set otherwise.
bool readWholeFile(const std::filesystem::path& file, std::string& bytes);

// Replaces the file with text (creating its folder). False with a reason in error; the old
// file is then untouched and no temporary is left behind.
bool writeFileAtomically(const std::filesystem::path& file, const std::string& text, std::string& error);

// Removes the temporary files a crashed write left in the folder: ours of a process that no
// longer runs, and the old fixed-name "<name>.json.tmp" of earlier versions. Only regular files
// are removed; a link or folder of that name is left alone. Returns how many were removed.
int removeStaleTemporaries(const std::filesystem::path& folder);

// True for the names writeFileAtomically gives its temporary files.
bool isTemporaryName(const std::string& name);

}  // namespace engine
