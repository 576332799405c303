#include "engine/prefs/Prefs.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/json/JsonMapper.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// nlohmann refuses to write invalid UTF-8; finding out at save time would wedge every later save.
bool storable(const std::string& text) {
  try {
    const std::string dumped = nlohmann::ordered_json(text).dump();
    return !dumped.empty();
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

}  // namespace

Prefs::Prefs(fs::path file) : file_(std::move(file)) { load(); }

void Prefs::load() {
  std::string bytes;
  if (!readWholeFile(file_, bytes)) {
    // No file yet is the normal first run.
    if (errno != ENOENT && errno != ENOTDIR) Log::warning(errnoText("Prefs: cannot read " + file_.string()));
    return;
  }
  const auto parsed = nlohmann::ordered_json::parse(bytes, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) return keepAside("not JSON");
  if (!parsed.is_object()) return keepAside("not a JSON object");

  // Only accept what we would have written ourselves, normalised to the form save() writes.
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parsed.items()) {
    if (value.is_number_unsigned()) {
      const auto v = value.get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return keepAside("'" + key + "' is out of range");
      values[key] = static_cast<int>(v);
    } else if (value.is_number_integer()) {
      const auto v = value.get<std::int64_t>();
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return keepAside("'" + key + "' is out of range");
      values[key] = static_cast<int>(v);
    } else if (value.is_number_float()) {
      const double d = value.get<double>();
      const float f = static_cast<float>(d);
      if (!std::isfinite(f)) return keepAside("'" + key + "' is out of range");
      values[key] = json::decimalWiden(f);
    } else if (value.is_string()) {
      values[key] = value;
    } else {
      return keepAside("'" + key + "' is not an int, float or string");
    }
  }
  values_ = std::move(values);
}

void Prefs::keepAside(const std::string& reason) {
  values_ = nlohmann::ordered_json::object();
  // Never delete a player's file, even a broken one: it may be recoverable by hand.
  fs::path aside = file_;
  aside += ".corrupt";
  std::error_code ec;
  for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) {
    aside = file_;
    aside += ".corrupt." + std::to_string(n);
  }
  if (::rename(file_.c_str(), aside.c_str()) != 0) {
    Log::warning("Prefs: " + file_.string() + " is unreadable (" + reason +
                 "), starting empty; could not move it aside: " + std::strerror(errno));
    return;
  }
  Log::warning("Prefs: " + file_.string() + " is unreadable (" + reason + "), starting empty; kept it as " +
               aside.string());
}

void Prefs::save() {
  std::string error;
  if (!writeFileAtomically(file_, values_.dump(2) + "\n", error)) {
    Log::error("Prefs: could not save " + file_.string() + " (" + error +
               "); the change is kept until the next save");
    return;
  }
  if (onWritten_) onWritten_();
}

int Prefs::getInt(const std::string& key, int def) const {
  const auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_integer()) return def;
  return it->get<int>();
}

float Prefs::getFloat(const std::string& key, float def) const {
  const auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_float()) return def;
  return static_cast<float>(it->get<double>());
}

std::string Prefs::getString(const std::string& key, const std::string& def) const {
  const auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return def;
  return it->get<std::string>();
}

bool Prefs::hasKey(const std::string& key) const { return values_.contains(key); }

void Prefs::setInt(const std::string& key, int value) {
  if (!storable(key)) {
    Log::error("Prefs: a key that is not valid UTF-8 was not stored");
    return;
  }
  values_[key] = value;
  save();
}

void Prefs::setFloat(const std::string& key, float value) {
  if (!storable(key)) {
    Log::error("Prefs: a key that is not valid UTF-8 was not stored");
    return;
  }
  if (!std::isfinite(value)) {
    Log::error("Prefs: '" + key + "' was not stored: not a finite number");
    return;
  }
  // Held as the float's shortest decimal, which nlohmann writes with a fraction (2.0, not 2),
  // so it reads back as a float.
  values_[key] = json::decimalWiden(value);
  save();
}

void Prefs::setString(const std::string& key, std::string value) {
  if (!storable(key) || !storable(value)) {
    Log::error("Prefs: a key or value that is not valid UTF-8 was not stored");
    return;
  }
  values_[key] = std::move(value);
  save();
}

void Prefs::deleteKey(const std::string& key) {
  values_.erase(key);
  save();
}

void Prefs::deleteAll() {
  values_ = nlohmann::ordered_json::object();
  save();
}

}  // namespace engine
