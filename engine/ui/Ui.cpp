/*
 * Connects the UI to the engine: it registers the component types, creates the services and adds
 * the automation commands and state sections. The pressing commands feed input into a real frame,
 * then compare the button's click count from before and after to learn whether the press arrived.
 * The state sections build their JSON from the live scene each time they are called.
 */
#include "engine/ui/Ui.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/automation/Automation.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/ContrastGuard.h"
#include "engine/ui/Focus.h"
#include "engine/ui/LandscapeLayout.h"
#include "engine/ui/Pressable.h"
#include "engine/ui/ViewArea.h"

namespace engine {
namespace {
using Json = Automation::Json;

// Widened to double before rounding, so the JSON shows 0.1 and not the long tail of a float's
// nearest value.
double tidy(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

Json rectJson(const UiRect& r) { return Json::array({tidy(r.x), tidy(r.y), tidy(r.w), tidy(r.h)}); }

// The object at a path; with several, the first live control among them.
GameObject* objectAtPath(const World& world, const std::string& path) {
  GameObject* fallback = nullptr;
  for (const auto& o : world.objects()) {
    // Destroyed objects can still be in the world's list, and paths need not be unique, so the
    // search goes on past a match that is not a live button.
    if (o->destroyed() || o->path() != path) continue;
    const bool control = o->getComponent<Button>() != nullptr;
    if (control && o->activeInHierarchy()) return o.get();
    // Keeps the first match, but lets a button replace a plain object once. An inactive button is
    // thus still returned, and click can say why it cannot be pressed instead of finding no
    // control.
    if (!fallback || (control && !fallback->getComponent<Button>())) fallback = o.get();
  }
  return fallback;
}

// Lets a path contain spaces: the words "Main" and "Menu/Play" become "Main Menu/Play" again.
std::string joinWords(const std::vector<std::string>& words) {
  std::string s;
  for (const auto& w : words) s += (s.empty() ? "" : " ") + w;
  return s;
}

// Bad usage throws invalid_argument; a press that cannot be made or does not arrive throws
// runtime_error. A normal return therefore means the button counted a click.
Json click(Engine& engine, const std::vector<std::string>& args) {
  const std::string path = joinWords(args);
  if (path.empty()) throw std::invalid_argument("usage: click PATH");
  GameObject* object = objectAtPath(engine.world(), path);
  if (!object) throw std::runtime_error("no control at '" + path + "'");
  Button* button = object->getComponent<Button>();
  if (!button) throw std::runtime_error("'" + path + "' is not a control (it has no Button)");
  auto& events = engine.service<EventSystem>();
  if (const std::string why = whyNotPressable(events, *button); !why.empty()) throw std::runtime_error(why);
  // The press and release go through the event system with the next frame, like a finger's.
  const auto keep = button->shared_from_this();
  // Count and handler names are read before the frame, because the handlers run inside it and may
  // destroy the button or its object. The shared pointer above keeps the button valid for the
  // second count; object must not be used after the frame.
  const int before = button->clickCount();
  const Json handlers = button->handlerNames();
  events.queueClick(uiScreenRect(*object).center());
  // Repeats the last frame's step, or uses a sixtieth of a second when that is not positive, so
  // time moves on during the press.
  const float dt = engine.time().deltaTime > 0.f ? engine.time().deltaTime : 1.f / 60.f;
  engine.frame(dt);
  // Being pressable beforehand is no proof: the frame itself can move, cover or disable the button
  // before the click is delivered.
  if (button->clickCount() == before) throw std::runtime_error("the press did not reach '" + path + "'");
  return Json{{"ok", true}, {"clicked", path}, {"handlers", handlers}, {"frame", engine.time().frameCount}};
}

Json controls(Engine& engine) {
  auto& events = engine.service<EventSystem>();
  Json list = Json::array();
  for (Button* b : engine.world().findObjectsOfType<Button>(true)) {
    GameObject& o = b->gameObject();
    Json c;
    c["path"] = o.path();
    c["handlers"] = b->handlerNames();
    c["rect"] = rectJson(uiScreenRect(o));
    c["active"] = o.activeInHierarchy() && b->enabled();
    // Combines the button's own flag with its groups' and leaves activity to the field above. A
    // button can be active and interactable yet not reachable, for instance when its centre is off
    // the screen.
    c["interactable"] = b->interactable && groupStateOf(o).interactable;
    c["reachable"] = whyNotPressable(events, *b).empty();
    const GameObject* face = faceOf(*b);
    // A button without a face gets an explicit null, so the key is present in each entry.
    c["face"] = face ? Json(face->path()) : Json();
    list.push_back(std::move(c));
  }
  return list;
}

// Every text and image a player can see now, in draw order, with where it is on the screen:
// what outside checks need to tell whether the interface covers something.
Json graphics(Engine& engine) {
  Json list = Json::array();
  for (const CanvasEntry& e : walkCanvases(engine.world())) {
    // Opacity on screen is the product of both: a graphic at 0.5 under groups at 0.5 counts as
    // 0.25. A faded group therefore removes its graphics from the list.
    const float alpha = e.graphic->color.w * e.groups.alpha;
    if (alpha <= 0.004f || e.screenRect.w <= 0.f || e.screenRect.h <= 0.f) continue;
    Json g;
    g["path"] = e.object->path();
    // A graphic that is not a Text is reported as an image. Empty text draws nothing, so its
    // half-built entry is dropped.
    if (auto* t = dynamic_cast<Text*>(e.graphic)) {
      if (t->text.empty()) continue;
      g["kind"] = "text";
      g["text"] = t->text;
    } else {
      g["kind"] = "image";
    }
    g["rect"] = rectJson(e.screenRect);
    g["alpha"] = tidy(alpha);
    list.push_back(std::move(g));
  }
  return list;
}

Json uiState(Engine& engine) {
  Json out;
  const glm::vec2 screen = uiScreenSize();
  out["screen"] = Json::array({tidy(screen.x), tidy(screen.y)});
  out["safeArea"] = rectJson(uiSafeRect());
  Json canvases = Json::array();
  for (Canvas* c : rootCanvases(engine.world()))
    canvases.push_back(Json{{"path", c->gameObject().path()},
                            {"sortingOrder", c->sortingOrder},
                            {"scale", tidy(c->scaleFactor())},
                            {"layout", c->landscape() ? "landscape" : "portrait"}});
  out["canvases"] = std::move(canvases);
  out["graphics"] = graphics(engine);
  Json groups = Json::array();
  for (CanvasGroup* g : engine.world().findObjectsOfType<CanvasGroup>()) {
    // These are each group's own settings, not combined with the groups above it; the combined
    // alpha is in the graphics list.
    if (!g->enabled()) continue;
    groups.push_back(Json{{"path", g->gameObject().path()},
                          {"alpha", tidy(g->alpha)},
                          {"interactable", g->interactable},
                          {"blocksRaycasts", g->blocksRaycasts}});
  }
  out["groups"] = std::move(groups);
  return out;
}
}  // namespace

void registerUiComponents() {
  auto& r = ComponentRegistry::instance();
  RectTransform::registerType(r);
  Canvas::registerType(r);
  ScreenEdgeAnchor::registerType(r);
  ViewArea::registerType(r);
  LandscapeLayout::registerType(r);
  CanvasGroup::registerType(r);
  Image::registerType(r);
  Text::registerType(r);
  Button::registerType(r);
  PointerEvents::registerType(r);
}

void installUiAutomation(Engine& engine) {
  Automation& a = engine.automation();
  a.addCommand(
      "click", [&engine](const std::vector<std::string>& args) { return click(engine, args); }, "click PATH");
  a.addCommand(
      "safe-area",
      [&engine](const std::vector<std::string>& args) {
        // As a phone with a notch or a home bar reports them: left, bottom, right, top, in pixels.
        if (args.size() != 4) throw std::invalid_argument("usage: safe-area LEFT BOTTOM RIGHT TOP");
        // All four values are gathered before any is applied, so a bad last argument leaves the
        // current insets untouched.
        glm::vec4 v(0.f);
        for (int i = 0; i < 4; ++i) {
          std::size_t used = 0;
          try {
            v[i] = std::stof(args[static_cast<std::size_t>(i)], &used);
          } catch (const std::exception&) {
            used = 0;
          }
          // stof stops at the first character it cannot use: "12px" gives 12 with used at 2 of 4,
          // and is refused. It also accepts "nan" and "inf", hence the finite test.
          if (used != args[static_cast<std::size_t>(i)].size() || !std::isfinite(v[i]) || v[i] < 0.f)
            throw std::invalid_argument("safe-area needs four numbers of pixels, not '" +
                                        args[static_cast<std::size_t>(i)] + "'");
        }
        engine.input().setSafeInsets(v);
        // Answers with the safe area as the UI now reads it, not with the arguments.
        return Json{{"ok", true}, {"safeArea", rectJson(uiSafeRect())}};
      },
      "safe-area LEFT BOTTOM RIGHT TOP");
  a.addCommand(
      "focus-next",
      [&engine](const std::vector<std::string>&) {
        auto& focus = engine.service<Focus>();
        focus.next();
        const std::string path = focus.focusedPath();
        // Focus may have nowhere to go; the reply then holds null, not an empty path.
        return Json{{"ok", true}, {"focus", path.empty() ? Json() : Json(path)}};
      },
      "focus-next");
  a.addCommand(
      "focus-previous",
      [&engine](const std::vector<std::string>&) {
        auto& focus = engine.service<Focus>();
        focus.previous();
        const std::string path = focus.focusedPath();
        return Json{{"ok", true}, {"focus", path.empty() ? Json() : Json(path)}};
      },
      "focus-previous");
  a.addCommand(
      "press-focused",
      [&engine](const std::vector<std::string>&) {
        // Enter on the focused control, with the next frame, as the keyboard would.
        auto& focus = engine.service<Focus>();
        Button* button = focus.focused();
        if (!button) throw std::runtime_error("no control has the focus (focus-next gives it one)");
        // Same care as in click: the key press may destroy the button, so it is held here, and its
        // path and handlers are copied before the frame.
        const auto keep = button->shared_from_this();
        const std::string path = button->gameObject().path();
        const Json handlers = button->handlerNames();
        const int before = button->clickCount();
        // Added to the input the coming frame consumes, so it must precede the frame call.
        engine.pendingInput().keysDown.push_back(Key::Enter);
        const float dt = engine.time().deltaTime > 0.f ? engine.time().deltaTime : 1.f / 60.f;
        engine.frame(dt);
        // An unchanged count means Enter did not click this button, even if the focus moved to
        // another one.
        if (button->clickCount() == before)
          throw std::runtime_error("the press did not reach '" + path + "'");
        return Json{
            {"ok", true}, {"pressed", path}, {"handlers", handlers}, {"frame", engine.time().frameCount}};
      },
      "press-focused");
  a.addStateSection("controls", [&engine] { return controls(engine); });
  a.addStateSection("ui", [&engine] { return uiState(engine); });
}

void installUi(Engine& engine) {
  registerUiComponents();
  // The returned references are dropped on purpose: asking for each service here makes it exist
  // from the start, not at its first use.
  engine.service<EventSystem>();
  engine.service<CanvasDrawList>();
  engine.service<Focus>();
  engine.service<ContrastGuard>();
  engine.service<GuiDrawList>();
  installUiAutomation(engine);
}

}  // namespace engine
