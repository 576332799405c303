#pragma once
// A save file the game cannot use is never deleted (it may be recoverable by hand): it is moved
// to "<file>.corrupt", or ".corrupt.1", ".corrupt.2", ... when that name is taken (another
// suffix may be asked for), so no earlier set-aside file is ever written over.
#include <filesystem>
#include <string>

namespace engine {

// Renames whatever is at file (a file, a link, a FIFO, a folder) to the first free name. False
// with a reason in error when it could not be moved; aside then names the place it was meant for.
bool keepFileAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error,
                   const std::string& suffix = ".corrupt");

}  // namespace engine
