/*
 * Runs a button through a fixed series of checks and returns the first failure as a sentence, an
 * empty string meaning a press would land. The list of pressable buttons is that same check
 * applied to each candidate, so the two cannot disagree.
 */
#include "engine/ui/Pressable.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Half-open like UiRect::contains: on a screen 1080 wide, x = 1079.5 passes and x = 1080 does not.
bool onScreen(glm::vec2 p) {
  const glm::vec2 s = uiScreenSize();
  return p.x >= 0.f && p.y >= 0.f && p.x < s.x && p.y < s.y;
}
}  // namespace

std::string whyNotPressable(EventSystem& events, Button& button) {
  GameObject& o = button.gameObject();
  const std::string path = o.path();
  if (!o.activeInHierarchy() || !button.enabled()) return "control '" + path + "' is inactive";
  if (!button.isInteractable()) return "control '" + path + "' is not interactable";
  if (const std::string cover = events.screenCover(); !cover.empty())
    return "control '" + path + "' is covered by " + cover;
  const glm::vec2 at = uiScreenRect(o).center();
  if (!onScreen(at)) return "control '" + path + "' is off the screen";
  GameObject* top = events.raycastTop(at);
  // Buttons are compared, not objects, so a different button on top falls through to the message
  // naming what covers this one.
  if (buttonOf(top) == &button) return "";
  if (top) return "control '" + path + "' is covered by '" + top->path() + "'";
  return "control '" + path + "' has nothing at its centre to press";
}

std::vector<Button*> pressableButtons(Engine& engine) {
  auto& events = engine.service<EventSystem>();
  std::vector<Button*> out;
  for (Button* b : engine.world().findObjectsOfType<Button>(false))
    if (whyNotPressable(events, *b).empty()) out.push_back(b);
  return out;
}

}  // namespace engine
