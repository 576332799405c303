// Any bytes as the preference file. The store must start (empty when the file is bad, with the
// file kept aside), and everything it writes afterwards must read back exactly, without a
// complaint about the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "fuzz/FuzzSupport.h"

namespace {
const std::filesystem::path& dir() {
  static const auto d = fuzzsupport::scratchDir("prefs");
  return d;
}

bool complained() {
  for (const auto& line : engine::Log::drain())
    if (line.text.find("unreadable") != std::string::npos) return true;
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = fuzzsupport::bytesOf(data, size);
  fuzzsupport::quietLog();
  fuzzsupport::wipe(dir());
  const auto file = dir() / "prefs.json";
  fuzzsupport::writeFile(file, bytes);

  engine::Prefs prefs(file);
  const bool keptAside = std::filesystem::exists(dir() / "prefs.json.corrupt");
  if (complained() != keptAside) fuzzsupport::broken("a bad file is reported exactly when it is kept aside");
  if (keptAside && !prefs.snapshot().empty()) fuzzsupport::broken("a file kept aside still gave values");

  // Every stored value answers through its own getter, and only through it.
  const auto stored = prefs.snapshot();
  for (const auto& [key, value] : stored.items()) {
    if (value.is_number_integer() && prefs.getInt(key, 1) != value.get<int>()) fuzzsupport::broken("getInt");
    if (value.is_number_float() && prefs.getInt(key, 12345) != 12345)
      fuzzsupport::broken("a float read as an int");
    if (value.is_string() && prefs.getString(key, "x") != value.get<std::string>())
      fuzzsupport::broken("getString");
  }

  // Writes with keys and values taken from the input, valid text or not.
  const std::string half = bytes.substr(0, bytes.size() / 2);
  prefs.setInt("level", static_cast<int>(size));
  prefs.setString(half, bytes);
  prefs.setFloat("f" + half, size ? static_cast<float>(data[0]) / 7.f : 0.5f);
  if (!bytes.empty()) prefs.deleteKey(bytes.substr(bytes.size() / 3));
  engine::Log::drain();

  engine::Prefs again(file);
  if (complained()) fuzzsupport::broken("the store's own file did not read back");
  if (again.snapshot() != prefs.snapshot())
    fuzzsupport::broken("the store's own file read back different values");
  return 0;
}
