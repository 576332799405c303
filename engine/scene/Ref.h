#pragma once
// A reference to an object or component that reads as empty once its target is destroyed.
// Holding one never keeps the target alive.
#include <memory>
#include <type_traits>

namespace engine {

class GameObject;

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.weak(), other.get()) {}

  void reset(T* target) {
    if (!target) {
      ptr_.reset();
      return;
    }
    ptr_ = std::shared_ptr<T>(target->shared_from_this(), target);
  }
  // Empty once the target has been destroyed (at the end of the frame it was destroyed in).
  T* get() const {
    auto locked = ptr_.lock();
    return locked ? locked.get() : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  std::weak_ptr<T> weak() const { return ptr_; }

 private:
  std::weak_ptr<T> ptr_;
};

using ObjRef = Ref<GameObject>;

}  // namespace engine
