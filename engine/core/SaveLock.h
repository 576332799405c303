#pragma once
// Two or more copies of the game on one data folder take turns at their saves: while one reads
// what is on disk, merges its own progress in and writes, it holds an advisory lock on
// "saves.lock" in the folder. The wait is short and bounded: a lock that stays held (a copy
// stopped in a debugger) is given up on, and the write goes on as it would without one.
#include <filesystem>

namespace engine {

class SaveLock {
 public:
  static constexpr const char* kFileName = "saves.lock";

  // Waits up to waitMs for another copy to let go (two seconds: far longer than any save takes).
  explicit SaveLock(const std::filesystem::path& folder, int waitMs = 2000);
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace engine
