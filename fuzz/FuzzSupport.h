#pragma once
// What every fuzz target shares: scratch folders on a fast disk, the game's content, a quiet
// log, and an engine with the game installed.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "game/Game.h"

namespace fuzzsupport {

inline std::string bytesOf(const std::uint8_t* data, std::size_t size) {
  return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
}

// A fresh folder for this process. Shared memory when there is some: every preference write
// syncs the disk, which would otherwise be most of the time a run takes.
inline std::filesystem::path scratchDir(const std::string& what) {
  std::error_code ec;
  std::filesystem::path base = "/dev/shm";
  if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
  auto dir = base / ("hc-fuzz-" + what + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  return dir;
}

inline void wipe(const std::filesystem::path& dir) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove_all(entry.path(), ec);
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The game's own content (HC_CONTENT_DIR in the environment wins, as in the tests).
inline std::filesystem::path contentDir() {
  const char* env = std::getenv("HC_CONTENT_DIR");
  return env && *env ? std::filesystem::path(env) : std::filesystem::path(HC_CONTENT_DIR);
}

// A content folder that is the game's own, plus files a target writes: every top-level entry of
// the real content linked in, except the folders named in own, which are real folders holding
// links to the real files (so a target can add a scene beside the real ones).
inline std::filesystem::path contentOverlay(const std::string& what, std::initializer_list<const char*> own) {
  const auto dir = scratchDir(what);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(contentDir(), ec)) {
    const std::string name = entry.path().filename().string();
    bool copied = false;
    for (const char* o : own)
      if (name == o) copied = true;
    if (!copied) {
      std::filesystem::create_symlink(entry.path(), dir / name, ec);
      continue;
    }
    std::filesystem::create_directories(dir / name, ec);
    for (const auto& inner : std::filesystem::directory_iterator(entry.path(), ec))
      std::filesystem::create_symlink(inner.path(), dir / name / inner.path().filename(), ec);
  }
  return dir;
}

// Log lines pile up in the capture and on standard error; a fuzzer wants neither.
inline void quietLog() {
  engine::Log::setEcho(std::getenv("HC_FUZZ_LOG") != nullptr);
  engine::Log::clear();
}

inline std::unique_ptr<engine::Engine> gameEngine(const std::filesystem::path& data,
                                                  const std::filesystem::path& content) {
  engine::EngineOptions o;
  o.dataDir = data;
  o.contentDir = content;
  o.seed = 5;
  o.dpi = 320;
  auto engine = std::make_unique<engine::Engine>(o);
  game::install(*engine);
  return engine;
}

// Fails loudly: libFuzzer and the replay both report an abort with the input that caused it.
[[noreturn]] inline void broken(const char* what) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

}  // namespace fuzzsupport
