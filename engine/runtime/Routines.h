#pragma once
// Timed routines: a step that runs after a wait of game time and may ask to run again.
// A routine belongs to a component and ends with it, or when its object goes inactive.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;

class Routines {
 public:
  // The step returns its next wait in seconds, or a negative number to end.
  using Step = std::function<float()>;

  int start(Component& owner, float wait, Step step);
  void stop(int id);
  void stopAll(const Component& owner);
  bool running(int id) const;
  int count() const { return static_cast<int>(routines_.size()); }

  // Runs every step whose wait has passed at game time `now`; new routines wait for the next call.
  void resume(double now);
  void clear() { routines_.clear(); }

 private:
  struct Entry {
    int id;
    std::weak_ptr<Component> owner;
    double due;
    Step step;
  };
  std::vector<Entry> routines_;
  int nextId_ = 1;
  double now_ = 0.0;
};

}  // namespace engine
