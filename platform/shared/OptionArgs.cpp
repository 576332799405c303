/*
 * Takes option values from the argument list and reads sizes, writing a result only on success.
 */
#include "platform/shared/OptionArgs.h"

#include "platform/shared/Options.h"

namespace platform {

bool OptionArgs::value(std::string& out, std::string& error) {
  if (!hasValue()) {
    error = "option " + arg_ + " needs a value";
    return false;
  }
  // Taken whatever it looks like: after "--seed", "-5" is a value, and the caller judges it.
  out = argv_[++i_];
  return true;
}

bool parseSize(const std::string& text, int lo, int hi, int& width, int& height) {
  const auto x = text.find('x');
  long long w, h;
  if (x == std::string::npos || !parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h))
    return false;
  if (w < lo || h < lo || w > hi || h > hi) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace platform
