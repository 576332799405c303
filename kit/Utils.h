#pragma once
// Small helpers of the kit: the clock in Unix seconds, rounding, and timed routines that take
// their first step at once.
#include <cstdint>
#include <functional>

namespace engine {
class Component;
}

namespace UlmaroInternal {

class Utils {
 public:
  Utils() = delete;
  // Seconds since 1970-01-01 00:00:00 UTC, rounded half to even.
  static std::int32_t currentTimestamp();
  // The same conversion for any count of seconds. Past the 32-bit range (January 2038) the
  // value holds at the range's end instead of wrapping to a date in 1901.
  static std::int32_t timestampOf(double secondsSinceEpoch);
  // Nearest whole number, halves to the even one (59.5 and 60.5 both give 60).
  static double roundHalfEven(double value);
};

// A timed routine resumed by the engine: the step runs once now, then again after each wait
// (game seconds) it returns, until it returns a negative wait or its owner goes. Returns the
// routine's id, or 0 when the first step already ended it.
int startRoutine(engine::Component& owner, std::function<float()> step);

}  // namespace UlmaroInternal
