#pragma once
// Runs part of a test in a child process, for cases that hang or eat memory when the code under
// test is faulty (a FIFO opened for reading, a link to /dev/zero read to the end): the child is
// killed after a time limit and its address space is capped, so such a fault fails its case
// instead of stopping the suite. What the child returns comes back to the test as text; nothing
// at all when it was killed, crashed or threw.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace testsupport {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kCapMemory = false;  // the sanitizer reserves far more address space
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kCapMemory = false;
#else
inline constexpr bool kCapMemory = true;
#endif
#else
inline constexpr bool kCapMemory = true;
#endif

inline std::optional<std::string> inChild(const std::function<std::string()>& body, unsigned seconds = 10) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    ::close(pipeFds[0]);
    if (kCapMemory) {
      const rlimit cap{rlim_t{2048} << 20, rlim_t{2048} << 20};
      ::setrlimit(RLIMIT_AS, &cap);
    }
    ::alarm(seconds);
    engine::Log::setEcho(false);
    std::string text;
    int code = 0;
    try {
      text = body();
    } catch (...) {
      code = 3;
    }
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(pipeFds[1], text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(code);
  }
  ::close(pipeFds[1]);
  std::string got;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return got;
}

}  // namespace testsupport
