/*
 * Keeps the last line and a backlog of up to 64 for a caller that polls takeSaid, while listeners
 * hear each non-empty line at once, inside the say call.
 */
#include "engine/ui/Announcer.h"

#include <utility>

namespace engine {

namespace {
constexpr std::size_t kKeepSaid = 64;  // a run without `state` keeps the newest only
}

void Announcer::say(const std::string& text) {
  if (text.empty()) return;
  last_ = text;
  said_.push_back(text);
  if (said_.size() > kKeepSaid) said_.erase(said_.begin());
  const auto listeners = listeners_;  // a listener may remove itself
  for (const auto& [id, fn] : listeners) fn(text);
}

std::vector<std::string> Announcer::takeSaid() { return std::exchange(said_, {}); }

// Ids count up from 1 and are not reused, so a stale id removes nothing.
int Announcer::addListener(std::function<void(const std::string&)> listener) {
  listeners_.emplace_back(nextId_, std::move(listener));
  return nextId_++;
}

void Announcer::removeListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

}  // namespace engine
