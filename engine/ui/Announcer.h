#pragma once
// What the game says aloud to a player who cannot see the screen: short lines ("Level 5, wall
// 1 of 4"), the newest last. The page hands each to a screen reader through a live region; the
// automation state shows them. Made with engine.service<Announcer>().
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Engine;

class Announcer {
 public:
  explicit Announcer(Engine&) {}

  // Says a line. The same line twice in a row is said again (a second swipe against par).
  void say(const std::string& text);
  const std::string& last() const { return last_; }
  // The lines said since the last call.
  std::vector<std::string> takeSaid();
  // Called with each line as it is said (the page's live region).
  int addListener(std::function<void(const std::string&)> listener);
  void removeListener(int id);

 private:
  std::string last_;
  std::vector<std::string> said_;
  std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
