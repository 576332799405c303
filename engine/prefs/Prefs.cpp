#include "engine/prefs/Prefs.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/json/JsonMapper.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// Reads the whole file; false with errno set if it cannot be opened or read.
bool readAll(const fs::path& file, std::string& bytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int saved = errno;
      ::close(fd);
      errno = saved;
      return false;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

// Write-to-temporary, sync, rename: readers and crashes only ever see a complete file.
bool writeAtomically(const fs::path& file, const std::string& text, std::string& error) {
  const fs::path parent = file.parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) {
      error = "cannot create folder " + parent.string() + ": " + ec.message();
      return false;
    }
  }
  fs::path tmp = file;
  tmp += ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errnoText("cannot open " + tmp.string());
    return false;
  }
  auto abandon = [&](const std::string& what) {
    error = errnoText(what);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  };
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return abandon("cannot write " + tmp.string());
    done += static_cast<std::size_t>(n);
  }
  // The data must be on disk before the rename publishes it, or a power cut could leave an
  // empty file under the real name.
  if (::fsync(fd) != 0) return abandon("cannot sync " + tmp.string());
  if (::close(fd) != 0) {
    error = errnoText("cannot close " + tmp.string());
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    error = errnoText("cannot replace " + file.string());
    ::unlink(tmp.c_str());
    return false;
  }
  // Makes the rename itself durable. Some file systems (the browser's among them) cannot sync a
  // folder; the new file is already in place, so that is not worth failing the write over.
  const int dir = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    if (::fsync(dir) != 0) {
      // See above: nothing useful to do.
    }
    ::close(dir);
  }
  return true;
}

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
  if (!readAll(file_, bytes)) {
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
  if (!writeAtomically(file_, values_.dump(2) + "\n", error)) {
    Log::error("Prefs: could not save " + file_.string() + " (" + error + "); the change is kept until the next save");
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
