#pragma once
// Maps plain records to JSON and back by field name. A record lists its fields, in order, with
//   template <class V> void fields(V& v) { v("name", name); ... }
// and the mapper visits that list both ways, so adding a field is one line.
//
// Reading is forgiving about shape (missing fields keep their current value, unknown keys are
// skipped, so old saves keep loading) but strict about types: a wrong type throws MapError with
// the field's path, e.g. "bars[1].n: expected integer". Silently coercing would hide bad content.
//
// Field kinds: bool, std::int32_t, std::int64_t, float, double, std::string, records,
// std::vector<X> and std::map<std::string, X> of any of these.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::json {

class MapError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The double whose shortest decimal form is the float's shortest decimal form, so 0.1f is
// written as 0.1 rather than 0.10000000149011612 and still reads back as exactly 0.1f.
double decimalWiden(float value);

namespace detail {

// Where a value sits in the document; lives on the stack and is only turned into text on error.
struct Path {
  enum class Kind : unsigned char { Root, Field, Index, Key };
  const Path* parent = nullptr;
  Kind kind = Kind::Root;
  std::string_view name;  // field name or map key
  std::size_t index = 0;
};

std::string describe(const Path& path);
[[noreturn]] void fail(const Path& path, std::string_view what);

struct FieldProbe {
  template <class X>
  void operator()(std::string_view, X&) {}
};

template <class T>
struct VectorTraits : std::false_type {};
template <class X, class A>
struct VectorTraits<std::vector<X, A>> : std::true_type {};

template <class T>
struct StringMapTraits : std::false_type {};
template <class X, class C, class A>
struct StringMapTraits<std::map<std::string, X, C, A>> : std::true_type {};

template <class>
inline constexpr bool kUnsupported = false;

}  // namespace detail

template <class T>
concept Record = std::is_class_v<T> && requires(T& record, detail::FieldProbe& probe) {
  record.fields(probe);
};

namespace detail {

template <class T>
void write(const T& value, nlohmann::ordered_json& out, const Path& path);

struct Writer {
  nlohmann::ordered_json& out;
  const Path& path;
  template <class X>
  void operator()(std::string_view name, const X& field) {
    const Path here{&path, Path::Kind::Field, name, 0};
    // operator[] appends new keys at the end, which keeps declaration order.
    write(field, out[std::string(name)], here);
  }
};

template <class T>
void write(const T& value, nlohmann::ordered_json& out, const Path& path) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> ||
                std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::string>) {
    out = value;
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    // JSON has no NaN or infinity; writing null would produce text we refuse to read back.
    if (!std::isfinite(value)) fail(path, "not a finite number");
    if constexpr (std::is_same_v<T, float>) {
      out = decimalWiden(value);
    } else {
      out = value;
    }
  } else if constexpr (Record<T>) {
    out = nlohmann::ordered_json::object();
    Writer writer{out, path};
    // fields() is non-const so one declaration serves reading and writing. The writer only
    // reads the members it is handed, so casting away const never modifies the record.
    const_cast<T&>(value).fields(writer);
  } else if constexpr (VectorTraits<T>::value) {
    out = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < value.size(); ++i) {
      const Path here{&path, Path::Kind::Index, {}, i};
      nlohmann::ordered_json element;
      write(static_cast<const typename T::value_type&>(value[i]), element, here);
      out.push_back(std::move(element));
    }
  } else if constexpr (StringMapTraits<T>::value) {
    out = nlohmann::ordered_json::object();
    for (const auto& [key, element] : value) {
      const Path here{&path, Path::Kind::Key, key, 0};
      write(element, out[key], here);
    }
  } else {
    static_assert(kUnsupported<T>, "field type is not supported by the JSON mapper");
  }
}

template <class Int, class J>
Int readInteger(const J& j, const Path& path) {
  constexpr Int lo = std::numeric_limits<Int>::min();
  constexpr Int hi = std::numeric_limits<Int>::max();
  if (j.is_number_unsigned()) {
    const auto v = j.template get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(hi)) fail(path, "integer out of range");
    return static_cast<Int>(v);
  }
  if (j.is_number_integer()) {
    const auto v = j.template get<std::int64_t>();
    if (v < lo || v > hi) fail(path, "integer out of range");
    return static_cast<Int>(v);
  }
  if (j.is_number_float()) {
    // Tools that only know doubles write 2 as 2.0; accept that, but never round a fraction away.
    const double d = j.template get<double>();
    if (!(d == std::trunc(d))) fail(path, "expected integer");
    // -lo is a power of two, so both bounds are exact as doubles.
    if (d < static_cast<double>(lo) || d >= -static_cast<double>(lo)) fail(path, "integer out of range");
    return static_cast<Int>(d);
  }
  fail(path, "expected integer");
}

