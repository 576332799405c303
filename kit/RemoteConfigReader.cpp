/*
 * Copies a parsed JSON document into the configuration record, steered by the record's own field
 * list and not by the document. readValue picks its branch from the target's type at compile time.
 * For a record it passes a FieldReader to fields(), which looks up each name and calls readValue
 * again, so nested records and arrays are read by recursion. One shared list gathers the paths of
 * misfit values along the way, and document keys that no field names are ignored.
 */
#include "kit/RemoteConfigReader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

#include "engine/json/JsonMapper.h"

namespace UlmaroInternal {
namespace {

using Json = nlohmann::json;

template <class T>
struct IsVector : std::false_type {};
template <class X, class A>
struct IsVector<std::vector<X, A>> : std::true_type {};

// Depends on the template argument, so the static_assert using it fires only when readValue is
// instantiated for an unhandled type.
template <class>
inline constexpr bool kUnsupported = false;

struct Context {
  std::vector<std::string>& defaulted;
};

// False when the value was of the wrong kind: out is left as it was and the path is noted.
template <class T>
bool readValue(const Json& j, T& out, const std::string& path, Context& cx);

struct FieldReader {
  const Json& in;
  const std::string& path;
  Context& cx;
  template <class X>
  void operator()(std::string_view name, X& field) {
    const auto it = in.find(std::string(name));
    if (it == in.end()) return;  // absent: the field keeps its default
    readValue(*it, field, path.empty() ? std::string(name) : path + "." + std::string(name), cx);
  }
};

// Clamps while still in double, because casting a double outside the int32 range is undefined. NaN
// passes both comparisons, so callers must rule it out first.
std::int32_t clampedInt(double d) {
  constexpr double lo = std::numeric_limits<std::int32_t>::min();
  constexpr double hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(d < lo ? lo : d > hi ? hi : d);
}

bool wrongKind(const std::string& path, Context& cx) {
  cx.defaulted.push_back(path);
  return false;
}

template <class T>
bool readValue(const Json& j, T& out, const std::string& path, Context& cx) {
  if constexpr (std::is_same_v<T, std::int32_t>) {
    // Tested before is_number_integer(), which is also true for unsigned values:
    // 18446744073709551615 read as int64 would come out as -1 and not be held to 2147483647.
    if (j.is_number_unsigned()) {
      const auto v = j.get<std::uint64_t>();
      out = v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                ? std::numeric_limits<std::int32_t>::max()
                : static_cast<std::int32_t>(v);
    } else if (j.is_number_integer()) {
      const auto v = j.get<std::int64_t>();
      out = v < std::numeric_limits<std::int32_t>::min()   ? std::numeric_limits<std::int32_t>::min()
            : v > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                           : static_cast<std::int32_t>(v);
    } else if (j.is_number_float() && j.get<double>() == std::trunc(j.get<double>())) {
      // 8.0 and 1e300 are whole numbers too; NaN is not.
      out = clampedInt(j.get<double>());
    } else {
      return wrongKind(path, cx);
    }
    return true;
  } else if constexpr (std::is_same_v<T, float>) {
    const double d = j.is_number() ? j.get<double>() : std::nan("");
    if (std::isnan(d)) return wrongKind(path, cx);
    constexpr double most = std::numeric_limits<float>::max();
    out = static_cast<float>(d < -most ? -most : d > most ? most : d);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return wrongKind(path, cx);
    out = j.get_ref<const std::string&>();
    return true;
  } else if constexpr (engine::json::Record<T>) {
    if (!j.is_object()) return wrongKind(path, cx);
    FieldReader reader{j, path, cx};
    // Misfit fields are noted but the record still counts as read, so an array element with one
    // bad field is kept.
    out.fields(reader);
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) return wrongKind(path, cx);
    T result;
    result.reserve(j.size());
    // Paths use the document's index: if element 1 is dropped, element 2 is still reported as [2]
    // although it lands at position 1.
    for (std::size_t i = 0; i < j.size(); ++i) {
      // Each element starts from its own defaults, as a missing field of it would; an element
      // of the wrong kind (a number where a message row goes) is left out.
      typename T::value_type element{};
      if (readValue(j[i], element, path + "[" + std::to_string(i) + "]", cx))
        result.push_back(std::move(element));
    }
    // The array replaces the field's earlier contents and is not appended, so an empty array
    // clears a default list.
    out = std::move(result);
    return true;
  } else {
    static_assert(kUnsupported<T>, "a configuration field of a kind the reader does not know");
  }
}

}  // namespace

std::vector<std::string> readRemoteConfig(const nlohmann::json& document, RemoteConfig& config) {
  std::vector<std::string> defaulted;
  Context cx{defaulted};
  readValue(document, config, "", cx);
  return defaulted;
}

}  // namespace UlmaroInternal
