/*
 * Rounds and clamps the system clock to 32-bit Unix seconds, and runs stepwise routines on the
 * engine's game time.
 */
#include "kit/Utils.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/runtime/Engine.h"

namespace UlmaroInternal {

double Utils::roundHalfEven(double value) {
  const double down = std::floor(value);
  const double diff = value - down;
  if (diff < 0.5) return down;
  if (diff > 0.5) return down + 1.0;
  // An exact half goes to the even neighbour, below zero too: -2.5 has floor -3, fmod gives -1, so
  // the result is -2.
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

std::int32_t Utils::timestampOf(double seconds) {
  if (!std::isfinite(seconds)) return 0;
  const double r = roundHalfEven(seconds);
  constexpr double lo = std::numeric_limits<std::int32_t>::min();
  constexpr double hi = std::numeric_limits<std::int32_t>::max();
  // The limits are tested before the cast, since casting a double outside the 32-bit range is
  // undefined.
  if (r <= lo) return std::numeric_limits<std::int32_t>::min();
  if (r >= hi) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(r);
}

std::int32_t Utils::currentTimestamp() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return timestampOf(std::chrono::duration<double>(now).count());
}

int startRoutine(engine::Component& owner, std::function<float()> step) {
  auto& engine = engine::Engine::current();
  const float first = step();
  if (first < 0.f) return 0;
  // Waits are counted from the game time of the step that asked for them, also when the
  // routine is started outside the engine's routine pass (in awake, say).
  auto due = std::make_shared<double>(engine.time().time + first);
  // The deadline is shared, so copies of the callback still see one value.
  return engine.routines().start(owner, first, [step = std::move(step), due]() -> float {
    const double now = engine::Engine::current().time().time;
    // Resumed too early, the routine asks for the remaining wait without running the step; the
    // 1e-6 absorbs rounding in the float waits.
    if (now + 1e-6 < *due) return static_cast<float>(*due - now);
    const float next = step();
    if (next >= 0.f) *due = now + next;
    return next;
  });
}

}  // namespace UlmaroInternal