template <class J, class T>
void read(const J& j, T& out, const Path& path);

template <class J>
struct Reader {
  const J& in;
  const Path& path;
  template <class X>
  void operator()(std::string_view name, X& field) {
    const auto it = in.find(std::string(name));
    if (it == in.end()) return;  // absent: keep what the record already holds
    const Path here{&path, Path::Kind::Field, name, 0};
    read(*it, field, here);
  }
};

template <class J, class T>
void read(const J& j, T& out, const Path& path) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) fail(path, "expected boolean");
    out = j.template get<bool>();
  } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
    out = readInteger<T>(j, path);
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    if (!j.is_number()) fail(path, "expected number");
    const double d = j.template get<double>();
    if constexpr (std::is_same_v<T, float>) {
      const float f = static_cast<float>(d);
      if (std::isinf(f) && !std::isinf(d)) fail(path, "number out of range");
      out = f;
    } else {
      out = d;
    }
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) fail(path, "expected string");
    out = j.template get_ref<const std::string&>();
  } else if constexpr (Record<T>) {
    if (!j.is_object()) fail(path, "expected object");
    Reader<J> reader{j, path};
    out.fields(reader);
  } else if constexpr (VectorTraits<T>::value) {
    if (!j.is_array()) fail(path, "expected array");
    T result;
    result.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      const Path here{&path, Path::Kind::Index, {}, i};
      // Each element starts from its type's defaults, so records in arrays may omit fields too.
      typename T::value_type element{};
      read(j[i], element, here);
      result.push_back(std::move(element));
    }
    out = std::move(result);
  } else if constexpr (StringMapTraits<T>::value) {
    if (!j.is_object()) fail(path, "expected object");
    T result;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const Path here{&path, Path::Kind::Key, it.key(), 0};
      typename T::mapped_type element{};
      read(it.value(), element, here);
      result.emplace(it.key(), std::move(element));
    }
    out = std::move(result);
  } else {
    static_assert(kUnsupported<T>, "field type is not supported by the JSON mapper");
  }
}

template <class J, Record T>
void readInto(const J& j, T& target) {
  // Work on a copy so a bad document leaves the caller's record as it was.
  T staged = target;
  read(j, staged, Path{});
  target = std::move(staged);
}

}  // namespace detail

// Keys come out in declaration order. Throws MapError for a non-finite float or double.
template <Record T>
nlohmann::ordered_json toJson(const T& record) {
  nlohmann::ordered_json out;
  detail::write(record, out, detail::Path{});
  return out;
}

// Compact text, no whitespace. Throws MapError if a string is not valid UTF-8.
template <Record T>
std::string toText(const T& record) {
  const nlohmann::ordered_json j = toJson(record);
  try {
    return j.dump();
  } catch (const nlohmann::json::exception& e) {
    throw MapError(std::string("cannot write JSON: ") + e.what());
  }
}

// Overwrites the fields present in the document; on MapError the target is left unchanged.
template <Record T>
void fromJsonInto(const nlohmann::json& j, T& target) {
  detail::readInto(j, target);
}
template <Record T>
void fromJsonInto(const nlohmann::ordered_json& j, T& target) {
  detail::readInto(j, target);
}

template <Record T>
T fromJson(const nlohmann::json& j) {
  T record{};
  detail::read(j, record, detail::Path{});
  return record;
}
template <Record T>
T fromJson(const nlohmann::ordered_json& j) {
  T record{};
  detail::read(j, record, detail::Path{});
  return record;
}

// The deepest nesting of arrays and objects a JSON text the game reads may have: far more than
// any file it writes or ships (a scene nests 18 deep), and few enough that a file of nothing but
// brackets is refused before it costs tens of bytes of memory per byte.
inline constexpr int kMaxJsonDepth = 64;
// Whether text nests arrays and objects deeper than maxDepth, in one pass (strings skipped).
bool nestsDeeperThan(std::string_view text, int maxDepth = kMaxJsonDepth);
// Parses text, refusing it when it nests deeper than kMaxJsonDepth: discarded (as nlohmann's
// parse without exceptions) when malformed or too deep, why then saying which.
nlohmann::json parseBounded(const std::string& text, std::string* why = nullptr);

nlohmann::json parseText(const std::string& text);  // throws MapError on malformed or too deep text

template <Record T>
T fromText(const std::string& text) {
  return fromJson<T>(parseText(text));
}

}  // namespace engine::json
