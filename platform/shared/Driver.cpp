/*
 * Turns text command lines into calls on the engine and answers them in JSON. run pulls bytes
 * through a LineReader, hands each line to execute and writes out the dumped answer. execute
 * splits the line into words and dispatch picks the command by the first one; bad input is thrown
 * as UsageError and becomes an "error" answer back in execute. Touch, mouse, key and wheel
 * commands add to the engine's pending input without running a frame, so a later frames, seconds
 * or swipe command plays them.
 */
#include "platform/shared/Driver.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "engine/automation/Automation.h"
#include "engine/core/Log.h"
#include "engine/core/SaveWriter.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "platform/shared/Options.h"

namespace platform {
namespace {
// Bounds how long one command can run before it answers: at 1/60 s a frame this is about 4.6 hours
// of game time. The messages in dispatch spell the number out, so change them together with it.
constexpr long long kMaxFramesPerCommand = 1000000;

struct UsageError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// Words between runs of white space (no string stream: the browser build would carry all of
// the stream library for it).
std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  const auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && space(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !space(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

double number(const std::string& text, const char* what) {
  double v;
  if (!parseFloat(text, v)) throw UsageError(std::string(what) + " must be a number, not '" + text + "'");
  return v;
}

long long integer(const std::string& text, const char* what) {
  long long v;
  if (!parseInt(text, v)) throw UsageError(std::string(what) + " must be a whole number, not '" + text + "'");
  return v;
}

void needWords(const std::vector<std::string>& w, std::size_t n, const char* usage) {
  if (w.size() != n) throw UsageError(std::string("usage: ") + usage);
}

// A number the game keeps as a float: one that overflows it or falls below its smallest
// normal would turn into infinity or a sub-normal in transforms and timers.
float floatNumber(const std::string& text, const char* what) {
  const double v = number(text, what);
  // The range is checked after narrowing, since a double holds values a float cannot: 1e39 becomes
  // infinity and is refused below, while 1e-50 becomes 0 and 1e-40 a sub-normal, both refused as
  // too small. A typed 0 passes because v itself is 0.
  const float f = static_cast<float>(v);
  if (!std::isfinite(f)) throw UsageError(std::string(what) + " is out of range: '" + text + "'");
  if (v != 0 && std::fpclassify(f) != FP_NORMAL)
    throw UsageError(std::string(what) + " is too small to use: '" + text + "'");
  return f;
}

glm::vec2 point(const std::string& x, const std::string& y) {
  return {floatNumber(x, "X"), floatNumber(y, "Y")};
}

// The text after the first `skip` words of a line, as typed (for string values with spaces).
std::string restOfLine(const std::string& line, std::size_t skip) {
  std::size_t pos = 0;
  // Each pass steps over blanks and then over one word, leaving pos on the blank after it. With
  // skip 4, "pref set name string  Ann  Lee " stops after "string" and the result is "Ann  Lee":
  // inner blanks stay, outer ones go.
  for (std::size_t i = 0; i < skip; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    pos = line.find_first_of(" \t", pos);
    if (pos == std::string::npos) return "";
  }
  pos = line.find_first_not_of(" \t", pos);
  if (pos == std::string::npos) return "";
  std::string rest = line.substr(pos);
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
  return rest;
}
}  // namespace

Driver::Driver(engine::Engine& engine, float dt) : engine_(engine), dt_(dt) {}

// An indent of -1 keeps the JSON on one line, and line breaks inside strings are escaped, so one
// answer is one output line. Bytes that are not valid UTF-8 are replaced instead of throwing.
std::string Driver::dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Stops early once the engine is asked to quit, so fewer frames than asked may run; callers report
// frameCount rather than the number requested.
void Driver::advance(long long frames) {
  for (long long i = 0; i < frames && !engine_.quitRequested(); ++i) engine_.frame(dt_);
}

Driver::Json Driver::state(const std::vector<std::string>& only) {
  const auto wanted = [&only](const std::string& key) {
    return only.empty() || std::find(only.begin(), only.end(), key) != only.end();
  };
  // All names are checked before anything is read, so a misspelled section answers an error
  // without draining the log.
  for (const auto& key : only) {
    bool known = key == "prefs" || key == "log" || key == "platform";
    for (const auto& section : engine_.automation().sections()) known = known || section.first == key;
    if (!known) throw UsageError("no state section '" + key + "'");
  }
  Json s;
  s["scene"] = engine_.world().sceneName();
  s["frame"] = engine_.time().frameCount;
  s["time"] = engine_.time().time;
  if (wanted("platform")) s["platform"] = engine::platformName(engine_.input().platform());
  if (wanted("prefs")) s["prefs"] = engine_.prefs().snapshot();
  for (const auto& [key, section] : engine_.automation().sections()) {
    if (!wanted(key)) continue;
    // A section that throws puts its error under its own key, and the rest of the state still goes
    // out.
    try {
      s[key] = section();
    } catch (const std::exception& e) {
      s[key] = Json{{"error", e.what()}};
    }
  }
  // The log is drained last, so lines written while the sections above were read are part of this
  // answer. Draining takes them out, hence the early return when the log was not asked for.
  if (!wanted("log")) return s;
  Json log = Json::array();
  for (const auto& line : engine::Log::drain())
    log.push_back(Json{{"level", engine::logLevelName(line.level)}, {"text", line.text}});
  s["log"] = std::move(log);
  return s;
}

// Plays a whole drag by itself, running steps + 2 frames: the press, the moves and the release.
// The default of 6 steps takes 8 frames.
Driver::Json Driver::swipe(const std::vector<std::string>& w) {
  if (w.size() != 5 && w.size() != 6) throw UsageError("usage: swipe X0 Y0 X1 Y1 [FRAMES]");
  const glm::vec2 from = point(w[1], w[2]);
  const glm::vec2 to = point(w[3], w[4]);
  const long long steps = w.size() == 6 ? integer(w[5], "FRAMES") : 6;
  // At least 1, because steps divides the progress below.
  if (steps < 1 || steps > 600) throw UsageError("FRAMES must be 1 to 600");
  // Through the platform's own input path: a finger on a phone, the mouse elsewhere.
  const bool touch = engine_.input().platform() != engine::RuntimePlatform::Desktop;
  for (long long i = 0; i <= steps + 1 && !engine_.quitRequested(); ++i) {
    auto& in = engine_.pendingInput();
    // Progress stops at 1 for the extra release frame. From X 0 to X 60 in 6 steps: frame 0
    // presses at 0, frames 1 to 6 move to 10, 20 and so on up to 60, and frame 7 releases at 60.
    const float u = static_cast<float>(std::min(i, steps)) / static_cast<float>(steps);
    const glm::vec2 p = from + (to - from) * u;
    if (touch) {
      engine::Touch t;
      t.fingerId = 0;
      t.position = i == 0 ? from : p;
      t.phase = i == 0 ? engine::TouchPhase::Began
                       : (i > steps ? engine::TouchPhase::Ended : engine::TouchPhase::Moved);
      in.touches.push_back(t);
    } else {
      in.hasMouse = true;
      in.mousePosition = i == 0 ? from : p;
      if (i == 0)
        in.mouseDown = true;
      else if (i > steps)
        in.mouseUp = true;
      else
        in.mouseHeld = true;
    }
    engine_.frame(dt_);
  }
  return Json{{"ok", true}, {"frame", engine_.time().frameCount}};
}

// Tries the built-in commands in turn and throws on a bad one. w must hold at least the command
// word, which execute ensures; line is the same text unsplit, needed for string preferences whose
// blanks matter.
Driver::Json Driver::dispatch(const std::vector<std::string>& w, const std::string& line) {
  const std::string& cmd = w[0];
  // Input commands sent before a frame runs gather here, so two touch lines with different fingers
  // followed by "frames 1" land in one frame.
  auto& in = engine_.pendingInput();
  if (cmd == "frames") {
    needWords(w, 2, "frames N");
    const long long n = integer(w[1], "N");
    if (n < 0 || n > kMaxFramesPerCommand) throw UsageError("N must be 0 to 1000000");
    advance(n);
    return Json{{"ok", true}, {"frame", engine_.time().frameCount}};
  }
  if (cmd == "seconds") {
    needWords(w, 2, "seconds S");
    const double s = number(w[1], "S");
    // Infinity and NaN are not normal numbers either, so they stop here and the cast to a whole
    // frame count below stays in range.
    if (s != 0 && std::fpclassify(s) != FP_NORMAL) throw UsageError("S is too small to use: '" + w[1] + "'");
    // Rounds up to whole frames: with a dt of 0.25, 0.6 s is 2.4 steps and runs 3 frames. Taking
    // off 1e-9 keeps a quotient that rounding pushed just over a whole number from costing one
    // more frame.
    const double frames = std::ceil(s / dt_ - 1e-9);
    if (s < 0 || frames > kMaxFramesPerCommand)
      throw UsageError("S must be 0 or more, at most 1000000 frames");
    advance(static_cast<long long>(frames));
    return Json{{"ok", true}, {"frame", engine_.time().frameCount}, {"time", engine_.time().time}};
  }
  if (cmd == "touch") {
    if (w.size() != 4 && w.size() != 5)
      throw UsageError("usage: touch began|moved|stationary|ended|canceled X Y [FINGER]");
    engine::Touch t;
    static const std::pair<const char*, engine::TouchPhase> phases[] = {
        {"began", engine::TouchPhase::Began},
        {"moved", engine::TouchPhase::Moved},
        {"stationary", engine::TouchPhase::Stationary},
        {"ended", engine::TouchPhase::Ended},
        {"canceled", engine::TouchPhase::Canceled}};
    bool found = false;
    for (auto& [name, phase] : phases)
      if (w[1] == name) t.phase = phase, found = true;
    if (!found) throw UsageError("touch phase is began, moved, stationary, ended or canceled");
    t.position = point(w[2], w[3]);
    if (w.size() == 5) {
      const long long id = integer(w[4], "FINGER");
      if (id < 0 || id > 31) throw UsageError("FINGER must be 0 to 31");
      t.fingerId = static_cast<int>(id);
    }
    in.touches.push_back(t);
    return Json{{"ok", true}, {"queued", "touch"}};
  }
  if (cmd == "mouse") {
    needWords(w, 4, "mouse down|held|up X Y");
    in.hasMouse = true;
    in.mousePosition = point(w[2], w[3]);
    if (w[1] == "down")
      in.mouseDown = true;
    else if (w[1] == "held")
      in.mouseHeld = true;
    else if (w[1] == "up")
      in.mouseUp = true;
    else if (w[1] != "move")
      throw UsageError("mouse action is down, held, up or move");
    return Json{{"ok", true}, {"queued", "mouse"}};
  }
  if (cmd == "key") {
    needWords(
        w, 2,
        "key up|down|left|right|escape|tab|backtab|enter|space|copy|paste|r|z|backspace|pageup|pagedown");
    static const std::pair<const char*, engine::Key> keys[] = {{"up", engine::Key::Up},
                                                               {"down", engine::Key::Down},
                                                               {"left", engine::Key::Left},
                                                               {"right", engine::Key::Right},
                                                               {"escape", engine::Key::Escape},
                                                               {"tab", engine::Key::Tab},
                                                               {"backtab", engine::Key::BackTab},
                                                               {"enter", engine::Key::Enter},
                                                               {"space", engine::Key::Space},
                                                               {"copy", engine::Key::Copy},
                                                               {"paste", engine::Key::Paste},
                                                               {"r", engine::Key::R},
                                                               {"z", engine::Key::Z},
                                                               {"backspace", engine::Key::Backspace},
                                                               {"pageup", engine::Key::PageUp},
                                                               {"pagedown", engine::Key::PageDown}};
    for (auto& [name, key] : keys)
      if (w[1] == name) {
        in.keysDown.push_back(key);
        return Json{{"ok", true}, {"queued", "key"}};
      }
    throw UsageError(
        "key is up, down, left, right, escape, tab, backtab, enter, space, copy, paste, r, z, backspace, "
        "pageup or pagedown");
  }
  if (cmd == "wheel") {
    needWords(w, 2, "wheel NOTCHES");
    in.scroll += floatNumber(w[1], "NOTCHES");
    return Json{{"ok", true}, {"queued", "wheel"}};
  }
  if (cmd == "swipe") return swipe(w);
  if (cmd == "state") return state(std::vector<std::string>(w.begin() + 1, w.end()));
  if (cmd == "pref") {
    auto& prefs = engine_.prefs();
    // The value is not counted here: a string may be empty or hold many words, so just the int and
    // float branches insist on 5 words.
    if (w.size() >= 4 && w[1] == "set") {
      const std::string& key = w[2];
      const std::string& type = w[3];
      prefs.writeAsAsked(key);  // on purpose: even a level lower than another copy saved
      std::string refused;
      if (type == "int") {
        needWords(w, 5, "pref set KEY int VALUE");
        const long long v = integer(w[4], "VALUE");
        // Checked while still 64 bits wide, because the cast to int below would change a larger
        // value.
        if (v < INT32_MIN || v > INT32_MAX) throw UsageError("VALUE does not fit a 32-bit integer");
        refused = prefs.setInt(key, static_cast<int>(v));
      } else if (type == "float") {
        needWords(w, 5, "pref set KEY float VALUE");
        refused = prefs.setFloat(key, floatNumber(w[4], "VALUE"));
      } else if (type == "string") {
        // Taken from the raw line, since the split words have lost the spacing.
        refused = prefs.setString(key, restOfLine(line, 4));
      } else {
        throw UsageError("usage: pref set KEY int|float|string VALUE");
      }
      if (!refused.empty()) throw UsageError(refused);
      return Json{{"ok", true}};
    }
    if (w.size() == 3 && w[1] == "get") {
      const Json snap = prefs.snapshot();
      auto it = snap.find(w[2]);
      return Json{{"key", w[2]}, {"value", it == snap.end() ? Json() : *it}};
    }
    if (w.size() == 3 && w[1] == "delete") {
      prefs.writeAsAsked(w[2]);
      prefs.deleteKey(w[2]);
      return Json{{"ok", true}};
    }
    throw UsageError("usage: pref set KEY int|float|string VALUE | pref get KEY | pref delete KEY");
  }
  if (cmd == "load") {
    needWords(w, 2, "load SCENE");
    // isSafePath comes first so that an unfit name is never joined into a resource path. The scene
    // must also load here, so a name without one answers an error and loadScene is not called.
    if (!engine::Resources::isSafePath(w[1]) || !engine_.resources().tryLoad("Scenes/" + w[1]))
      throw UsageError("no scene '" + w[1] + "'");
    engine_.world().loadScene(w[1]);
    return Json{{"ok", true}, {"pending", w[1]}};
  }
  if (cmd == "quit") {
    finished_ = true;
    return Json{{"ok", true}, {"quit", true}};
  }
  if (cmd == "help") {
    Json list = Json::array(
        {"frames N", "seconds S", "touch began|moved|stationary|ended|canceled X Y [FINGER]",
         "mouse down|held|up|move X Y",
         "key up|down|left|right|escape|tab|backtab|enter|space|copy|paste|r|z|backspace|pageup|pagedown",
         "swipe X0 Y0 X1 Y1 [FRAMES]", "wheel NOTCHES", "state [SECTION...]",
         "pref set KEY int|float|string VALUE", "pref get KEY", "pref delete KEY", "load SCENE", "quit",
         "help"});
    for (const auto& [name, entry] : engine_.automation().commands())
      list.push_back(entry.second.empty() ? name : entry.second);
    return Json{{"commands", list}};
  }
  // Reached after every built-in name, so a registered command that shares a name with one of
  // those is never run. The handler gets the arguments without the command word.
  if (const auto* extra = engine_.automation().command(cmd)) {
    return (*extra)(std::vector<std::string>(w.begin() + 1, w.end()));
  }
  throw UsageError("unknown command '" + cmd + "' (try 'help')");
}

Driver::Json Driver::execute(const std::string& rawLine) {
  // What a command saved (a pref set, a scripted handler) is on disk before its answer goes out,
  // whether or not it ran a frame.
  struct CommitAfter {
    engine::Engine& engine;
    ~CommitAfter() { engine.saves().commit(); }
  } commitAfter{engine_};
  // The guard above sits outside the try, so its destructor runs after the handlers too: a command
  // that fails halfway is also committed.
  try {
    if (rawLine.size() > LineReader::kMaxLine) throw UsageError(tooLongText());
    std::string line = rawLine;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto words = splitWords(line);
    if (words.empty()) throw UsageError("empty command");
    return dispatch(words, line);
  } catch (const std::exception& e) {
    return Json{{"error", e.what()}};
  } catch (...) {
    return Json{{"error", "unexpected failure"}};
  }
}

// The reader keeps no text for a line that was too long, so it must be answered here: the other
// overload would call it an empty command.
Driver::Json Driver::execute(const LineReader::Line& line) {
  if (line.tooLong) return Json{{"error", tooLongText()}};
  return execute(line.text);
}

std::string Driver::tooLongText() {
  return "line too long (the limit is " + std::to_string(LineReader::kMaxLine) + " bytes); skipped";
}

int Driver::run(std::istream& in, std::ostream& out) {
  // Read in the stream's own buffered pieces: a command is answered as soon as its line is in,
  // and a line past the limit is never held whole.
  LineReader reader;
  std::deque<LineReader::Line> lines;
  std::streambuf* buf = in.rdbuf();
  char chunk[4096];
  bool ended = false;
  while (!finished_ && !engine_.quitRequested()) {
    if (lines.empty()) {
      if (ended || !buf) break;
      // Asks for no more than is already buffered: a request for the full chunk could block while
      // a finished command waits for its answer.
      const std::streamsize ready = buf->in_avail();
      if (ready > 0) {
        const std::streamsize n = buf->sgetn(chunk, std::min<std::streamsize>(ready, sizeof chunk));
        reader.feed(std::string_view(chunk, static_cast<std::size_t>(n)), lines);
      } else {
        // Nothing buffered: wait for the next byte, which refills the buffer.
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
          // This may still queue a last line without a newline, so the loop goes round again and
          // answers it before ended stops the reading.
          reader.finish(lines);
          ended = true;
        } else {
          const char ch = static_cast<char>(c);
          reader.feed(std::string_view(&ch, 1), lines);
        }
      }
      continue;
    }
    LineReader::Line line = std::move(lines.front());
    lines.pop_front();
    // Blank lines answer nothing, so a script can breathe.
    if (!line.tooLong && line.text.find_first_not_of(" \t\r") == std::string::npos) continue;
    // Flushed per answer, as the other side may wait for it before sending its next command.
    out << dump(execute(line)) << '\n' << std::flush;
  }
  return 0;
}

}  // namespace platform
