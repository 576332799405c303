// The editor through the driver: open it, build a wall, read the verdict and the code, open a
// code, play, save and list walls. Every command but "editor" needs the editor scene loaded.
#include <stdexcept>

#include "board/Ky_Wall_Manager.h"
#include "editor/EditorComponents.h"
#include "editor/KyWallEditor.h"
#include "editor/PendingWall.h"
#include "editor/VerdictText.h"
#include "engine/automation/Automation.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace editor {
namespace {

using Json = engine::Automation::Json;
using Args = std::vector<std::string>;

// Looks the editor up afresh for each command, since loading a scene can replace the object.
// Failure is a thrown std::invalid_argument, as in the other helpers here, so callers can use the
// reference without a null test.
KyWallEditor& openEditor(engine::Engine& engine) {
  auto* e = engine.world().findObjectOfType<KyWallEditor>();
  if (!e) throw std::invalid_argument("the editor is not open (send: editor, then a frame)");
  return *e;
}

// std::stoi stops at the first character it can't use, so the count of characters used is compared
// with the word's length: "12a" reads 12 from two of three characters and is refused. A sign is
// accepted, so "-3" passes here and the range is left to the model.
int number(const std::string& word, const char* what) {
  try {
    std::size_t used = 0;
    const int v = std::stoi(word, &used);
    if (used == word.size()) return v;
  } catch (const std::exception&) {
  }
  // Reached in two ways: stoi threw, for a word with no digits or a value beyond int, or
  // characters were left over.
  throw std::invalid_argument(std::string(what) + " must be a whole number");
}

// The count must match exactly. Call it before args is indexed, because operator[] on the vector
// checks nothing.
void need(const Args& a, std::size_t n, const char* usage) {
  if (a.size() != n) throw std::invalid_argument(std::string("usage: ") + usage);
}

// Wall names as the command gives them: words, or a name with spaces in double quotes
// ("wall 1"). Names hold no double quote of their own here.
std::vector<std::string> names(const Args& a) {
  // The words are joined again first, so that a quoted name that was split comes back whole: the
  // words "wall and 1" and den give the line "wall 1" den, and from it the two names wall 1 and
  // den.
  std::string line;
  for (const auto& w : a) line += (line.empty() ? "" : " ") + w;
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    if (line[i] == '"') {
      // The search starts after the opening quote. Two quotes side by side therefore give an empty
      // name, not an error.
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string::npos) throw std::invalid_argument("a name in quotes has no closing quote");
      out.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      // With no space left, find gives npos, and min turns that into the end of the line. A quote
      // inside an unquoted word is kept as an ordinary character.
      const std::size_t end = std::min(line.find(' ', i), line.size());
      out.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return out;
}

// A command's answer waits for the whole verdict; the state shows what is known so far.
Json describe(KyWallEditor& e, bool finish = true) {
  // Comes before both the verdict and the code are read, because code() gives nothing unless the
  // verdict is shareable.
  if (finish) e.model.finishVerdict();
  const auto& d = e.model.draft();
  Json j;
  j["size"] = {d.width, d.height};
  j["start"] = {d.startX, d.startZ};
  Json pieces = Json::array();
  for (const auto& p : d.pieces)
    pieces.push_back({{"kind", puzzle::kPieceKinds[p.kind].name}, {"at", {p.x, p.z}}});
  j["fixtures"] = pieces;
  j["rows"] = d.layout().rows();
  j["verdict"] = verdictJson(e.model.verdict(), d);
  std::string why;
  const std::string code = e.model.code(&why);
  // Null, not an empty string, when the wall has no code; name and asking follow the same rule.
  j["code"] = code.empty() ? Json() : Json(code);
  j["message"] = e.message;
  // kStartTool is taken out first, since every other value of tool is used as an index into
  // kPieceKinds.
  j["tool"] = e.tool == KyWallEditor::kStartTool ? "start" : puzzle::kPieceKinds[e.tool].name;
  j["playing"] = e.playing;
  j["playFinished"] = e.playFinished;
  j["playSwipes"] = e.playSwipes;
  j["dirty"] = e.model.dirty();
  j["name"] = e.openName.empty() ? Json() : Json(e.openName);
  // Indexed by the numeric value of asking, so the entries must keep the order of
  // KyWallEditor::Ask, and a value added there needs an entry here. The null entry becomes a JSON
  // null.
  static const char* asks[] = {nullptr, "leave", "open-saved", "open-code", "delete"};
  const char* asking = asks[static_cast<int>(e.asking)];
  j["asking"] = asking ? Json(asking) : Json();
  j["layout"] = e.layout().landscape ? "landscape" : "portrait";
  j["renaming"] =
      e.renaming ? Json{{"from", e.renameFrom}, {"text", e.renameText}, {"reason", e.renameReason}} : Json();
  // The part of the wall the grid shows: all of it, unless the wall is too large to tap whole.
  j["view"] = {{"first", {e.viewX, e.viewZ}}, {"shown", {e.shownColumns(), e.shownRows()}}};
  // Where the cells are on screen, in pixels from the bottom left, for pointer tests.
  if (e.grid && e.grid->activeInHierarchy()) {
    const engine::UiRect r = engine::uiScreenRect(*e.grid);
    j["gridRect"] = {r.x, r.y, r.w, r.h};
  } else {
    // The key stays present while the grid is hidden, so a test can tell a hidden grid from a
    // missing field.
    j["gridRect"] = nullptr;
  }
  return j;
}

// Answers the editor's state after a change, or the change's error.
Json changed(KyWallEditor& e, const std::string& error) {
  // Runs before the throw, so the editor is given the message on failure too; on success it is
  // given the empty string. The model has already made or refused its change by now, since callers
  // pass its result in.
  e.say(error);
  if (!error.empty()) throw std::invalid_argument(error);
  return describe(e);
}

// Turns a fixture's name into its index in kPieceKinds. An unknown name throws with the full list
// of names, built from the same table, so a new kind shows up in the message by itself.
int kindOf(const std::string& name) {
  const int k = puzzle::pieceKindOf(name);
  if (k < 0) {
    std::string all;
    for (const auto& p : puzzle::kPieceKinds) all += std::string(all.empty() ? "" : ", ") + p.name;
    throw std::invalid_argument("no fixture '" + name + "' (one of " + all + ")");
  }
  return k;
}

}  // namespace

