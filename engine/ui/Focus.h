#pragma once
// The keyboard focus: Tab, Shift+Tab and the arrow keys move it over the controls a player could
// press now (the event system's buttons that are active, interactable and uncovered, so whatever
// screen or popup shows brings its own), Enter and Space press the focused one through the event
// system as a click would, and Escape presses the control marked as its layer's way back
// (Button::cancel). A ring drawn over every canvas shows the focus once a key has moved it; a
// pointer press hides it again. Made with engine.service<Focus>(); it runs right after the
// event system, before any update.
#include <functional>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Engine;
class Button;
class GameObject;
struct UiDrawItem;

class Focus {
 public:
  explicit Focus(Engine& engine);
  ~Focus();
  Focus(const Focus&) = delete;
  Focus& operator=(const Focus&) = delete;

  // The controls the focus walks now, in reading order: rows from the top, each from the left.
  std::vector<Button*> order() const;

  // The focused control, or null when none is (or it can no longer be pressed).
  Button* focused() const;
  std::string focusedPath() const;  // "" when none
  // The ring shows: a key moved the focus and no pointer has been pressed since.
  bool visible() const { return visible_; }

  void next();
  void previous();
  // The nearest control in that direction (Up, Down, Left, Right); from no focus, the first.
  void move(Key arrow);
  void focus(Button* button);  // shows the ring
  void clear();
  // For a page round the game (the browser's): whether a Tab (Shift+Tab when `backwards`) now
  // would pass the last (first) control, or find none; the focus is then given up, so the page
  // moves its own focus on. enter() is the way back in: the first control (the last).
  bool leaves(bool backwards);
  void enter(bool backwards);
  // Presses and releases the focused control through the event system, now. False when none.
  bool pressFocused();

  // While this says so (a wall is being played), the arrow keys are left to the game.
  void setArrowKeysTaken(std::function<bool()> taken) { arrowsTaken_ = std::move(taken); }
  bool arrowKeysTaken() const { return typing_ || (arrowsTaken_ && arrowsTaken_()); }
  // While a name is being typed, Space, Enter and the arrows belong to it: they type, confirm
  // and move nothing here (Tab and Escape still walk and close).
  void setTyping(bool typing) { typing_ = typing; }
  bool typing() const { return typing_; }
  // What Enter and Space press while nothing has the focus (the menu's play control); null or
  // an unpressable control: the first key only shows the focus on the first control.
  void setDefaultControl(std::function<Button*()> control) { default_ = std::move(control); }

  // Reads this frame's keys; the frame hook calls it.
  void processInput();

  // Where the ring is drawn around a control's rectangle, and its two colours: a dark band
  // outside a light one, so one of them stands out against any background.
  static std::vector<UiDrawItem> ringItems(const UiRect& rect, float thickness, int sortingOrder);
  static constexpr glm::vec4 kRingOuter{0.05f, 0.06f, 0.12f, 1.f};
  static constexpr glm::vec4 kRingInner{1.f, 1.f, 1.f, 1.f};

 private:
  void drawRing(std::vector<UiDrawItem>& items) const;
  bool pressable(Button* b) const;

  Engine& engine_;
  int hook_ = 0, overlay_ = 0;
  Ref<Button> focused_;
  bool visible_ = false;
  std::function<bool()> arrowsTaken_;
  bool typing_ = false;
  std::function<Button*()> default_;
};

}  // namespace engine
