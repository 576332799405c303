#pragma once
// The kit's own small persistent record: one compact JSON file, "ulmaro.json" in the data
// folder, loaded on first use and saved whole after every change (through the engine's save
// writer, so it reaches the disk at the end of the frame).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace UlmaroInternal {

class Storage {
 public:
  std::string idfv;                    // per-install device identifier
  bool consetWasGranted = false;       // nothing in the game sets it
  bool rateAppPopupWasShowed = false;  // the install's one rate prompt was asked for
  // Kept in memory only: they never reach the file and are not read back from it.
  std::map<std::string, std::int32_t> adsGroupPeriodEnds;
  std::map<std::string, std::int32_t> adsGroupPeriodImpressions;

  // The file's keys, in the order the file has them.
  template <class V>
  void fields(V& v) {
    v("idfv", idfv);
    v("consetWasGranted", consetWasGranted);
    v("rateAppPopupWasShowed", rateAppPopupWasShowed);
  }

  // The record, loaded from the file of the current engine's data folder on first use. A
  // missing, unreadable or malformed file (larger than 1 MB, not a regular file, not a JSON
  // object) gives the defaults, silently. A key of the wrong type keeps its default while the
  // other keys stand; that file is kept aside as "ulmaro.json.corrupt" with one warning, and the
  // record as read is saved in its place.
  static Storage& instance();
  // Null until the first use of instance().
  static Storage* loaded();
  // Saves the whole record: staged with the engine's save writer, written at the end of the
  // frame (at once when there is no engine). A failed write is silent and keeps the values in
  // memory, for the next save. False when the record cannot be written as JSON at all.
  bool save();

  // Forgets the loaded record, as a relaunch does; the next instance() reads the file again.
  static void unload();
  static std::filesystem::path path();

  static constexpr const char* kFileName = "ulmaro.json";

 private:
  static std::unique_ptr<Storage>& _instance();
  static std::filesystem::path& loadedFrom();
};

}  // namespace UlmaroInternal