// The handlers hold the engine by reference, so it must outlive the commands registered here. A
// typical handler checks the word count, finds the editor, makes one model change and passes the
// resulting error text to changed, which throws or describes.
void installEditorAutomation(engine::Engine& engine) {
  auto& a = engine.automation();
  a.addCommand(
      "editor",
      [&engine](const Args& args) -> Json {
        need(args, 0, "editor");
        engine.world().loadScene(kEditorScene);
        // Answers with the scene's name instead of a description, because the editor is not looked
        // up here; the hint in openEditor asks for a frame in between.
        return Json{{"ok", true}, {"pending", kEditorScene}};
      },
      "editor");
  a.addCommand(
      "editor-size",
      [&engine](const Args& args) -> Json {
        need(args, 2, "editor-size COLUMNS ROWS");
        auto& e = openEditor(engine);
        // A bad number throws while the arguments are being worked out, so setSize is not called
        // and the wall stays as it was. If both words are bad, either may be the one reported.
        return changed(e, e.model.setSize(number(args[0], "COLUMNS"), number(args[1], "ROWS")));
      },
      "editor-size COLUMNS ROWS");
  // What a link with a code does: the wall opens in the editor, ready to paint.
  a.addCommand(
      "editor-link",
      [&engine](const Args& args) -> Json {
        need(args, 1, "editor-link CODE");
        // Checked whole before anything happens: a code may hold a wall the editor does not take.
        if (std::string error = EditorModel().openCode(args[0]); !error.empty())
          throw std::invalid_argument(error);
        // Two ways on: an editor that is already open takes the code at once and is described,
        // otherwise the code waits in PendingWall while the scene loads.
        if (auto* e = engine.world().findObjectOfType<KyWallEditor>()) {
          if (!e->playCode(args[0])) throw std::invalid_argument(e->message);
          return describe(*e);
        }
        // Stored before the load is asked for, so the code is in place before anything in the new
        // scene can run.
        engine.service<PendingWall>().code = args[0];
        engine.world().loadScene(kEditorScene);
        return Json{{"ok", true}, {"pending", kEditorScene}};
      },
      "editor-link CODE");
  a.addCommand(
      "editor-new",
      [&engine](const Args& args) -> Json {
        need(args, 2, "editor-new COLUMNS ROWS");
        auto& e = openEditor(engine);
        std::string why = e.model.newWall(number(args[0], "COLUMNS"), number(args[1], "ROWS"));
        // A new wall is no saved wall: SAVE must not write it over the one that was open.
        if (why.empty()) e.openName.clear();
        // Called after openName is cleared, so the description already shows a null name. If the
        // size was refused, the old wall and its name both stay.
        return changed(e, why);
      },
      "editor-new COLUMNS ROWS");
  a.addCommand(
      "editor-place",
      [&engine](const Args& args) -> Json {
        need(args, 3, "editor-place FIXTURE X Z");
        auto& e = openEditor(engine);
        // An unknown fixture name throws in kindOf before place is called.
        return changed(e, e.model.place(kindOf(args[0]), number(args[1], "X"), number(args[2], "Z")));
      },
      "editor-place FIXTURE X Z");
  a.addCommand(
      "editor-remove",
      [&engine](const Args& args) -> Json {
        need(args, 2, "editor-remove X Z");
        auto& e = openEditor(engine);
        return changed(e, e.model.removeAt(number(args[0], "X"), number(args[1], "Z")));
      },
      "editor-remove X Z");
  a.addCommand(
      "editor-move",
      [&engine](const Args& args) -> Json {
        need(args, 4, "editor-move X Z TO_X TO_Z");
        auto& e = openEditor(engine);
        return changed(e, e.model.move(number(args[0], "X"), number(args[1], "Z"), number(args[2], "TO_X"),
                                       number(args[3], "TO_Z")));
      },
      "editor-move X Z TO_X TO_Z");
  a.addCommand(
      "editor-start",
      [&engine](const Args& args) -> Json {
        need(args, 2, "editor-start X Z");
        auto& e = openEditor(engine);
        return changed(e, e.model.setStart(number(args[0], "X"), number(args[1], "Z")));
      },
      "editor-start X Z");
  a.addCommand(
      "editor-verdict",
      [&engine](const Args& args) -> Json {
        need(args, 0, "editor-verdict");
        auto& e = openEditor(engine);
        // Needed here because this handler answers without describe, which would otherwise finish
        // the verdict.
        e.model.finishVerdict();
        return verdictJson(e.model.verdict(), e.model.draft());
      },
      "editor-verdict");
  a.addCommand(
      "editor-code",
      [&engine](const Args& args) -> Json {
        need(args, 0, "editor-code");
        auto& e = openEditor(engine);
        std::string why;
        const std::string code = e.model.code(&why);
        // An empty code means refusal, and why then holds the reason.
        if (code.empty()) throw std::invalid_argument(why);
        return Json{{"code", code}};
      },
      "editor-code");
  a.addCommand(
      "editor-open",
      [&engine](const Args& args) -> Json {
        need(args, 1, "editor-open CODE");
        auto& e = openEditor(engine);
        // Play is left before the draft is replaced, so the wall is not exchanged under a running
        // game.
        if (e.playing) e.backToEditor();
        return changed(e, e.model.openCode(args[0]));
      },
      "editor-open CODE");
  a.addCommand(
      "editor-play",
      [&engine](const Args& args) -> Json {
        need(args, 0, "editor-play");
        auto& e = openEditor(engine);
        e.play();
        // Success is read from playing after the call; when it is still false, message holds the
        // reason.
        if (!e.playing) throw std::invalid_argument(e.message);
        return describe(e);
      },
      "editor-play");
  a.addCommand(
      "editor-back",
      [&engine](const Args& args) -> Json {
        need(args, 0, "editor-back");
        auto& e = openEditor(engine);
        e.backToEditor();
        return describe(e);
      },
      "editor-back");
  a.addCommand(
      "editor-save",
      [&engine](const Args& args) -> Json {
        need(args, 1, "editor-save NAME");
        auto& e = openEditor(engine);
        std::string why;
        const std::string code = e.model.code(&why);
        if (code.empty()) throw std::invalid_argument(why);
        // The store must accept the wall before the model is marked as kept and the name is taken
        // over. A failed save thus changes neither.
        if (std::string error = e.saved().save(args[0], code); !error.empty())
          throw std::invalid_argument(error);
        e.model.markKept();
        e.openName = args[0];
        return Json{{"ok", true}, {"saved", args[0]}, {"code", code}};
      },
      "editor-save NAME");
  a.addCommand(
      "editor-saved",
      [&engine](const Args& args) -> Json {
        need(args, 0, "editor-saved");
        auto& e = openEditor(engine);
        Json list = Json::array();
        for (const auto& w : e.saved().walls()) list.push_back({{"name", w.name}, {"code", w.code}});
        return Json{{"walls", list}};
      },
      "editor-saved");
  a.addCommand(
      "editor-load",
      [&engine](const Args& args) -> Json {
        need(args, 1, "editor-load NAME");
        auto& e = openEditor(engine);
        const SavedWall* w = e.saved().find(args[0]);
        if (!w) throw std::invalid_argument("There is no saved wall called " + args[0]);
        // A code that no longer opens throws here, before openName changes. The description is
        // built while openName still holds the old value, which is why name is written into it
        // again below.
        Json j = changed(e, e.model.openCode(w->code));
        e.openName = args[0];
        j["name"] = args[0];
        return j;
      },
      "editor-load NAME");
  a.addCommand(
      "editor-copy",
      [&engine](const Args& args) -> Json {
        need(args, 0, "editor-copy");
        auto& e = openEditor(engine);
        const std::string text = e.copyCode();
        // Empty text means that nothing was copied, and message says why.
        if (text.empty()) throw std::invalid_argument(e.message);
        return Json{{"ok", true}, {"text", text}};
      },
      "editor-copy");
  // As if the words were on the clipboard and the player pressed PASTE.
  a.addCommand(
      "editor-paste",
      [&engine](const Args& args) -> Json {
        // There is no word count check, since pasted text may have any number of words; they are
        // joined with single spaces.
        auto& e = openEditor(engine);
        std::string text;
        for (const auto& w : args) text += (text.empty() ? "" : " ") + w;
        // A false result is no failure while the editor is asking a question. The answer then
        // shows it under asking.
        if (!e.pasteText(text) && e.asking == KyWallEditor::Ask::None) throw std::invalid_argument(e.message);
        return describe(e);
      },
      "editor-paste TEXT");
  a.addCommand(
      "editor-rename",
      [&engine](const Args& args) -> Json {
        // Split into names before counting, so need counts names and not words: "wall 1" den is
        // three words but two names.
        const auto n = names(args);
        need(n, 2, "editor-rename OLD NEW (a name with spaces in double quotes)");
        auto& e = openEditor(engine);
        if (std::string why = e.renameWall(n[0], n[1]); !why.empty()) throw std::invalid_argument(why);
        return Json{{"ok", true}, {"renamed", n[0]}, {"to", n[1]}};
      },
      "editor-rename OLD NEW");
  a.addCommand(
      "editor-delete",
      [&engine](const Args& args) -> Json {
        // Without quotes, wall 1 counts as two names and is refused, so no wall called just wall
        // is deleted by mistake.
        const auto n = names(args);
        need(n, 1, "editor-delete NAME (a name with spaces in double quotes)");
        auto& e = openEditor(engine);
        if (std::string why = e.removeWall(n[0]); !why.empty()) throw std::invalid_argument(why);
        return Json{{"ok", true}, {"deleted", n[0]}};
      },
      "editor-delete NAME");
  // The state can be read in any scene, so this looks the editor up itself and gives null without
  // one, where openEditor would throw. Passing false keeps a read from forcing the rest of the
  // search.
  a.addStateSection("editor", [&engine]() -> Json {
    auto* e = engine.world().findObjectOfType<KyWallEditor>();
    return e ? describe(*e, false) : Json();
  });
}

}  // namespace editor
