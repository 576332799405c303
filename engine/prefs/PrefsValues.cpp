#include "engine/prefs/PrefsValues.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/json/JsonMapper.h"

namespace engine {

using Json = nlohmann::ordered_json;

// The pointer aims into the object's contiguous storage, so adding a key, erasing or clearing can
// leave it dangling.
const Json* PrefsValues::find(const std::string& key) const {
  const auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  return &(members().begin() + static_cast<std::ptrdiff_t>(it->second))->second;
}

std::size_t PrefsValues::memberBytes(const std::string& key, const Json& value) {
  // Both dumped as the file's writer dumps them, escapes and float digits alike.
  return Json(key).dump().size() + 1 + value.dump().size();
}

std::size_t PrefsValues::compactBytes() const {
  const std::size_t n = size();
  return n == 0 ? 3 : memberBytes_ + (n - 1) + 3;  // {a,b}\n
}

std::size_t PrefsValues::compactBytesWith(const std::string& key, const Json& value) const {
  const Json* held = find(key);
  const std::size_t n = size() + (held ? 0 : 1);
  return memberBytes_ - (held ? memberBytes(key, *held) : 0) + memberBytes(key, value) + (n - 1) + 3;
}

std::size_t PrefsValues::indentedBytes() const {
  const std::size_t n = size();
  // "{\n", then per key two spaces, ": " in place of ":", and ",\n" or "\n", then "}\n".
  return n == 0 ? 3 : memberBytes_ + 5 * n + 3;
}

std::string PrefsValues::render(std::size_t limit) const {
  return (indentedBytes() <= limit ? values_.dump(2) : values_.dump()) + "\n";
}

void PrefsValues::set(const std::string& key, Json value) {
  auto& m = members();
  const std::size_t bytes = memberBytes(key, value);
  if (const auto it = index_.find(key); it != index_.end()) {
    Json& held = (m.begin() + static_cast<std::ptrdiff_t>(it->second))->second;
    memberBytes_ = memberBytes_ - memberBytes(key, held) + bytes;
    held = std::move(value);
    return;
  }
  memberBytes_ += bytes;
  index_.emplace(key, m.size());
  // Straight onto the end: the ordered object's own insert searches every key first.
  m.emplace_back(key, std::move(value));
}

void PrefsValues::erase(const std::string& key) {
  const auto it = index_.find(key);
  if (it == index_.end()) return;
  const std::size_t at = it->second;
  auto& m = members();
  memberBytes_ -= memberBytes(key, (m.begin() + static_cast<std::ptrdiff_t>(at))->second);
  m.erase(key);
  index_.erase(it);
  for (std::size_t i = at; i < m.size(); ++i) index_[(m.begin() + static_cast<std::ptrdiff_t>(i))->first] = i;
}

void PrefsValues::clear() {
  values_ = Json::object();
  index_.clear();
  memberBytes_ = 0;
}

namespace {

// One pass over the text: the top level must be an object of ints, floats and strings, nothing
// nested. The first problem is kept and reading goes on to the end, so text that is not JSON at
// all is told apart from JSON of the wrong shape.
class Reader : public nlohmann::json_sax<Json> {
 public:
  explicit Reader(PrefsValues& out) : out_(out) {}
  std::string problem;
  bool wasObject() const { return isObject_; }

  bool null() override { return other(); }
  bool boolean(bool) override { return other(); }
  bool number_integer(number_integer_t v) override {
    if (!atTop()) return true;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return outOfRange();
    return put(static_cast<int>(v));
  }
  bool number_unsigned(number_unsigned_t v) override {
    if (!atTop()) return true;
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return outOfRange();
    return put(static_cast<int>(v));
  }
  bool number_float(number_float_t v, const string_t&) override {
    if (!atTop()) return true;
    const float f = static_cast<float>(v);
    if (!std::isfinite(f)) return outOfRange();
    // Narrowed to the float's shortest decimal, the form setFloat() stores: 0.123456789 becomes
    // 0.12345679.
    return put(json::decimalWiden(f));
  }
  bool string(string_t& v) override {
    if (!atTop()) return true;
    return put(std::move(v));
  }
  bool binary(binary_t&) override { return other(); }
  bool start_object(std::size_t) override {
    if (depth_ == 0)
      isObject_ = true;
    else
      other();
    ++depth_;
    return true;
  }
  bool key(string_t& k) override {
    // Only top-level keys are kept, so for {"a":{"b":1}} the problem names 'a', not 'b'.
    if (depth_ == 1) key_ = std::move(k);
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    // Called before the depth grows: a top-level array records its problem first, so its elements,
    // also at depth 1, are not stored.
    other();
    ++depth_;
    return true;
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    // Returning false makes sax_parse fail, which parse() reports as "not JSON" even if a shape
    // problem was found earlier.
    return false;
  }

 private:
  // A value directly inside the top-level object, where values are stored.
  bool atTop() {
    if (depth_ == 1) return true;
    if (depth_ == 0) problem = problem.empty() ? "not a JSON object" : problem;
    return false;
  }
  bool other() {
    if (depth_ == 0) {
      if (problem.empty()) problem = "not a JSON object";
    } else if (depth_ == 1 && problem.empty()) {
      problem = "'" + key_ + "' is not an int, float or string";
    }
    return true;
  }
  bool outOfRange() {
    if (problem.empty()) problem = "'" + key_ + "' is out of range";
    return true;
  }
  template <class V>
  bool put(V&& value) {
    // Nothing is stored after the first problem. A repeated key keeps its first place and takes
    // the last value.
    if (problem.empty()) out_.set(key_, Json(std::forward<V>(value)));
    return true;
  }

  PrefsValues& out_;
  int depth_ = 0;
  bool isObject_ = false;
  string_t key_;
};

}  // namespace

bool PrefsValues::parse(const std::string& text, PrefsValues& out, std::string& reason) {
  out.clear();
  if (json::nestsDeeperThan(text)) {
    reason = "nested deeper than " + std::to_string(json::kMaxJsonDepth) + " levels";
    return false;
  }
  Reader reader(out);
  const bool json = Json::sax_parse(text, &reader);
  if (!json)
    reason = "not JSON";
  else if (!reader.wasObject() && reader.problem.empty())
    reason = "not a JSON object";
  else
    reason = reader.problem;
  if (reason.empty()) return true;
  out.clear();
  return false;
}

}  // namespace engine
