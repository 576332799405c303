#include "platform/glfw/DesktopUrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

extern char** environ;

namespace platform {

std::string DesktopUrlOpener::programFromEnvironment() {
  const char* named = std::getenv(kProgramVariable);
  return named && *named ? named : kProgram;
}

DesktopUrlOpener::DesktopUrlOpener(ServiceCalls* recorder, std::string program)
    : RecordingUrlOpener(recorder), program_(std::move(program)) {}

DesktopUrlOpener::~DesktopUrlOpener() { reap(); }

void DesktopUrlOpener::reap() {
  children_.erase(std::remove_if(children_.begin(), children_.end(),
                                 [](pid_t pid) {
                                   int status = 0;
                                   const pid_t r = waitpid(pid, &status, WNOHANG);
                                   return r == pid || (r < 0 && errno == ECHILD);
                                 }),
                  children_.end());
}

bool DesktopUrlOpener::openURL(const std::string& url) {
  RecordingUrlOpener::openURL(url);
  reap();
  // The caller has checked the address; still, an opener must never read it as an option, and
  // text with a NUL in it would be cut short.
  if (url.empty() || url.front() == '-' || url.find('\0') != std::string::npos) {
    engine::Log::warning("DesktopUrlOpener: '" + url.substr(0, 80) + "' is no address; nothing was opened");
    return false;
  }
  std::string program = program_;
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  // The opener (and a browser it starts) must not hold the game's standard streams: they
  // carry the automation's answers, and a reader waits for them to close. Its own process
  // group keeps it out of a Ctrl-C meant for the game.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program.c_str(), &files, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  if (error != 0) {
    if (!missingReported_) {
      missingReported_ = true;
      engine::Log::warning("DesktopUrlOpener: no program to open addresses with ('" + program_ +
                           "': " + std::strerror(error) + "); " + url + " was not opened");
    }
    return false;
  }
  children_.push_back(pid);
  // A program found but not runnable fails inside the child with exit status 127.
  engine::Log::info("DesktopUrlOpener: opening " + url + " with " + program_);
  return true;
}

}  // namespace platform
