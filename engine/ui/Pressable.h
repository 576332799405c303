#pragma once
// Whether a player could press a control now: the rule `click`, the `controls` state and the
// keyboard focus share, so a control the pointer cannot reach is never focused either.
#include <string>
#include <vector>

namespace engine {

class Engine;
class EventSystem;
class Button;

// Why a player could not press this button now, or "" when they could: it is active,
// interactable, not under a screen cover, its centre on the screen and the topmost widget there.
std::string whyNotPressable(EventSystem& events, Button& button);
// Every button a player could press now.
std::vector<Button*> pressableButtons(Engine& engine);

}  // namespace engine
