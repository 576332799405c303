#pragma once
// A multicast event: handlers added and removed by the id add() returns. Raising it calls a
// copy of the handler list, so a handler may add or remove handlers while it runs.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  int add(Handler handler) {
    const int id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
  }
  void remove(int id) {
    handlers_.erase(
        std::remove_if(handlers_.begin(), handlers_.end(), [id](auto& h) { return h.first == id; }),
        handlers_.end());
  }
  bool empty() const { return handlers_.empty(); }
  std::size_t size() const { return handlers_.size(); }
  void clear() { handlers_.clear(); }

  void raise(Args... args) const {
    const auto handlers = handlers_;
    for (auto& [id, fn] : handlers)
      if (stillThere(id)) fn(args...);
  }

 private:
  bool stillThere(int id) const {
    return std::any_of(handlers_.begin(), handlers_.end(), [id](auto& h) { return h.first == id; });
  }
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

}  // namespace engine
