#pragma once
// Opens an address with the desktop's own opener (xdg-open): the program is started directly,
// with the address as its one argument and no shell between, and is never waited for in a way
// that holds up a frame; finished openers are reaped on the next call or by reap().
#include <sys/types.h>

#include <string>
#include <vector>

#include "kit/Services.h"

namespace platform {

class DesktopUrlOpener : public RecordingUrlOpener {
 public:
  // The program found on PATH, unless the environment names another one (tests point it at a
  // small script that records what it was given).
  static constexpr const char* kProgram = "xdg-open";
  static constexpr const char* kProgramVariable = "HC_URL_OPENER";
  static std::string programFromEnvironment();

  DesktopUrlOpener(ServiceCalls* recorder, std::string program);
  ~DesktopUrlOpener() override;
  DesktopUrlOpener(const DesktopUrlOpener&) = delete;
  DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

  // False when the address is refused or no opener could be started (said once in the log).
  bool openURL(const std::string& url) override;
  // Collects openers that have ended, without waiting for the others.
  void reap();
  std::size_t running() const { return children_.size(); }
  const std::string& program() const { return program_; }

 private:
  std::string program_;
  std::vector<pid_t> children_;
  bool missingReported_ = false;
};

}  // namespace platform
