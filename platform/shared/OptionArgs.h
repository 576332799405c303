#pragma once
// Walks a command line one argument at a time, taking an option's value from the argument after
// it. Both the options every platform shares and the window's own read their values through it,
// so a missing value is refused the same way everywhere.
#include <string>

namespace platform {

class OptionArgs {
 public:
  // argv[0], the program, is skipped.
  OptionArgs(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}
  // Moves to the next argument; false once there is none.
  bool next() {
    if (i_ + 1 >= argc_) return false;
    arg_ = argv_[++i_];
    return true;
  }
  const std::string& arg() const { return arg_; }
  bool hasValue() const { return i_ + 1 < argc_; }
  // Takes the next argument as the current option's value; false, with the reason in error, when
  // the option is the last argument.
  bool value(std::string& out, std::string& error);

 private:
  int argc_;
  const char* const* argv_;
  int i_ = 0;
  std::string arg_;
};

// WIDTHxHEIGHT, each a whole number from lo to hi.
bool parseSize(const std::string& text, int lo, int hi, int& width, int& height);

}  // namespace platform
