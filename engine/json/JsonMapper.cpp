/*
 * Turns floats into doubles that print short, guards JSON parsing with a nesting check, and words
 * the mapper's errors. Both parse functions scan the raw text for depth before nlohmann builds
 * anything; parseBounded reports failure through its return value, parseText by throwing MapError.
 * The mapper's templates call fail, which spells out the path through describe.
 */
#include "engine/json/JsonMapper.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine::json {

double decimalWiden(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  // Nine significant digits always round-trip a float; stop at the first shorter form that does.
  char text[32];
  // For 0.1f one digit gives "0.1", which strtof reads back as the same float, so the loop stops
  // there and the result is the double 0.1.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return std::strtod(text, nullptr);
}

bool nestsDeeperThan(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      // An escaped character is passed over, so the \" inside "a\"[" doesn't end the string and
      // its bracket isn't counted.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return true;
    } else if (c == ']' || c == '}') {
      // Unbalanced closers can take this below zero; such text is left for the parser to reject.
      --depth;
    }
  }
  return false;
}

namespace {
std::string tooDeep() { return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"; }
}  // namespace

nlohmann::json parseBounded(const std::string& text, std::string* why) {
  if (nestsDeeperThan(text)) {
    if (why) *why = tooDeep();
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
  // The false turns exceptions off, so malformed text comes back as a discarded value.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() && why) *why = "not JSON";
  return j;
}

nlohmann::json parseText(const std::string& text) {
  if (nestsDeeperThan(text)) throw MapError("malformed JSON: " + tooDeep());
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Not only parse errors: a number too large for a double is an out_of_range error.
    throw MapError(std::string("malformed JSON: ") + e.what());
  }
}

namespace detail {

std::string describe(const Path& path) {
  // Parent links run from the value up to the root, so the steps are collected innermost first and
  // printed in reverse: n, 1, bars becomes bars[1].n.
  std::vector<const Path*> chain;
  for (const Path* p = &path; p != nullptr; p = p->parent) {
    if (p->kind != Path::Kind::Root) chain.push_back(p);
  }
  if (chain.empty()) return "top level";
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Path& p = **it;
    switch (p.kind) {
      case Path::Kind::Field:
        if (!out.empty()) out += '.';
        out += p.name;
        break;
      case Path::Kind::Index:
        out += '[' + std::to_string(p.index) + ']';
        break;
      case Path::Kind::Key:
        out += "[\"";
        out += p.name;
        out += "\"]";
        break;
      case Path::Kind::Root:
        break;
    }
  }
  return out;
}

void fail(const Path& path, std::string_view what) {
  std::string message = describe(path);
  message += ": ";
  message += what;
  throw MapError(message);
}

}  // namespace detail
}  // namespace engine::json
